#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "platform/directory/LocalRoomDirectory.h"
#include "platform/directory/RedisRoomDirectory.h"
#include "tests/support/RedisProcess.h"

enum class DirectoryKind { Local, Redis };

inline std::string KindName(const testing::TestParamInfo<DirectoryKind>& info) {
    return info.param == DirectoryKind::Local ? "Local" : "Redis";
}

// Servers of one directory, in memory or in a private redis-server started for the test.
class DirectoryFixture {
public:
    // Starts what `kind` needs; false (with a skip message in `why`) when it cannot run here.
    bool Open(DirectoryKind kind, std::string& why) {
        _kind = kind;
        if (kind == DirectoryKind::Local) {
            return true;
        }
        if (RedisProcess::Binary().empty()) {
            why = "redis-server is not installed (scripts/install-deps.sh installs it)";
            return false;
        }
        std::signal(SIGPIPE, SIG_IGN);  // as the server does: a gone Redis fails a write
        _redis = std::make_unique<RedisProcess>();
        if (!_redis->Start()) {
            why = "redis-server did not start";
            return false;
        }
        return true;
    }

    // The directory as server `id` at `address` sees it.
    std::unique_ptr<RoomDirectory> Server(const std::string& id, const std::string& address,
                                          RedisDirectoryOptions options = {}) {
        if (_kind == DirectoryKind::Local) {
            auto directory = _store ? std::make_unique<LocalRoomDirectory>(_store, id, address)
                                    : std::make_unique<LocalRoomDirectory>(id, address);
            _store = directory->SharedStore();
            return directory;
        }
        return std::make_unique<RedisRoomDirectory>(Endpoint(), id, address, options);
    }

    // Changes a setting of the running redis-server (through redis-cli); whether it took.
    bool Configure(const std::string& name, const std::string& value) {
        ChildProcess cli;
        return cli.Start("/usr/bin/redis-cli",
                         {"-p", std::to_string(_redis->Port()), "CONFIG", "SET", name, value}) &&
               cli.Wait(std::chrono::seconds(5)) == 0 && cli.Stdout().starts_with("OK");
    }

    RedisEndpoint Endpoint() const { return RedisEndpoint{"127.0.0.1", _redis->Port(), 0, ""}; }
    RedisProcess& Redis() { return *_redis; }

private:
    DirectoryKind _kind = DirectoryKind::Local;
    std::shared_ptr<LocalRoomDirectory::Store> _store;
    std::unique_ptr<RedisProcess> _redis;
};
