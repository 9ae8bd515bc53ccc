#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where a Redis directory is: host, port and database. The password never comes in the address
// (an address is typed on command lines and written to logs); it is set apart.
struct RedisEndpoint {
    std::string Host;
    uint16_t Port = 6379;
    int Database = 0;
    std::string Password;  // empty: no AUTH

    // Parses "redis://HOST:PORT[/DB]" (PORT and DB optional); nullopt with `error` otherwise,
    // also for an address that carries a user or password.
    static std::optional<RedisEndpoint> Parse(std::string_view address, std::string& error);
    // "HOST:PORT/DB", for logs: never the password.
    std::string Describe() const;
};
