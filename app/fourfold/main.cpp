/*
 * Turns the command line into match and window options and picks one way to run: the asset check,
 * a headless match or the game window. Parsing comes first, then the checks that span several
 * options, then the asset folder and component registration that the later steps share. A run that
 * wants the window falls back to a headless match when the module or a display is missing, unless
 * the autopilot or frame capture was asked for. Exit code 2 is used here for bad usage, 1 for a
 * run that could not start or finish.
 */
#include <CLI/CLI.hpp>

#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/fourfold/AssetCheck.h"
#include "app/fourfold/Components.h"
#include "app/fourfold/GameWindow.h"
#include "app/fourfold/HeadlessRunner.h"
#include "app/fourfold/WindowLibrary.h"
#include "match/BotLevel.h"
#include "platform/device/FilePreferences.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Log.h"
#include "platform/net/wire/Protocol.h"

namespace {

// Plays the match without a window and prints its report; the process's exit code.
int RunHeadless(const HeadlessRunner::Options& match, bool json) {
    HeadlessRunner runner(match);
    // With JSON the runner gets no progress stream, so standard output holds the one object and
    // nothing else.
    HeadlessRunner::Report report = runner.Run(json ? nullptr : &std::cout);
    if (json) {
        std::cout << HeadlessRunner::ToJson(report) << "\n";
    } else {
        std::cout << "Match ended: " << report.End << "\n";
    }
    // The report is printed even for an unfinished match; the reason goes to standard error as
    // well, which keeps JSON output parseable.
    if (!report.Finished()) {
        std::cerr << "fourfold: the match did not finish: " << report.End
                  << " (see the errors above)\n";
        return 1;
    }
    return 0;
}

// Reads "WxH" (both 320..7680) into the window's size; false when it is no such size.
bool ParseWindowSize(const std::string& text, RenderTarget::WindowOptions& window) {
    int w = 0;
    int h = 0;
    char x = 0;
    std::istringstream in(text);
    // Width must be 320 to 7680 and height 180 to 4320. Reading the height of "1280x720" runs into
    // the end of the text and sets eof; in "1280x720p" the 'p' stops it earlier, so the text is
    // refused.
    if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || !in.eof() || w < 320 || h < 180 ||
        w > 7680 || h > 4320) {
        return false;
    }
    // Written only after every check has passed, so a refused text leaves the window's size as it
    // was.
    window.Width = w;
    window.Height = h;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "Fourfold: an online party game for two to four players; bots fill the seats.\n"
        "With a display the game window opens on the main menu: type a nickname, log in, then "
        "play with bots, create a room for friends (share its code), join one by code or play "
        "at random; in the room choose a skin, press ready, and as its master start. Play with "
        "the keyboard (arrows or WASD, space to jump, Return presses the button on screen, Esc "
        "asks to leave the room or to quit), the mouse, touch or a game controller (left stick "
        "or d-pad, A, Start for Esc). Friends on other machines play over a fourfold-server "
        "(--server). Without a display it plays a headless match against bots: ten mini-games "
        "drawn from all 23, or the playlist of --only."};
    cli.set_version_flag("--version", std::string("fourfold ") + FOURFOLD_VERSION);
    // The options below are bound to these variables by reference: parsing writes into them, and
    // what they hold beforehand is the default.
    bool checkAssets = false;
    bool headless = false;
    bool bots = false;
    std::string assets;
    cli.add_flag(
        "--check-assets", checkAssets,
        "Load every scene and template, check the localisation tables (every key a scene uses, in "
        "every language) and physics.json, print each error; exit non-zero on any");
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
    // Stays 0 when not given, which the runner takes as the default match length.
    cli.add_option("--games", match.Games,
                   "Games of the match, as the room owner's games chooser sets them (1..22)");
    // The delimiter splits one argument, so "A,B" gives two scenes; an empty list keeps the whole
    // draw.
    cli.add_option("--only", match.Only,
                   "Scenes that replace the draw list for this run (comma separated); the match "
                   "ends when they run out")
        ->delimiter(',');
    cli.add_option("--skin", match.Skin,
                   "Your hero's skin in the headless match against bots, 0..3, as the room "
                   "screen's chooser sets it (default 0)")
        ->check(CLI::Range(0, 3));
    cli.add_flag("--bots-only", match.BotsOnly,
                 "A bot in every seat of the headless match against bots, yours too (to watch "
                 "the bots play one another)");
    // Held as text so that empty can mean "not given", which is different from asking for normal.
    std::string botLevel;
    cli.add_option("--bot-level", botLevel,
                   "How well the bots play, as the main menu's bot level or the room master's "
                   "chooser sets it: easy, normal or hard (default: the level the preferences "
                   "remember, normal if none)")
        ->check(CLI::IsMember({"easy", "normal", "hard"}));
    cli.add_flag("--verbose", verbose, "Show informational log lines (errors are always shown)");
    std::vector<std::string> frontEnd;
    // Takes one or two words, because only the join way carries a room code; whether the count
    // suits the way is checked after parsing.
    cli.add_option("--front-end", frontEnd,
                   "The autopilot plays the main menu too, as a person would: 'bots' (play with "
                   "bots), 'create' (create for friends; prints 'room NNNN' on stderr), 'join "
                   "CODE' or 'random'; headless, or in the window with --autopilot (whose way "
                   "is bots unless given)")
        ->expected(1, 2);
    cli.add_option("--wait-players", match.WaitPlayers,
                   "As room master, start once this many humans are in the room (default 2)")
        ->check(CLI::Range(1, 4));
    cli.add_option("--nickname", match.Nickname, "Nickname typed at the login (default Player)");
    cli.add_option("--server", match.Server,
                   "HOST[:PORT] of a fourfold-server to play over (port " +
                       std::to_string(protocol::DefaultPort) +
                       " unless given), so that friends on other machines join your rooms "
                       "(default: the in-process room service, with bots and this process's "
                       "players only)");
    cli.add_option("--pace", match.Pace,
                   "Over a server: simulated seconds played per second of the wall clock "
                   "(default 1); every client of the room must use the same pace, and tests "
                   "play faster than life with it")
        ->check(CLI::Range(0.1, 10.0));
    GameWindow::Options window;
    std::string windowSize;
    cli.add_flag("--fullscreen", window.Window.Fullscreen, "Open the window full screen");
    cli.add_option("--window", windowSize, "Window size, WxH (default 1280x720)");
    cli.add_flag("--autopilot", window.Autopilot,
                 "The autopilot plays the window's game: through the main menu (--front-end, "
                 "default bots), the room screen and the match to the result");
    cli.add_option("--capture", window.CaptureFolder,
                   "Write PNG frames of the window to this folder; with --autopilot the run "
                   "steps one simulation frame per drawn frame (reproducible frames) and ends "
                   "after the match");
    cli.add_option("--capture-every", window.CaptureEvery,
                   "Simulated seconds between two captured frames (default 2)");
    // The default path is worked out while the options are built, so the help text can show the
    // real location on this machine.
    cli.add_option("--preferences", match.PreferencesFile,
                   "File that keeps the nickname, the sound switch and the other preferences "
                   "between runs (default: $XDG_CONFIG_HOME/fourfold/preferences.json, here " +
                       FilePreferences::DefaultPath().string() +
                       ", for the window played by a person; --headless and --autopilot runs "
                       "keep them in memory unless given)");
    // Returns from main on a parse error and also for --help and --version, so nothing below runs
    // in those cases.
    CLI11_PARSE(cli, argc, argv);
    // The option's check has already limited the text to the three names. Without it Bots stays
    // unset, and the level remembered in the preferences applies.
    if (!botLevel.empty()) {
        match.Bots = BotLevelFromName(botLevel);
    }
    if (!frontEnd.empty()) {
        static const std::map<std::string, FrontEndPilot::Way> ways = {
            {"bots", FrontEndPilot::Way::Bots},
            {"create", FrontEndPilot::Way::Create},
            {"join", FrontEndPilot::Way::Join},
            {"random", FrontEndPilot::Way::Random}};
        const auto way = ways.find(frontEnd[0]);
        const bool join = way != ways.end() && way->second == FrontEndPilot::Way::Join;
        // The second word must be there exactly when the way is join: "join 1234" passes, while
        // "join" alone and "bots 1234" are refused.
        if (way == ways.end() || join != (frontEnd.size() == 2)) {
            std::cerr << "fourfold: --front-end takes bots, create, join CODE or random\n";
            return 2;
        }
        match.FrontEnd = way->second;
        match.JoinCode = join ? frontEnd[1] : std::string();
        // A front-end way without --autopilot implies a headless run; with it the window plays the
        // way, unless --headless was given too.
        headless = headless || !window.Autopilot;
    }
    if (!windowSize.empty() && !ParseWindowSize(windowSize, window.Window)) {
        std::cerr << "fourfold: --window takes WxH, e.g. 1280x720 (from 320x180 to 7680x4320)\n";
        return 2;
    }

    // A folder given with --assets wins; the search runs only without one.
    if (assets.empty()) {
        assets = AssetDatabase::FindRoot();
    }
    // Comes before both the asset check and the match, the two users of scenes from here on.
    RegisterAllComponents();
    // Takes precedence over every way of playing, and its result is the exit code.
    if (checkAssets) {
        return AssetCheck::Run(assets, std::cout);
    }
    Log::SetVerbose(verbose);
    match.AssetRoot = assets;
    // The "room NNNN" line goes to standard error, apart from the report on standard output.
    match.Notices = &std::cerr;
    if (headless) {
        // The only place --bots is read: a headless run must name what to play, by this flag or by
        // a front-end way.
        if (!bots && !match.FrontEnd) {
            std::cout << "Fourfold " << FOURFOLD_VERSION
                      << ": --headless plays a match against bots with --bots or through the "
                         "main menu with --front-end, or checks the assets with "
                         "--check-assets.\n";
            return 2;
        }
        return RunHeadless(match, json);
    }
    std::string why;
    const std::unique_ptr<WindowLibrary> windowLibrary = WindowLibrary::Open(&why);
    if (windowLibrary == nullptr) {
        std::cerr << "fourfold: the window library does not load (" << why << ")\n";
        // An autopilot or capture run was asked for the window itself, so a headless match would
        // not replace it and the run fails. A person still gets a match to run.
        if (window.Autopilot || !window.CaptureFolder.empty()) {
            return 1;
        }
        std::cerr << "fourfold: playing the headless match\n";
        return RunHeadless(match, json);
    }
    // Asked before Run, while falling back to a headless match is still possible; the same rule
    // decides between failing and falling back.
    if (!windowLibrary->DisplayAvailable(&why)) {
        if (window.Autopilot || !window.CaptureFolder.empty()) {
            std::cerr << "fourfold: no display for the window (" << why << ")\n";
            return 1;
        }
        std::cerr << "fourfold: no display (" << why << "); playing the headless match\n";
        return RunHeadless(match, json);
    }
    // Set only here, past every headless return, so that those runs and the autopilot's keep
    // preferences in memory unless a file was named.
    if (match.PreferencesFile.empty() && !window.Autopilot) {
        match.PreferencesFile = FilePreferences::DefaultPath().string();
    }
    // Handed over last, once the assets, notices and preferences file are settled.
    window.Match = match;
    return windowLibrary->Run(window, std::cout);
}
