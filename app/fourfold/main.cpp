#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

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
    CLI11_PARSE(cli, argc, argv);

    if (assets.empty()) {
        assets = AssetDatabase::FindRoot();
    }
    RegisterAllComponents();
    if (checkAssets) {
        return AssetCheck::Run(assets, std::cout);
    }
    if (headless && bots) {
        Log::SetVerbose(verbose);
        match.AssetRoot = assets;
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
