#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/EnetServerTransport.h"

// What fourfold-server runs with.
struct ServerSettings {
    ServerSettings() { Transport.MaxPeers = 1024; }

    EnetServerOptions Transport;
    // "info" (every line), "error" (errors only) or "off".
    std::string LogLevel = "info";
    // Seconds a member whose connection is lost keeps its seat for a rejoin (0: it leaves).
    int RejoinGraceSeconds = 30;
};

// Every setting of fourfold-server, declared once: its name, kind, default, range and help.
// One table feeds every source, in the order later ones win: the defaults, a TOML file
// (`--config FILE`, keys as the names: `max-peers = 1024`), the environment
// (FOURFOLD_SERVER_<NAME>, upper case, '-' as '_': FOURFOLD_SERVER_MAX_PEERS) and the command line
// (--name VALUE), and --help. Every value goes through the same checks, and a bad one is refused
// with its source named: the file, line and key, or the variable, or the option.
class ServerSettingsTable {
public:
    enum class Kind { Integer, Text, Choice };

    struct Setting {
        std::string Name;
        Kind Type = Kind::Integer;
        // Integer: the bounds, both included.
        int64_t Min = 0;
        int64_t Max = 0;
        // Choice: the values allowed.
        std::vector<std::string> Choices;
        std::string Help;
        // Writes a checked value into the settings.
        std::function<void(ServerSettings&, const std::string&)> Write;
        // The value the settings hold, as text.
        std::function<std::string(const ServerSettings&)> Read;
    };

    // The table, in the order --help lists it.
    static const std::vector<Setting>& All();
    // The environment variable of a setting ("max-peers" -> FOURFOLD_SERVER_MAX_PEERS).
    static std::string VariableOf(const std::string& name);
    // The setting's line of --help: its help, range and default, and its variable.
    static std::string HelpOf(const Setting& setting);

    // Checks `text` for `setting` and writes it; the reason when it is refused ("" when taken).
    static std::string Apply(const Setting& setting, const std::string& text,
                             ServerSettings& settings);
    // Applies the TOML file at `path`; the first error, "<path>:<line>: key \"k\": why", or "".
    static std::string ApplyFile(const std::string& path, ServerSettings& settings);
    // Applies the variables that `lookup` finds (nullopt: unset); the first error or "".
    static std::string ApplyEnvironment(
        const std::function<std::optional<std::string>(const std::string&)>& lookup,
        ServerSettings& settings);
    // Applies command-line values by setting name; the first error or "".
    static std::string ApplyOptions(const std::map<std::string, std::string>& values,
                                    ServerSettings& settings);
};
