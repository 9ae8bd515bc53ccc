/*
 * Turns what the network layer delivers to a component into plain strings that a test can compare.
 * One class overrides the network callbacks; the other two register receivers in Bind and record
 * the arguments those receivers were called with. Entries are appended as they arrive, so the
 * order within a vector is the order of delivery. Nothing here clears the vectors, so a check late
 * in a test still sees the lines of its earlier phases.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Operations.h"
#include "platform/net/client/NetworkCallbacks.h"
#include "platform/net/client/NetworkPlayer.h"

// Writes every network notice it gets as one line ("joined", "room-props k", ...).
class NoticeRecorder : public Component, public NetworkCallbacks {
public:
    std::vector<std::string> Lines;
    // Grows together with the "disconnected" lines: the nth cause belongs to the nth such line.
    std::vector<DisconnectCause> Causes;
    // Shared by the create, join and random-join failures, so the nth code belongs to the nth
    // "...-failed" line, whichever kind it is.
    std::vector<ErrorCode> Codes;

    // Matches whole lines, not prefixes: a property line is found only if its value is given too.
    bool Has(const std::string& line) const {
        for (const std::string& l : Lines) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }

    void OnConnectedToMaster() override { Lines.push_back("master"); }
    void OnDisconnected(DisconnectCause cause) override {
        Lines.push_back("disconnected");
        Causes.push_back(cause);
    }
    void OnReconnecting() override { Lines.push_back("reconnecting"); }
    // Written with a colon and no space, as in "away:3" or "back:3", unlike the other player lines
    // such as "entered 3".
    void OnPlayerActivityChanged(NetworkPlayer& player) override {
        Lines.push_back((player.IsInactive() ? "away:" : "back:") +
                        std::to_string(player.ActorNumber()));
    }
    void OnJoinedLobby() override { Lines.push_back("lobby"); }
    void OnCreatedRoom() override { Lines.push_back("created"); }
    void OnJoinedRoom() override { Lines.push_back("joined"); }
    void OnCreateRoomFailed(ErrorCode code, const std::string&) override {
        Lines.push_back("create-failed");
        Codes.push_back(code);
    }
    void OnJoinRoomFailed(ErrorCode code, const std::string&) override {
        Lines.push_back("join-failed");
        Codes.push_back(code);
    }
    void OnJoinRandomFailed(ErrorCode code, const std::string&) override {
        Lines.push_back("random-failed");
        Codes.push_back(code);
    }
    void OnLeftRoom() override { Lines.push_back("left"); }
    void OnPlayerEnteredRoom(NetworkPlayer& p) override {
        Lines.push_back("entered " + std::to_string(p.ActorNumber()));
    }
    void OnPlayerLeftRoom(NetworkPlayer& p) override {
        Lines.push_back("player-left " + std::to_string(p.ActorNumber()));
    }
    void OnMasterClientSwitched(NetworkPlayer& p) override {
        Lines.push_back("master-switched " + std::to_string(p.ActorNumber()));
    }
    // Adds one line for each changed key, with the value after "=", and no line for an empty
    // table.
    void OnRoomPropertiesUpdate(const Hashtable& changed) override {
        for (const auto& [key, value] : changed) {
            Lines.push_back("room-props " + key + "=" + value.ToString());
        }
    }
    void OnPlayerPropertiesUpdate(NetworkPlayer& p, const Hashtable& changed) override {
        for (const auto& [key, value] : changed) {
            Lines.push_back("player-props " + std::to_string(p.ActorNumber()) + " " + key + "=" +
                            value.ToString());
        }
    }
};

// Receivers of remote calls that record what reached them, with the sender. "Ping" takes any
// sender; "MasterPing", "OwnerPing" and "MasterOrOwnerPing" only those their names say.
class RpcProbe : public Component {
public:
    std::vector<std::string> Calls;

    // The first five names lead to the same Ping method, so the recorded line tells the sender but
    // not which name was called.
    void Bind(Operations& ops) override {
        ops.Rpc("Ping", &RpcProbe::Ping, From::Anyone);
        ops.Rpc("MasterPing", &RpcProbe::Ping, From::Master);
        ops.Rpc("OwnerPing", &RpcProbe::Ping, From::Owner);
        ops.Rpc("MasterOrOwnerPing", &RpcProbe::Ping, From::MasterOrOwner);
        ops.Rpc("ButtonPing", &RpcProbe::Ping, From::Nobody);
        ops.Rpc("Setup", &RpcProbe::SetupInt, From::Anyone);
        ops.Rpc("Mark", &RpcProbe::Mark, From::Anyone);
    }

    void Ping(const RpcInfo& info) {
        Calls.push_back("Ping from " + std::to_string(info.SenderActor));
    }
    void SetupInt(int32_t value) { Calls.push_back("Setup " + std::to_string(value)); }
    void Mark(std::string text) { Calls.push_back("Mark " + text); }
};

// A second receiver named like RpcProbe's, told apart by its argument types.
class RpcNameProbe : public Component {
public:
    std::vector<std::string> Calls;

    void Bind(Operations& ops) override {
        ops.Rpc("Setup", &RpcNameProbe::SetupNamed, From::Anyone);
    }
    // Gives lines like "Setup Ann 2", where RpcProbe's receiver for the same name gives "Setup 2".
    void SetupNamed(std::string name, int32_t team) {
        Calls.push_back("Setup " + name + " " + std::to_string(team));
    }
};
