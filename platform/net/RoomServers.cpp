/*
 * Switches an app's network client between a room service inside the process and a remote server
 * given as HOST:PORT. Use checks the typed address, swaps the client's transport when the kind of
 * service changes, and writes host and port to the client's settings for its next connect.
 * _current holds the address in use, empty for the in-process service, and _aside keeps the
 * transport that is out of use. A refused switch leaves _current and the settings as they were.
 */
#include "platform/net/RoomServers.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/App.h"
#include "platform/net/NetworkClient.h"

namespace {

std::string Trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search stops at begin, so a text of nothing but blanks gives an empty string
    // and not a reversed range.
    auto end = std::find_if_not(text.rbegin(), std::make_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

}  // namespace

RoomServers::RoomServers(Factory remote, std::string current)
    : _remote(std::move(remote)), _current(std::move(current)), _hasInProcess(_current.empty()) {}

RoomServers& RoomServers::Install(App& app, Factory remote, std::string current) {
    return app.Install(std::make_unique<RoomServers>(std::move(remote), std::move(current)));
}

RoomServers* RoomServers::Of(App& app) {
    return app.Find<RoomServers>();
}

std::optional<std::pair<std::string, uint16_t>> RoomServers::ParseAddress(const std::string& text) {
    const std::string address = Trimmed(text);
    // The last colon splits, so "a:b:80" gives host "a:b" and port 80; an empty host or port is
    // refused.
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= address.size()) {
        return std::nullopt;
    }
    const std::string host = address.substr(0, colon);
    const std::string digits = address.substr(colon + 1);
    const auto isDigit = [](unsigned char c) { return std::isdigit(c) != 0; };
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    // At most five digits reach std::stoi, so its largest input is 99999 and cannot overflow; the
    // range check below does the rest.
    if (digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), isDigit) ||
        std::any_of(host.begin(), host.end(), isBlank)) {
        return std::nullopt;
    }
    const int port = std::stoi(digits);
    if (port < 1 || port > 65535) {
        return std::nullopt;
    }
    return std::make_pair(host, static_cast<uint16_t>(port));
}

bool RoomServers::Use(NetworkClient& client, const std::string& address, std::string& why) {
    const std::string wanted = Trimmed(address);
    std::optional<std::pair<std::string, uint16_t>> remote;
    if (!wanted.empty()) {
        remote = ParseAddress(wanted);
        if (!remote) {
            why = "\"" + wanted + "\" is not a server address; write HOST:PORT, e.g. " +
                  "example.org:27960, or leave it empty to play with bots";
            return false;
        }
    } else if (!_hasInProcess) {
        why = "this game has no room service of its own; give a server as HOST:PORT";
        return false;
    }
    const bool wasRemote = !_current.empty();
    bool switched = true;
    // Going from one remote address to another keeps the transport and changes just the settings.
    if (remote && !wasRemote) {
        std::unique_ptr<ClientTransport> transport = _remote();
        switched = client.SwapTransport(transport);
        if (switched) {
            _aside = std::move(transport);
        }
    } else if (!remote && wasRemote) {
        // _aside is filled by now: without an in-process service an empty address was refused
        // above, and with one the first remote switch put its transport there.
        switched = client.SwapTransport(_aside);
    }
    // Between two remote addresses no swap can refuse the change, so the connection is asked here,
    // before anything is stored.
    if (!switched || (remote && client.IsConnected())) {
        why = "the game is connected; log out first";
        return false;
    }
    _current = wanted;
    if (remote) {
        client.Settings().Host = remote->first;
        client.Settings().Port = remote->second;
    }
    return true;
}
