#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A room server's address as people type it: "HOST:PORT".
struct ServerAddress {
    std::string Host;
    uint16_t Port = 0;

    // Splits "HOST:PORT" (surrounding blanks ignored; no blanks inside the host); the port is
    // 1..65535, or 0..65535 with `allowAnyPort` (0: any free port, for a listening address).
    // nullopt for anything else.
    static std::optional<ServerAddress> Parse(const std::string& text, bool allowAnyPort = false);
};
