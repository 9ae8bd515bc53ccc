#pragma once

#include <cstdint>
#include <optional>
#include <string>

// How ServerAddress::Parse reads the port.
struct ServerAddressRules {
    // Taken for a bare HOST; 0: the port must be written.
    uint16_t DefaultPort = 0;
    // Port 0 (any free port) is taken, for a listening address.
    bool AllowAnyPort = false;
};

// A server's address as people type it: "HOST:PORT", or a bare "HOST" where a default port
// applies.
struct ServerAddress {
    std::string Host;
    uint16_t Port = 0;

    // Splits "HOST[:PORT]" (surrounding blanks ignored; no blanks inside the host); the port is
    // 1..65535, or 0..65535 with `rules.AllowAnyPort`; a bare host takes `rules.DefaultPort`
    // when there is one. nullopt for anything else.
    static std::optional<ServerAddress> Parse(const std::string& text,
                                              ServerAddressRules rules = {});
    // A room server as a player names it: HOST[:PORT], the game's port when none is written.
    static std::optional<ServerAddress> ParseRoomServer(const std::string& text);
};
