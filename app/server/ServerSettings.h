#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/service/EnetServerTransport.h"
#include "platform/net/service/RoomService.h"

// What fourfold-server runs with.
struct ServerSettings {
    ServerSettings() { Transport.MaxPeers = 1024; }

    EnetServerOptions Transport;
    // Rooms, players per room and the rejoin grace of lost seats.
    RoomServiceLimits Rooms;
    // "info" (every line), "error" (errors only) or "off".
    std::string LogLevel = "info";
    // Milliseconds that a stopping server waits for its players to hear that it stops.
    uint32_t DrainMs = 1000;
    // The room directory of a cluster, redis://HOST:PORT[/DB] ("": this server alone), and its
    // password ("": none), which is taken from a file or the environment only.
    std::string DirectoryAddress;
    std::string DirectoryPassword;
    // HOST:PORT where clients reach this server, told to the directory.
    std::string PublicAddress;
    // HOST:PORT of the metrics and health endpoint ("": off).
    std::string MetricsAddress;
};

// Every setting of fourfold-server, declared once: its name, kind, default, range and help.
// One table feeds every source, in the order later ones win: the defaults, a TOML file
// (`--config FILE`, keys as the names: `max-peers = 1024`), the environment
// (FOURFOLD_SERVER_<NAME>, upper case, '-' as '_': FOURFOLD_SERVER_MAX_PEERS) and the command line
// (--name VALUE), and --help. Every value goes through the same checks, and a bad one is refused
// with its source named: the file, line and key, or the variable, or the option.
class ServerSettingsTable {
public:
    enum class Kind {
        Integer,
        Ipv4,      // a numeric IPv4 address
        Choice,    // one of Choices
        HostPort,  // HOST:PORT, the port in Min..65535; "" leaves it unset
        RedisUrl,  // redis://HOST:PORT[/DB]; "" leaves it unset
        Text,      // any text
    };

    struct Setting {
        std::string Name;
        Kind Type = Kind::Integer;
        // Integer: the bounds, both included. HostPort: the lowest port.
        int64_t Min = 0;
        int64_t Max = 0;
        // Choice: the values allowed.
        std::vector<std::string> Choices;
        std::string Help;
        // The environment variable that sets it.
        std::string Variable;
        // Taken again from every source on SIGHUP; the others change at the next start.
        bool Reloadable = false;
        // A secret: never on the command line (every user of the machine sees arguments) and
        // never shown.
        bool Secret = false;
        // Writes a checked value into the settings.
        std::function<void(ServerSettings&, const std::string&)> Write;
        // The value the settings hold, as text.
        std::function<std::string(const ServerSettings&)> Read;
    };

    // The table, in the order --help lists it.
    static const std::vector<Setting>& All();
    // The setting of that name, or nullptr.
    static const Setting* Find(const std::string& name);
    // The environment variable of a setting ("max-peers" -> FOURFOLD_SERVER_MAX_PEERS).
    static std::string VariableOf(const std::string& name);
    // The setting's line of --help: its help, range and default, and its variable.
    static std::string HelpOf(const Setting& setting);
    // What --help calls its value: N, ADDRESS, LEVEL, HOST:PORT, URL or TEXT.
    static std::string ValueNameOf(const Setting& setting);

    // Checks `text` for `setting` and writes it; the reason when it is refused ("" when taken).
    static std::string Apply(const Setting& setting, const std::string& text,
                             ServerSettings& settings);
    // Applies the TOML file at `path`; the first error, "<path>:<line>: key \"k\": why", or "".
    static std::string ApplyFile(const std::string& path, ServerSettings& settings);
    // Applies the variables that `lookup` finds (nullopt: unset); the first error or "".
    static std::string ApplyEnvironment(
        const std::function<std::optional<std::string>(const std::string&)>& lookup,
        ServerSettings& settings);
    // Applies command-line values by setting name; the first error or "". A secret given
    // there is refused.
    static std::string ApplyOptions(const std::map<std::string, std::string>& values,
                                    ServerSettings& settings);

    // Takes into `current` the reloadable settings of `loaded` that differ from it; one line
    // for each setting that differs, saying what changed now or that it changes at the next
    // start (a secret's value is never in it).
    static std::vector<std::string> Reload(const ServerSettings& loaded, ServerSettings& current);
};

// Where the server's settings come from: the defaults, then the file of --config (when given),
// then the environment, then the command line. Load reads them all again, so a reload sees
// what the sources say now.
struct ServerSettingsSources {
    using Lookup = std::function<std::optional<std::string>(const std::string&)>;

    std::string ConfigFile;
    Lookup Environment;
    std::map<std::string, std::string> Options;

    // The process's environment.
    static std::optional<std::string> ProcessEnvironment(const std::string& name);
    // The settings the sources give; the first error ("" when every value is taken).
    std::string Load(ServerSettings& settings) const;
};
