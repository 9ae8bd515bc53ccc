#include "app/server/ServerSettings.h"

#include <arpa/inet.h>
#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

using Setting = ServerSettingsTable::Setting;
using Kind = ServerSettingsTable::Kind;

template <class T>
Setting Integer(std::string name, int64_t min, int64_t max, std::string help,
                T EnetServerOptions::*field) {
    Setting s;
    s.Name = std::move(name);
    s.Type = Kind::Integer;
    s.Min = min;
    s.Max = max;
    s.Help = std::move(help);
    s.Write = [field](ServerSettings& settings, const std::string& text) {
        settings.Transport.*field = static_cast<T>(std::stoll(text));
    };
    s.Read = [field](const ServerSettings& settings) {
        return std::to_string(settings.Transport.*field);
    };
    return s;
}

std::vector<Setting> MakeTable() {
    std::vector<Setting> table;
    table.push_back(Integer("port", 0, 65535, "UDP port to listen on (0: any free port)",
                            &EnetServerOptions::Port));
    Setting bind;
    bind.Name = "bind";
    bind.Type = Kind::Text;
    bind.Help = "IPv4 address to listen on (0.0.0.0: every address of the machine)";
    bind.Write = [](ServerSettings& settings, const std::string& text) {
        settings.Transport.BindAddress = text;
    };
    bind.Read = [](const ServerSettings& settings) { return settings.Transport.BindAddress; };
    table.push_back(std::move(bind));
    table.push_back(
        Integer("max-peers", 1, 4095, "Connections served at once", &EnetServerOptions::MaxPeers));
    table.push_back(Integer("connect-rate", 0, 1000000,
                            "Connect attempts per second allowed from one address, after its "
                            "burst (0: no limit)",
                            &EnetServerOptions::ConnectsPerSecond));
    table.push_back(Integer("connect-burst", 1, 1000000,
                            "Connect attempts one address may make at once before the rate "
                            "applies",
                            &EnetServerOptions::ConnectBurst));
    Setting grace;
    grace.Name = "rejoin-grace";
    grace.Type = Kind::Integer;
    grace.Min = 0;
    grace.Max = 600;
    grace.Help =
        "Seconds a member whose connection is lost keeps its seat for a rejoin (0: it "
        "leaves at once)";
    grace.Write = [](ServerSettings& settings, const std::string& text) {
        settings.RejoinGraceSeconds = static_cast<int>(std::stoll(text));
    };
    grace.Read = [](const ServerSettings& settings) {
        return std::to_string(settings.RejoinGraceSeconds);
    };
    table.push_back(std::move(grace));
    Setting level;
    level.Name = "log-level";
    level.Type = Kind::Choice;
    level.Choices = {"info", "error", "off"};
    level.Help = "What the log shows: info (every line), error (errors only) or off";
    level.Write = [](ServerSettings& settings, const std::string& text) {
        settings.LogLevel = text;
    };
    level.Read = [](const ServerSettings& settings) { return settings.LogLevel; };
    table.push_back(std::move(level));
    return table;
}

const Setting* Find(const std::string& name) {
    const auto& table = ServerSettingsTable::All();
    auto it =
        std::find_if(table.begin(), table.end(), [&](const Setting& s) { return s.Name == name; });
    return it == table.end() ? nullptr : &*it;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += (out.empty() ? "" : ", ") + item;
    }
    return out;
}

}  // namespace

const std::vector<Setting>& ServerSettingsTable::All() {
    static const std::vector<Setting> table = MakeTable();
    return table;
}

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
    return help + " (default " + setting.Read(ServerSettings{}) + "; $" + VariableOf(setting.Name) +
           ")";
}

std::string ServerSettingsTable::Apply(const Setting& setting, const std::string& text,
                                       ServerSettings& settings) {
    switch (setting.Type) {
        case Kind::Integer: {
            int64_t value = 0;
            const char* end = text.data() + text.size();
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
        case Kind::Text: {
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
    }
    setting.Write(settings, text);
    return {};
}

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
        if (setting == nullptr) {
            return where + "no such setting (fourfold-server --help lists them)";
        }
        std::string text;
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
        const std::string variable = VariableOf(setting.Name);
        if (std::optional<std::string> text = lookup(variable)) {
            if (std::string why = Apply(setting, *text, settings); !why.empty()) {
                return "$" + variable + ": " + why;
            }
        }
    }
    return {};
}

std::string ServerSettingsTable::ApplyOptions(const std::map<std::string, std::string>& values,
                                              ServerSettings& settings) {
    for (const Setting& setting : All()) {
        if (auto it = values.find(setting.Name); it != values.end()) {
            if (std::string why = Apply(setting, it->second, settings); !why.empty()) {
                return "--" + setting.Name + ": " + why;
            }
        }
    }
    return {};
}
