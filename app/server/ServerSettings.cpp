/*
 * Builds the server's settings from defaults, a TOML file, environment variables and command-line
 * options, with one table describing every setting. A row ties a name, kind and limits to a Write
 * and a Read function for one field. Load lets the sources follow one another, so a later one
 * wins, and each value passes through Apply, which checks the text before writing it. Errors
 * travel as text, with an empty string for success. Reload compares two settings objects through
 * Read and copies over what may change in a running server.
 */
#include "app/server/ServerSettings.h"

#include <arpa/inet.h>
#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <type_traits>

#include "platform/directory/RedisEndpoint.h"
#include "platform/net/service/ServerAddress.h"

namespace {

using Setting = ServerSettingsTable::Setting;
using Kind = ServerSettingsTable::Kind;

Setting Make(std::string name, Kind type, std::string help) {
    Setting s;
    // The variable is derived before `name` is moved away on the next line.
    s.Variable = ServerSettingsTable::VariableOf(name);
    s.Name = std::move(name);
    s.Type = type;
    s.Help = std::move(help);
    return s;
}

// A whole number held by the field that `field` reaches (a generic lambda, for the settings
// and for their const form).
template <class Field>
Setting Integer(std::string name, int64_t min, int64_t max, std::string help, Field field) {
    Setting s = Make(std::move(name), Kind::Integer, std::move(help));
    s.Min = min;
    s.Max = max;
    // Relies on Apply having checked the text: stoll throws on text that is no number, and the
    // cast does not check the range. A row's limits must therefore fit the type of its field.
    s.Write = [field](ServerSettings& settings, const std::string& text) {
        auto& value = field(settings);
        value = static_cast<std::remove_reference_t<decltype(value)>>(std::stoll(text));
    };
    // Read must give text that Write accepts, because Reload passes one to the other.
    s.Read = [field](const ServerSettings& settings) {
        return std::to_string(static_cast<int64_t>(field(settings)));
    };
    return s;
}

// A text held by the string that `field` reaches.
template <class Field>
Setting Textual(std::string name, Kind type, std::string help, Field field) {
    Setting s = Make(std::move(name), type, std::move(help));
    s.Write = [field](ServerSettings& settings, const std::string& text) {
        field(settings) = text;
    };
    s.Read = [field](const ServerSettings& settings) { return field(settings); };
    return s;
}

// The order of rows is the order in which environment and options are applied and changes are
// reported. The accessors return `auto&` so that Write reaches the field itself; returned by
// value, a string would be assigned to a temporary and lost.
std::vector<Setting> MakeTable() {
    std::vector<Setting> table;
    table.push_back(Integer(
        "port", 0, 65535, "UDP port to listen on (0: any free port)",
        [](auto& s) -> auto& { return s.Transport.Port; }));
    table.push_back(Textual(
        "bind", Kind::Ipv4, "IPv4 address to listen on (0.0.0.0: every address of the machine)",
        [](auto& s) -> auto& { return s.Transport.BindAddress; }));
    table.push_back(Integer(
        "max-peers", 1, 4095, "Connections served at once",
        [](auto& s) -> auto& { return s.Transport.MaxPeers; }));
    table.push_back(Integer(
        "max-rooms", 1, 1000000, "Rooms open at once; a create over it is refused",
        [](auto& s) -> auto& { return s.Rooms.MaxRooms; }));
    table.push_back(Integer(
        "max-players", 1, 16, "Players one room may hold; a room asking for more is refused",
        [](auto& s) -> auto& { return s.Rooms.MaxPlayersPerRoom; }));
    table.push_back(Integer(
        "connect-rate", 0, 1000000,
        "Connect attempts per second allowed from one address, after its "
        "burst (0: no limit)",
        [](auto& s) -> auto& { return s.Transport.ConnectsPerSecond; }));
    table.push_back(Integer(
        "connect-burst", 1, 1000000,
        "Connect attempts one address may make at once before the rate "
        "applies",
        [](auto& s) -> auto& { return s.Transport.ConnectBurst; }));
    table.push_back(Integer(
        "peer-timeout", EnetSupport::TimeoutMinimumMs, 60000,
        "Milliseconds of silence after which a connection counts as lost",
        [](auto& s) -> auto& { return s.Transport.PeerTimeoutMs; }));
    table.push_back(Integer(
        "rejoin-grace", 0, 600,
        "Seconds a member whose connection is lost keeps its seat for a "
        "rejoin (0: it leaves at once)",
        [](auto& s) -> auto& { return s.Rooms.RejoinGraceSeconds; }));
    table.push_back(Integer(
        "drain-timeout", 0, 10000,
        "Milliseconds a stopping server waits for its players to hear that "
        "it stops",
        [](auto& s) -> auto& { return s.DrainMs; }));
    table.push_back(Textual(
        "directory", Kind::RedisUrl,
        "Share the room directory of a cluster in Redis, "
        "redis://HOST:PORT[/DB] (empty: this server alone)",
        [](auto& s) -> auto& { return s.DirectoryAddress; }));
    Setting password = Textual(
        "directory-password", Kind::Text,
        "The directory's Redis password (empty: none); from the file or the "
        "environment only, never the command line",
        [](auto& s) -> auto& { return s.DirectoryPassword; });
    // The variable that clusters already set.
    password.Variable = "FOURFOLD_DIRECTORY_PASSWORD";
    // Makes ApplyOptions refuse the setting and keeps its value out of the lines that Reload
    // returns.
    password.Secret = true;
    table.push_back(std::move(password));
    Setting publicAddress = Textual(
        "public-address", Kind::HostPort,
        "HOST:PORT that clients reach this server at, told to the "
        "directory (needed with a directory)",
        [](auto& s) -> auto& { return s.PublicAddress; });
    // For a HostPort, Min decides about port 0: Apply accepts it only when Min is 0. Clients could
    // not connect to port 0, so it is ruled out here.
    publicAddress.Min = 1;
    table.push_back(std::move(publicAddress));
    table.push_back(Textual(
        "metrics", Kind::HostPort,
        "HOST:PORT to serve Prometheus metrics (/metrics) and a health check "
        "(/healthz) on over HTTP (empty: off; port 0: any free port)",
        [](auto& s) -> auto& { return s.MetricsAddress; }));
    Setting level = Textual(
        "log-level", Kind::Choice,
        "What the log shows: info (every line), error (errors only) or off",
        [](auto& s) -> auto& { return s.LogLevel; });
    level.Choices = {"info", "error", "off"};
    table.push_back(std::move(level));
    // Each name must be a row pushed above, since the search result is dereferenced directly.
    // Settings not named here change only at the next start.
    for (const char* name : {"max-rooms", "max-players", "connect-rate", "connect-burst",
                             "rejoin-grace", "drain-timeout", "log-level"}) {
        std::find_if(table.begin(), table.end(), [&](const Setting& s) {
            return s.Name == name;
        })->Reloadable = true;
    }
    return table;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        // The separator goes in only once there is text: "info", "error" and "off" become "info,
        // error, off".
        out += (out.empty() ? "" : ", ") + item;
    }
    return out;
}

}  // namespace

const std::vector<Setting>& ServerSettingsTable::All() {
    // Built on the first call and not changed afterwards, so the pointers that Find returns stay
    // valid.
    static const std::vector<Setting> table = MakeTable();
    return table;
}

const Setting* ServerSettingsTable::Find(const std::string& name) {
    const auto& table = All();
    auto it =
        std::find_if(table.begin(), table.end(), [&](const Setting& s) { return s.Name == name; });
    return it == table.end() ? nullptr : &*it;
}

// "max-peers" becomes FOURFOLD_SERVER_MAX_PEERS. The cast to unsigned char is needed because
// toupper is undefined for negative values other than EOF.
std::string ServerSettingsTable::VariableOf(const std::string& name) {
    std::string variable = "FOURFOLD_SERVER_";
    for (char c : name) {
        variable += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return variable;
}

std::string ServerSettingsTable::HelpOf(const Setting& setting) {
    std::string help = setting.Help;
    if (setting.Type == Kind::Integer) {
        help += "; " + std::to_string(setting.Min) + ".." + std::to_string(setting.Max);
    } else if (setting.Type == Kind::Choice) {
        help += "; one of " + Joined(setting.Choices);
    }
    if (setting.Reloadable) {
        help += "; taken again on SIGHUP";
    }
    // The default is read from a fresh ServerSettings, so the help follows the struct's initial
    // values without a second list to maintain.
    const std::string fallback = setting.Read(ServerSettings{});
    return help + " (default " + (fallback.empty() ? "none" : fallback) + "; $" + setting.Variable +
           ")";
}

std::string ServerSettingsTable::ValueNameOf(const Setting& setting) {
    switch (setting.Type) {
        case Kind::Integer:
            return "N";
        case Kind::Ipv4:
            return "ADDRESS";
        case Kind::Choice:
            // Suits log-level, the one Choice row in the table; another Choice setting would show
            // the same word.
            return "LEVEL";
        case Kind::HostPort:
            return "HOST:PORT";
        case Kind::RedisUrl:
            return "URL";
        case Kind::Text:
            break;
    }
    return "TEXT";
}

// Returns the reason for a refusal, or an empty string once the value is written. A refused value
// leaves its field as it was.
std::string ServerSettingsTable::Apply(const Setting& setting, const std::string& text,
                                       ServerSettings& settings) {
    switch (setting.Type) {
        case Kind::Integer: {
            int64_t value = 0;
            const char* end = text.data() + text.size();
            // from_chars takes no leading space or plus sign, and reports a number too large for
            // int64_t as an error. "12x" stops before the end and is refused too. For port,
            // "70000" parses but then fails the range check with "70000 is outside 0..65535".
            auto [at, error] = std::from_chars(text.data(), end, value);
            if (text.empty() || error != std::errc() || at != end) {
                return "\"" + text + "\" is not a whole number";
            }
            if (value < setting.Min || value > setting.Max) {
                return text + " is outside " + std::to_string(setting.Min) + ".." +
                       std::to_string(setting.Max);
            }
            break;
        }
        case Kind::Ipv4: {
            // Only the verdict of inet_pton is used; the setting keeps the address as text.
            in_addr address{};
            if (inet_pton(AF_INET, text.c_str(), &address) != 1) {
                return "\"" + text + "\" is not an IPv4 address such as 0.0.0.0";
            }
            break;
        }
        case Kind::Choice:
            if (std::find(setting.Choices.begin(), setting.Choices.end(), text) ==
                setting.Choices.end()) {
                return "\"" + text + "\" is not one of " + Joined(setting.Choices);
            }
            break;
        case Kind::HostPort:
            // Empty text passes, as it stands for a setting that is not used.
            if (!text.empty() && !ServerAddress::Parse(text, {.AllowAnyPort = setting.Min == 0})) {
                return "\"" + text + "\" is not HOST:PORT with a port " +
                       std::to_string(setting.Min) + "..65535";
            }
            break;
        case Kind::RedisUrl:
            if (!text.empty()) {
                std::string why;
                if (!RedisEndpoint::Parse(text, why)) {
                    // The text is not repeated: a mistyped address may hold a password.
                    return why;
                }
            }
            break;
        case Kind::Text:
            break;
    }
    // Reached only when the checks above have passed, since each failure returns early.
    setting.Write(settings, text);
    return {};
}

// Stops at the first error, and keys applied before it stay written, so the settings are usable
// only when the result is empty.
std::string ServerSettingsTable::ApplyFile(const std::string& path, ServerSettings& settings) {
    toml::table file;
    try {
        file = toml::parse_file(path);
    } catch (const toml::parse_error& error) {
        return path + ":" + std::to_string(error.source().begin.line) + ": " +
               std::string(error.description());
    }
    for (auto&& [key, node] : file) {
        const std::string name(key.str());
        const std::string where =
            path + ":" + std::to_string(key.source().begin.line) + ": key \"" + name + "\": ";
        const Setting* setting = Find(name);
        // An unknown key is an error rather than skipped, so a mistyped name does not quietly
        // leave the default in place.
        if (setting == nullptr) {
            return where + "no such setting (fourfold-server --help lists them)";
        }
        std::string text;
        // The file's type must match the kind: max-rooms = 50 is taken, while "50" in quotes is
        // refused. The number then becomes text again, so it meets the same range check as the
        // other sources.
        if (setting->Type == Kind::Integer) {
            if (!node.is_integer()) {
                return where + "must be a whole number";
            }
            text = std::to_string(node.as_integer()->get());
        } else {
            if (!node.is_string()) {
                return where + "must be a string in quotes";
            }
            text = node.as_string()->get();
        }
        if (std::string why = Apply(*setting, text, settings); !why.empty()) {
            return where + why;
        }
    }
    return {};
}

std::string ServerSettingsTable::ApplyEnvironment(
    const std::function<std::optional<std::string>(const std::string&)>& lookup,
    ServerSettings& settings) {
    for (const Setting& setting : All()) {
        // An unset variable leaves the earlier value alone, but one set to empty text is applied:
        // it clears a directory address from the file, and is refused for a whole number.
        if (std::optional<std::string> text = lookup(setting.Variable)) {
            if (std::string why = Apply(setting, *text, settings); !why.empty()) {
                return "$" + setting.Variable + ": " + why;
            }
        }
    }
    return {};
}

std::string ServerSettingsTable::ApplyOptions(const std::map<std::string, std::string>& values,
                                              ServerSettings& settings) {
    // Walks the table rather than `values`, so an option whose name has no row is passed over here
    // without an error.
    for (const Setting& setting : All()) {
        auto it = values.find(setting.Name);
        if (it == values.end()) {
            continue;
        }
        // Refused before Apply, with a message that names the setting but does not repeat the
        // value.
        if (setting.Secret) {
            return "--" + setting.Name + ": a secret is not taken from the command line; set $" +
                   setting.Variable + " or put it in the --config file";
        }
        if (std::string why = Apply(setting, it->second, settings); !why.empty()) {
            return "--" + setting.Name + ": " + why;
        }
    }
    return {};
}

// `loaded` holds freshly read settings and `current` the running ones. Values are compared as
// text, and one line is returned for each difference.
std::vector<std::string> ServerSettingsTable::Reload(const ServerSettings& loaded,
                                                     ServerSettings& current) {
    std::vector<std::string> lines;
    for (const Setting& setting : All()) {
        const std::string now = setting.Read(current);
        const std::string next = setting.Read(loaded);
        if (now == next) {
            continue;
        }
        // A change of max-rooms reads "max-rooms 100 -> 200"; a secret is named without its
        // values.
        const std::string change =
            setting.Secret ? setting.Name + " changed" : setting.Name + " " + now + " -> " + next;
        if (setting.Reloadable) {
            setting.Write(current, next);
            lines.push_back(change);
        } else {
            // `current` keeps the old value, so the same line comes back on later reloads until a
            // restart or until the source is changed back.
            lines.push_back(change + " at the next start");
        }
    }
    return lines;
}

std::optional<std::string> ServerSettingsSources::ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // Copies the value, since the pointer from getenv may not survive a later change to the
    // environment. Null means unset, which differs from empty.
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

std::string ServerSettingsSources::Load(ServerSettings& settings) const {
    // Starting from defaults means that a key deleted from the file returns to its default on a
    // reload, instead of keeping the old value.
    settings = ServerSettings{};
    std::string error;
    if (!ConfigFile.empty()) {
        error = ServerSettingsTable::ApplyFile(ConfigFile, settings);
    }
    // Each source runs only while there is no error, so the first one is what the caller sees. A
    // port in the file gives way to the variable, and both give way to --port. After an error
    // `settings` may be half filled and should not be used.
    if (error.empty() && Environment) {
        error = ServerSettingsTable::ApplyEnvironment(Environment, settings);
    }
    if (error.empty()) {
        error = ServerSettingsTable::ApplyOptions(Options, settings);
    }
    return error;
}
