/*
 * Checks how server settings are gathered, refused, reloaded and documented. Values from a file,
 * the environment or the command line are written into one ServerSettings by separate
 * ServerSettingsTable calls, and a later call overrides an earlier one. Each call returns an error
 * text that starts with the place the value came from, or an empty text when all was taken.
 * Further tests compare a reload's report with what it changed, hold the settings table against
 * the help text, man page and example file, and start the real server on a bad file.
 */
#include "app/server/ServerSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/device/TempFolder.h"
#include "tests/support/ChildProcess.h"

using namespace std::chrono_literals;

namespace {

// Good and bad config files: what each leaves in the settings, or the error that names the
// file, the line and the key.
TEST(ServerSettingsTest, ConfigFilesAreTakenOrRefusedWithFileLineAndKey) {
    // Error holds what follows the file's path in the message, from the colon before the line
    // number on. It may stop short of the full message.
    struct Case {
        const char* Name;
        const char* Text;
        const char* Error;  // "" when the file is taken
    };
    const Case cases[] = {
        {"every kind of value",
         "port = 4000\nbind = \"127.0.0.1\"\nlog-level = \"error\"\nmax-rooms = 3\n"
         "directory = \"redis://10.0.0.5:6390/2\"\ndirectory-password = \"s3cret\"\n"
         "public-address = \"game.example:4000\"\nmetrics = \"127.0.0.1:0\"\n",
         ""},
        {"an empty file", "", ""},
        {"an unknown key", "port = 4000\nmax-tables = 3\n",
         ":2: key \"max-tables\": no such setting"},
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
        {"too many players", "max-players = 17\n", ":1: key \"max-players\": 17 is outside 1..16"},
        {"a timeout below the bound", "peer-timeout = 100\n",
         ":1: key \"peer-timeout\": 100 is outside 2000..60000"},
        {"a directory that is no URL", "directory = \"10.0.0.5:6390\"\n",
         ":1: key \"directory\": a directory address reads redis://"},
        {"a password inside the URL", "directory = \"redis://:s3cret@10.0.0.5\"\n",
         ":1: key \"directory\": a directory address carries no password"},
        {"a public address without its port", "public-address = \"game.example\"\n",
         ":1: key \"public-address\": \"game.example\" is not HOST:PORT with a port 1..65535"},
        {"a public address on any port", "public-address = \"game.example:0\"\n",
         ":1: key \"public-address\": \"game.example:0\" is not HOST:PORT"},
        {"a metrics port too high", "metrics = \"127.0.0.1:70000\"\n",
         ":1: key \"metrics\": \"127.0.0.1:70000\" is not HOST:PORT with a port 0..65535"},
        {"a number for the password", "directory-password = 1234\n",
         ":1: key \"directory-password\": must be a string in quotes"},
        {"no TOML", "port = = 3\n", ":1: "},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = (folder.Path() / "server.toml").string();
        // Opening truncates the text of the case before, and the temporary stream closes at the
        // end of this statement, so the file is complete before ApplyFile reads it.
        std::ofstream(path) << c.Text;
        // Fresh for each case, so that nothing taken from an earlier file carries over.
        ServerSettings settings;
        const std::string error = ServerSettingsTable::ApplyFile(path, settings);
        if (*c.Error == '\0') {
            EXPECT_EQ(error, "");
        } else {
            // rfind from position 0 can match at the start alone, so this asks whether the message
            // begins with the path and the expected text. The case that is no TOML thus fixes the
            // line number but leaves the parser's wording open.
            EXPECT_EQ(error.rfind(path + c.Error, 0), 0u) << error;
        }
    }
    ServerSettings settings;
    std::ofstream(folder.Path() / "server.toml") << cases[0].Text;
    ASSERT_EQ(ServerSettingsTable::ApplyFile((folder.Path() / "server.toml").string(), settings),
              "");
    // An empty error does not prove that a value arrived, so the fields are read one by one. They
    // lie in different parts of the settings: port and bind under Transport, max-rooms under
    // Rooms, the rest at the top.
    EXPECT_EQ(settings.Transport.Port, 4000);
    EXPECT_EQ(settings.Transport.BindAddress, "127.0.0.1");
    EXPECT_EQ(settings.LogLevel, "error");
    EXPECT_EQ(settings.Rooms.MaxRooms, 3u);
    EXPECT_EQ(settings.DirectoryAddress, "redis://10.0.0.5:6390/2");
    EXPECT_EQ(settings.DirectoryPassword, "s3cret");
    EXPECT_EQ(settings.PublicAddress, "game.example:4000");
    EXPECT_EQ(settings.MetricsAddress, "127.0.0.1:0");
    // A file that cannot be read is an error as well, and the message still begins with its path.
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
        {{{"FOURFOLD_SERVER_METRICS", "localhost"}},
         "$FOURFOLD_SERVER_METRICS: \"localhost\" is not HOST:PORT"},
        {{{"FOURFOLD_SERVER_DIRECTORY", "redis://host:6379/x"}},
         "$FOURFOLD_SERVER_DIRECTORY: 'x' is no database number"},
        {{{"FOURFOLD_SERVER_MAX_ROOMS", "0"}}, "$FOURFOLD_SERVER_MAX_ROOMS: 0 is outside"},
        {{{"FOURFOLD_DIRECTORY_PASSWORD", "s3cret"}, {"FOURFOLD_SERVER_METRICS", ""}}, ""},
    };
    for (const Case& c : cases) {
        ServerSettings settings;
        const std::string error = ServerSettingsTable::ApplyEnvironment(
            [&](const std::string& name) -> std::optional<std::string> {
                // An unset variable gives nullopt, while one set to nothing gives an empty string.
                // The two differ: an empty FOURFOLD_SERVER_MAX_PEERS is refused as no whole
                // number, whereas an unset one raises no error.
                auto it = c.Environment.find(name);
                return it == c.Environment.end() ? std::nullopt
                                                 : std::optional<std::string>(it->second);
            },
            settings);
        EXPECT_EQ(error.rfind(c.Error, 0), 0u) << error;
    }

    TempFolder folder;
    const std::string path = (folder.Path() / "server.toml").string();
    // Three settings, each decided by a different source in the end: max-peers goes from 10 to 20
    // by the environment, port from 4000 to 6000 by the command line, and connect-rate keeps the
    // file's 9.
    std::ofstream(path) << "port = 4000\nmax-peers = 10\nconnect-rate = 9\n";
    ServerSettings settings;
    // Precedence comes from the order of these calls, as each writes over the same settings: file,
    // then environment, then options. Swapping them would let the file win.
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
    // The sign is read as part of the number, so -1 fails the range check and not the whole-number
    // check. The message names the option with its dashes.
    EXPECT_EQ(ServerSettingsTable::ApplyOptions({{"port", "-1"}}, settings),
              "--port: -1 is outside 0..65535");
    // A secret on the command line would be seen by every user of the machine: refused, and
    // the refusal does not repeat it.
    const std::string refused =
        ServerSettingsTable::ApplyOptions({{"directory-password", "s3cret"}}, settings);
    EXPECT_EQ(refused.rfind("--directory-password: a secret is not taken from the command line", 0),
              0u)
        << refused;
    // Searches the whole message, since the check above covers just its beginning.
    EXPECT_EQ(refused.find("s3cret"), std::string::npos);
    // The refused value was not stored either. Neither the file nor the environment above set a
    // password, so the field is still empty.
    EXPECT_EQ(settings.DirectoryPassword, "");
}

// A reload takes the settings that may change while the server runs, names the others for the
// next start, and never shows a secret.
TEST(ServerSettingsTest, AReloadTakesWhatMayChangeAndNamesTheRest) {
    // `current` stands for the running server at its defaults, `loaded` for what a changed config
    // would give.
    ServerSettings current;
    ServerSettings loaded;
    for (const auto& [name, value] :
         std::map<std::string, std::string>{{"max-rooms", "10"},
                                            {"log-level", "error"},
                                            {"connect-rate", "9"},
                                            {"port", "4000"},
                                            {"directory-password", "s3cret"}}) {
        // Find returns a pointer that is dereferenced at once, so the names in this map must exist
        // in the table.
        ASSERT_EQ(ServerSettingsTable::Apply(*ServerSettingsTable::Find(name), value, loaded), "");
    }
    const std::vector<std::string> lines = ServerSettingsTable::Reload(loaded, current);
    // Port and password are reported for the next start, the password without its old or new
    // value; the other three show both. The map above iterates alphabetically, from connect-rate
    // to port, so the order of these lines is Reload's own and part of what is checked.
    const std::vector<std::string> expected = {
        "port 27960 -> 4000 at the next start", "max-rooms 4096 -> 10", "connect-rate 5 -> 9",
        "directory-password changed at the next start", "log-level info -> error"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(current.Rooms.MaxRooms, 10u);
    EXPECT_EQ(current.LogLevel, "error");
    EXPECT_EQ(current.Transport.ConnectsPerSecond, 9u);
    // The two settings announced for the next start must keep their running values, or the server
    // would claim a port it is not listening on.
    EXPECT_EQ(current.Transport.Port, protocol::DefaultPort);
    EXPECT_EQ(current.DirectoryPassword, "");
    // Settings without a difference give no line, so a reload of an unchanged config reports
    // nothing.
    EXPECT_TRUE(ServerSettingsTable::Reload(current, current).empty());
}

// Every setting is in --help (with its variable), in the man page and in the documented
// example file, which is itself a valid config at the defaults. A secret has no option.
TEST(ServerSettingsTest, EverySettingIsInTheHelpTheManPageAndTheExampleFile) {
    // The help text comes from the built server itself, so the test covers what a user sees.
    // Without it the checks below mean nothing, hence the fatal assertions.
    ChildProcess help;
    ASSERT_TRUE(help.Start(FOURFOLD_SERVER_PATH, {"--help"}));
    ASSERT_EQ(help.Wait(10s), 0);
    const auto read = [](const char* path) {
        std::ifstream file(path);
        // A file that cannot be opened reads as an empty string, which then fails the searches
        // below for each setting.
        return std::string((std::istreambuf_iterator<char>(file)), {});
    };
    const std::string example = read(SERVER_CONFIG_EXAMPLE);
    const std::string manPage = read(SERVER_MAN_PAGE);
    // troff writes a hyphen as "\-".
    const auto troff = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            // For example, --max-peers becomes \-\-max\-peers. Searching the man page for the
            // plain name would miss it.
            out += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        return out;
    };
    for (const ServerSettingsTable::Setting& setting : ServerSettingsTable::All()) {
        SCOPED_TRACE(setting.Name);
        // A secret is listed by its bare name at the start of a line, followed by a colon; other
        // settings appear as options with two dashes.
        const std::string shown = setting.Secret ? "\n" + setting.Name + ": " : "--" + setting.Name;
        EXPECT_NE(help.Stdout().find(shown), std::string::npos);
        // Holds in both directions: an ordinary setting must be offered as an option and a secret
        // must not. The space after the name keeps a longer one from counting, so
        // --directory-password does not pass for --directory.
        EXPECT_EQ(help.Stdout().find("--" + setting.Name + " ") == std::string::npos,
                  setting.Secret);
        EXPECT_NE(help.Stdout().find(setting.Variable), std::string::npos);
        EXPECT_NE(manPage.find(troff(setting.Secret ? setting.Name : "--" + setting.Name)),
                  std::string::npos);
        EXPECT_NE(manPage.find(troff(setting.Variable)), std::string::npos);
        // The newline in front demands the setting at the start of a line, so an entry that is
        // commented out does not count.
        EXPECT_NE(example.find("\n" + setting.Name + " = "), std::string::npos);
    }
    ServerSettings fromExample;
    ASSERT_EQ(ServerSettingsTable::ApplyFile(SERVER_CONFIG_EXAMPLE, fromExample), "");
    for (const ServerSettingsTable::Setting& setting : ServerSettingsTable::All()) {
        // Compares through each setting's own Read, so a setting added to the table is covered
        // without a change here. A default changed in the code but not in the example file fails
        // under its name.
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
    // The server has to end by itself with exit code 2; one that started despite the bad value
    // would keep running and fail here.
    EXPECT_EQ(server.Wait(10s), 2);
    EXPECT_NE(server.Stderr().find(path + ":2: key \"max-peers\": 0 is outside 1..4095"),
              std::string::npos)
        << server.Stderr();
    // Together with the exit code, this shows that the settings were checked before the server
    // announced a port.
    EXPECT_EQ(server.Stdout().find("listening"), std::string::npos);
}

}  // namespace
