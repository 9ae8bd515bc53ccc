#include <CLI/CLI.hpp>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/fourfold/AssetCheck.h"
#include "app/fourfold/Components.h"
#include "app/fourfold/HeadlessRunner.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    CLI::App cli{"Fourfold: an online party game for two to four players; bots fill the seats."};
    cli.set_version_flag("--version", std::string("fourfold ") + FOURFOLD_VERSION);
    bool checkAssets = false;
    bool headless = false;
    bool bots = false;
    std::string assets;
    cli.add_flag("--check-assets", checkAssets,
                 "Load every scene and template, print each error; exit non-zero on any");
    cli.add_option("--assets", assets,
                   "Asset folder (default: $FOURFOLD_ASSETS, else the assets folder beside the "
                   "executable or one of its parents)");
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_flag("--bots", bots, "Play a match against bots");
    HeadlessRunner::Options match;
    bool json = false;
    bool verbose = false;
    cli.add_option("--seed", match.Seed, "Seed of the match (same seed, same match)");
    cli.add_flag("--json", json, "Print one JSON summary of the match instead of progress lines");
    cli.add_option("--games", match.Games,
                   "Games of the match, as the room owner's games chooser sets them (1..22)");
    cli.add_option("--only", match.Only,
                   "Scenes that replace the draw list for this run (comma separated); the match "
                   "ends when they run out")
        ->delimiter(',');
    cli.add_flag("--verbose", verbose, "Show informational log lines (errors are always shown)");
    std::vector<std::string> frontEnd;
    cli.add_option("--front-end", frontEnd,
                   "Play the main menu too, as a person would: 'bots' (play with bots), 'create' "
                   "(create for friends; prints 'room NNNN' on stderr), 'join CODE' or 'random'")
        ->expected(1, 2);
    cli.add_option("--wait-players", match.WaitPlayers,
                   "As room master, start once this many humans are in the room (default 2)")
        ->check(CLI::Range(1, 4));
    cli.add_option("--nickname", match.Nickname, "Nickname typed at the login (default Player)");
    cli.add_option("--server", match.Server,
                   "HOST:PORT of a fourfold-server to play over (default: the in-process room "
                   "service)");
    CLI11_PARSE(cli, argc, argv);
    if (!frontEnd.empty()) {
        static const std::map<std::string, FrontEndPilot::Way> ways = {
            {"bots", FrontEndPilot::Way::Bots},
            {"create", FrontEndPilot::Way::Create},
            {"join", FrontEndPilot::Way::Join},
            {"random", FrontEndPilot::Way::Random}};
        const auto way = ways.find(frontEnd[0]);
        const bool join = way != ways.end() && way->second == FrontEndPilot::Way::Join;
        if (way == ways.end() || join != (frontEnd.size() == 2)) {
            std::cerr << "fourfold: --front-end takes bots, create, join CODE or random\n";
            return 2;
        }
        match.FrontEnd = way->second;
        match.JoinCode = join ? frontEnd[1] : std::string();
        headless = true;
    }

    if (assets.empty()) {
        assets = AssetDatabase::FindRoot();
    }
    RegisterAllComponents();
    if (checkAssets) {
        return AssetCheck::Run(assets, std::cout);
    }
    if (headless && (bots || match.FrontEnd)) {
        Log::SetVerbose(verbose);
        match.AssetRoot = assets;
        match.Notices = &std::cerr;
        HeadlessRunner runner(match);
        HeadlessRunner::Report report = runner.Run(json ? nullptr : &std::cout);
        if (json) {
            std::cout << HeadlessRunner::ToJson(report) << "\n";
        } else {
            std::cout << "Match ended: " << report.End << "\n";
        }
        if (!report.Finished()) {
            std::cerr << "fourfold: the match did not finish: " << report.End
                      << " (see the errors above)\n";
            return 1;
        }
        return 0;
    }
    std::cout << "Fourfold " << FOURFOLD_VERSION
              << ": the window is not playable yet; run a match with --headless --bots, or "
                 "check the assets with --check-assets.\n";
    return headless ? 2 : 0;
}
