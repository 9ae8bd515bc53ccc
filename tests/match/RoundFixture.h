/*
 * Puts two clients into one simulated room and takes them to a running round. SetUp fills the room
 * with a roster, seats and zeroed values; a test then calls LoadRound and after it StartRound,
 * which needs the controllers that LoadRound brings. Writes go through the master, and RunUntil
 * steps the simulation until they show on the clients. Static game calls work on the app whose
 * App::Scope is open, so the helpers open one around them.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "app/fourfold/GameSimulation.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "match/RoundParts.h"
#include "platform/engine/App.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/net/client/NetworkClient.h"
#include "tests/support/TestRoster.h"

// Records the master's spawn request instead of spawning heroes.
class StubSpawner : public Component, public RoundHeroSpawner {
public:
    void SpawnAllHeroesMaster(const SeatTeams& playerIDsAndTeams, int playerWithWeaponID) override {
        Teams = playerIDsAndTeams;
        WeaponSeat = playerWithWeaponID;
        ++Calls;
    }
    void AdoptHeroes(Vector3) override {}
    SeatTeams Teams;
    // Stays -1 until a spawn is requested, which no seat number from 1 to 4 can be mistaken for.
    int WeaponSeat = -1;
    int Calls = 0;
};

// Two human clients (the master in seat 1, the other in seat 2) and two bot seats in one
// room, with zeroed scores, on a round scene of the given game and team mode. The scenes come
// from a throwaway asset root: the test scene (with its modes set) beside the game's templates.
class RoundFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 30.0f;

    void SetUp() override {
        // SetUp runs for every test but the registry is global to the process, so the static
        // initialiser registers the type just once.
        static const bool registered = [] {
            ComponentRegistry::Global().Register<StubSpawner>("StubSpawner");
            return true;
        }();
        (void)registered;
        _master = &_game.AddClient("master");
        _other = &_game.AddClient("other");
        for (App* app : {_master, _other}) {
            App::Scope scope(*app);
            // Done on both clients before the roster is written, since the room property carries
            // OnlinePlayer records.
            OnlinePlayer::Register();
        }
        ASSERT_TRUE(_game.GatherInRoom({_master, _other}, "1234"));
        App::Scope scope(*_master);
        // Seats 1 and 2 are named "human 1" and "human 2", seats 3 and 4 "Bot #3" and "Bot #4".
        Client(*_master).CurrentRoom()->SetCustomProperties(
            {{Constants::PlayersList, TestRoster(2, [](int seat, bool isBot) {
                  return (isBot ? "Bot #" : "human ") + std::to_string(seat);
              })}});
        Client(*_master).LocalPlayer().SetCustomProperties(
            {{Constants::OnlinePlayerID, int32_t{1}}});
        // The actor number identifies a client in the room, while OnlinePlayerID gives its seat;
        // the master looks the other client up by the first and assigns the second.
        NetworkPlayer* other =
            Client(*_master).CurrentRoom()->GetPlayer(Client(*_other).LocalActor());
        ASSERT_NE(other, nullptr);
        other->SetCustomProperties({{Constants::OnlinePlayerID, int32_t{2}}});
        GameController::ResetAllPlayersValuesPerWholeGame();
        // Waits for the roster and for the last seat's team key, which shows that the reset values
        // have reached the other client as well.
        ASSERT_TRUE(RunUntil([&] {
            App::Scope otherScope(*_other);
            return GameServerSystem::GetPlayersList() != nullptr &&
                   Client(*_other).CurrentRoom()->CustomProperties().Contains("team-4");
        }));
    }

    // Loads the round scene with these modes for the room and waits until both clients run it.
    void LoadRound(GameMode mode, TeamMode team) {
        // The modes make the name, so values 2 and 1 give "Round_2_1" and different modes do not
        // overwrite each other's scene.
        std::string name = "Round_" + std::to_string(static_cast<int>(mode)) + "_" +
                           std::to_string(static_cast<int>(team));
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(
            std::filesystem::path(FOURFOLD_MATCH_TEST_ASSETS) / "scenes" / "RoundTestScene.json"));
        for (auto& object : scene["objects"]) {
            // Indexing a missing key on a mutable json object would insert a null "components",
            // which would then be written into the scene.
            if (!object.contains("components")) {
                continue;
            }
            for (auto& component : object["components"]) {
                if (component["type"] == "GameController") {
                    component["fields"]["_gameMode"] = static_cast<int>(mode);
                    component["fields"]["_teamMode"] = static_cast<int>(team);
                }
            }
        }
        // The temporary stream is closed at the end of this statement, so the scene is complete on
        // disk before the master loads it.
        std::ofstream(Root() / "scenes" / (name + ".json")) << scene.dump();
        {
            App::Scope scope(*_master);
            Client(*_master).LoadLevel(name);
        }
        // Only the master asked for the level; the other client has to follow it before the round
        // is usable.
        ASSERT_TRUE(RunUntil(
            [&] { return Controller(*_master) != nullptr && Controller(*_other) != nullptr; }));
        _game.Sim().Run(0.2f);
    }

    // Both players confirm the hint panel and the countdown runs out.
    void StartRound() {
        for (App* app : {_master, _other}) {
            App::Scope scope(*app);
            Controller(*app)->ReadyClicked();
        }
        // The countdown must fit into RunUntil's default of 5 simulated seconds.
        ASSERT_TRUE(RunUntil([&] {
            return Controller(*_master)->IsGameActive() && Controller(*_other)->IsGameActive();
        }));
    }

    // Writes the seats' local scores on the master.
    void SetLocalScores(const std::array<int, 4>& scores) {
        App::Scope scope(*_master);
        // Collects the four scores into one property change; seat 1 takes scores[0]. The call does
        // not wait, so a test must run frames before reading them on the other client.
        Hashtable changes;
        for (int seat = 1; seat <= 4; ++seat) {
            changes.Set(Constants::GetPlayerLocalScoreKey(seat), Value(int32_t{scores[seat - 1]}));
        }
        Client(*_master).CurrentRoom()->SetCustomProperties(changes);
    }

    void Disable(int seat) {
        App::Scope scope(*_master);
        Controller(*_master)->CharacterDisabled(seat);
    }

    // A score of each seat as `app` sees it.
    std::array<int, 4> Scores(App& app, int (*read)(int)) {
        App::Scope scope(app);
        // Index 0 is seat 1, so {0, 0, 0, 6} means that seat 4 has 6.
        return {read(1), read(2), read(3), read(4)};
    }

    bool RunUntil(const std::function<bool()>& condition, float seconds = 5.0f) {
        return _game.Sim().RunUntil(condition, seconds);
    }
    static NetworkClient& Client(App& app) { return *app.Find<NetworkClient>(); }
    static GameController* Controller(App& app) {
        // Null while the scene has no GameController, which LoadRound uses to tell that a round
        // has loaded.
        return app.GetScene().FindObjectOfType<GameController>();
    }
    static GameObject* Find(App& app, const char* path) { return app.GetScene().Find(path); }

    // The throwaway asset root of this process, removed at exit.
    static const std::filesystem::path& Root() {
        struct TempAssets {
            TempAssets() {
                namespace fs = std::filesystem;
                // The process id keeps test processes running side by side out of each other's
                // scenes; remove_all clears what an earlier process with the same id left behind.
                Dir = fs::temp_directory_path() / ("fourfold-match-" + std::to_string(::getpid()));
                fs::remove_all(Dir);
                fs::create_directories(Dir / "scenes");
                fs::path assets = FOURFOLD_ASSETS_DIR;
                // The scenes folder is a real directory because LoadRound writes into it, while
                // the read-only inputs below are just linked.
                fs::copy_file(assets / "scenes" / "MainMenuScene.json",
                              Dir / "scenes" / "MainMenuScene.json");
                fs::create_directory_symlink(assets / "templates", Dir / "templates");
                fs::create_symlink(assets / "physics.json", Dir / "physics.json");
            }
            // remove_all deletes symbolic links without following them, so the game's own
            // templates stay.
            ~TempAssets() { std::filesystem::remove_all(Dir); }
            std::filesystem::path Dir;
        };
        static const TempAssets assets;
        return assets.Dir;
    }
    static GameSimulation::Options Options() {
        GameSimulation::Options options;
        options.FrameTime = Frame;
        options.AssetRoot = Root().string();
        return options;
    }

    // Built anew for each test. Its initialiser calls Options and through it Root, so the asset
    // folder exists before the simulation does.
    GameSimulation _game{Options()};
    App* _master = nullptr;
    App* _other = nullptr;
};
