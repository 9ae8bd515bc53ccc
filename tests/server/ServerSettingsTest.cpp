#include "app/server/ServerSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/device/TempFolder.h"
#include "tests/support/ChildProcess.h"

using namespace std::chrono_literals;

namespace {

// Good and bad config files: what each leaves in the settings, or the error that names the
// file, the line and the key.
TEST(ServerSettingsTest, ConfigFilesAreTakenOrRefusedWithFileLineAndKey) {
    struct Case {
        const char* Name;
        const char* Text;
        const char* Error;  // "" when the file is taken
    };
    const Case cases[] = {
        {"every kind of value", "port = 4000\nbind = \"127.0.0.1\"\nlog-level = \"error\"\n", ""},
        {"an empty file", "", ""},
        {"an unknown key", "port = 4000\nmax-rooms = 3\n",
         ":2: key \"max-rooms\": no such setting"},
        {"a text for a number", "\nport = \"4000\"\n", ":2: key \"port\": must be a whole number"},
        {"a number for a text", "bind = 7\n", ":1: key \"bind\": must be a string in quotes"},
        {"out of range", "\n\nmax-peers = 5000\n",
         ":3: key \"max-peers\": 5000 is outside 1..4095"},
        {"below range", "connect-burst = 0\n",
         ":1: key \"connect-burst\": 0 is outside 1..1000000"},
        {"a bad address", "bind = \"localhost\"\n",
         ":1: key \"bind\": \"localhost\" is not an IPv4"},
        {"a bad choice", "log-level = \"loud\"\n",
         ":1: key \"log-level\": \"loud\" is not one of info, error, off"},
        {"no TOML", "port = = 3\n", ":1: "},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = (folder.Path() / "server.toml").string();
        std::ofstream(path) << c.Text;
        ServerSettings settings;
        const std::string error = ServerSettingsTable::ApplyFile(path, settings);
        if (*c.Error == '\0') {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(error.rfind(path + c.Error, 0), 0u) << error;
        }
    }
    ServerSettings settings;
    std::ofstream(folder.Path() / "server.toml") << cases[0].Text;
    ASSERT_EQ(ServerSettingsTable::ApplyFile((folder.Path() / "server.toml").string(), settings),
              "");
    EXPECT_EQ(settings.Transport.Port, 4000);
    EXPECT_EQ(settings.Transport.BindAddress, "127.0.0.1");
    EXPECT_EQ(settings.LogLevel, "error");
    EXPECT_EQ(ServerSettingsTable::ApplyFile("/nonexistent/server.toml", settings)
                  .rfind("/nonexistent/server.toml:", 0),
              0u);
}

// Environment values go through the same checks and name their variable; the command line wins
// over the environment, which wins over a file.
TEST(ServerSettingsTest, EnvironmentAndCommandLineOverrideTheFile) {
    struct Case {
        std::map<std::string, std::string> Environment;
        const char* Error;
    };
    const Case cases[] = {
        {{{"FOURFOLD_SERVER_PORT", "5000"}}, ""},
        {{{"FOURFOLD_SERVER_PORT", "50x"}}, "$FOURFOLD_SERVER_PORT: \"50x\" is not a whole number"},
        {{{"FOURFOLD_SERVER_PORT", "70000"}}, "$FOURFOLD_SERVER_PORT: 70000 is outside 0..65535"},
        {{{"FOURFOLD_SERVER_MAX_PEERS", ""}}, "$FOURFOLD_SERVER_MAX_PEERS: \"\" is not a whole"},
        {{{"FOURFOLD_SERVER_LOG_LEVEL", "INFO"}},
         "$FOURFOLD_SERVER_LOG_LEVEL: \"INFO\" is not one"},
    };
    for (const Case& c : cases) {
        ServerSettings settings;
        const std::string error = ServerSettingsTable::ApplyEnvironment(
            [&](const std::string& name) -> std::optional<std::string> {
                auto it = c.Environment.find(name);
                return it == c.Environment.end() ? std::nullopt
                                                 : std::optional<std::string>(it->second);
            },
            settings);
        EXPECT_EQ(error.rfind(c.Error, 0), 0u) << error;
    }

    TempFolder folder;
    const std::string path = (folder.Path() / "server.toml").string();
    std::ofstream(path) << "port = 4000\nmax-peers = 10\nconnect-rate = 9\n";
    ServerSettings settings;
    ASSERT_EQ(ServerSettingsTable::ApplyFile(path, settings), "");
    ASSERT_EQ(ServerSettingsTable::ApplyEnvironment(
                  [](const std::string& name) -> std::optional<std::string> {
                      return name == "FOURFOLD_SERVER_MAX_PEERS" ? std::optional<std::string>("20")
                                                                 : std::nullopt;
                  },
                  settings),
              "");
    EXPECT_EQ(settings.Transport.MaxPeers, 20u);
    ASSERT_EQ(ServerSettingsTable::ApplyOptions({{"port", "6000"}}, settings), "");
    EXPECT_EQ(settings.Transport.Port, 6000);
    EXPECT_EQ(settings.Transport.ConnectsPerSecond, 9u);
    EXPECT_EQ(ServerSettingsTable::ApplyOptions({{"port", "-1"}}, settings),
              "--port: -1 is outside 0..65535");
}

// Every setting is in --help (with its variable) and in the documented example file, which is
// itself a valid config at the defaults.
TEST(ServerSettingsTest, EverySettingIsInTheHelpAndTheExampleFile) {
    ChildProcess help;
    ASSERT_TRUE(help.Start(FOURFOLD_SERVER_PATH, {"--help"}));
    ASSERT_EQ(help.Wait(10s), 0);
    std::ifstream file(SERVER_CONFIG_EXAMPLE);
    const std::string example((std::istreambuf_iterator<char>(file)), {});
    for (const ServerSettingsTable::Setting& setting : ServerSettingsTable::All()) {
        EXPECT_NE(help.Stdout().find("--" + setting.Name), std::string::npos) << setting.Name;
        EXPECT_NE(help.Stdout().find(ServerSettingsTable::VariableOf(setting.Name)),
                  std::string::npos)
            << setting.Name;
        EXPECT_NE(example.find("\n" + setting.Name + " = "), std::string::npos) << setting.Name;
    }
    ServerSettings fromExample;
    ASSERT_EQ(ServerSettingsTable::ApplyFile(SERVER_CONFIG_EXAMPLE, fromExample), "");
    for (const ServerSettingsTable::Setting& setting : ServerSettingsTable::All()) {
        EXPECT_EQ(setting.Read(fromExample), setting.Read(ServerSettings{})) << setting.Name;
    }
}

// A bad value stops the server at start, before it listens, saying where the value came from.
TEST(ServerSettingsTest, ABadValueStopsTheServerAtStart) {
    TempFolder folder;
    const std::string path = (folder.Path() / "server.toml").string();
    std::ofstream(path) << "port = 0\nmax-peers = 0\n";
    ChildProcess server;
    ASSERT_TRUE(server.Start(FOURFOLD_SERVER_PATH, {"--config", path}));
    EXPECT_EQ(server.Wait(10s), 2);
    EXPECT_NE(server.Stderr().find(path + ":2: key \"max-peers\": 0 is outside 1..4095"),
              std::string::npos)
        << server.Stderr();
    EXPECT_EQ(server.Stdout().find("listening"), std::string::npos);
}

}  // namespace
