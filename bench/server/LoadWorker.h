#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/server/LoadStats.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

// Which server the load runs against: the room service speaks the protocol (Hello, create or
// join, then relays); the bare forwarder only needs a first packet naming the group.
enum class LoadTarget : uint8_t { RoomService, BareForwarder };

// One thread driving rooms of 4 clients on one ENet host: each client sends body sync at 20 Hz
// (unreliable) and 2 remote calls a second (reliable) to the other 3, stamped with the send
// time; receivers record the relay latency.
class LoadWorker {
public:
    LoadWorker(LoadTarget target, uint16_t port, size_t maxRooms, uint32_t firstRoom);
    ~LoadWorker();

    // Asks for `rooms` rooms in total (rooms are only added).
    void SetRooms(size_t rooms) { _targetRooms = rooms; }
    // Rooms whose 4 clients are all in.
    size_t ReadyRooms() const { return _readyRooms; }
    // Counts what is sent with a send time in [startMicros, endMicros).
    void SetWindow(uint64_t startMicros, uint64_t endMicros);
    // Takes the stats gathered so far and starts over.
    LoadStats TakeStats();
    // Whether the load may send at all (off for the idle measurement).
    void SetSending(bool sending) { _sending = sending; }

    // Microseconds on the generator's clock.
    static uint64_t NowMicros();

private:
    struct Client;
    struct Room;

    void Run();
    void AddRoom();
    void Handle(ENetEvent& event);
    void OnMessage(Client& client, const uint8_t* data, size_t length);
    void Enter(Client& client);
    void SendDue(Client& client, uint64_t now);
    void SendMessage(Client& client, uint8_t channel, const std::vector<uint8_t>& bytes);

    LoadTarget _target;
    uint16_t _port;
    uint32_t _firstRoom;
    ENetHost* _host = nullptr;
    std::vector<std::unique_ptr<Room>> _rooms;
    std::atomic<size_t> _targetRooms{0};
    std::atomic<size_t> _readyRooms{0};
    std::atomic<bool> _sending{true};
    std::atomic<bool> _stop{false};
    std::atomic<uint64_t> _windowStart{0};
    std::atomic<uint64_t> _windowEnd{0};
    std::mutex _statsMutex;
    std::unique_ptr<LoadStats> _stats;
    std::thread _thread;
};
