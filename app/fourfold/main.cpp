#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "app/fourfold/AssetCheck.h"
#include "app/fourfold/Components.h"
#include "platform/engine/AssetDatabase.h"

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
    CLI11_PARSE(cli, argc, argv);

    if (assets.empty()) {
        assets = AssetDatabase::FindRoot();
    }
    RegisterAllComponents();
    if (checkAssets) {
        return AssetCheck::Run(assets, std::cout);
    }
    std::cout << "Fourfold " << FOURFOLD_VERSION << " is not playable yet"
              << (headless ? " (headless match against bots requested)" : "")
              << "; try --check-assets.\n";
    return 0;
}
