#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/fourfold/GameSimulation.h"
#include "heroes/CharacterMoveController.h"
#include "heroes/HeroLook.h"
#include "match/Constants.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/GameServerSystem.h"
#include "match/HeroesInSight.h"
#include "match/Leaderboard.h"
#include "match/OnlinePlayer.h"
#include "match/OnlinePlayerIdentificator.h"
#include "match/PlayerScoreCell.h"
#include "match/SeatColors.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/PngWriter.h"
#include "platform/engine/App.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Contrast.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SpriteArt.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "tests/support/TestRoster.h"

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;

std::string AssetRoot() {
    const char* assets = std::getenv("FOURFOLD_ASSETS");
    return assets != nullptr ? assets : "assets";
}

bool Near(Color a, Color b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

float Distance(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// A scene drawn offscreen at 1280 x 720 and read back.
class Frame {
public:
    Frame() : _target(RenderTarget::Offscreen(Width, Height)) {
        if (_target != nullptr) {
            _renderer = std::make_unique<SceneRenderer>(
                _target->Renderer(), std::filesystem::path(AssetRoot()) / "fonts");
        }
    }
    bool Usable() const { return _renderer != nullptr; }

    void Draw(App& app) {
        _renderer->Draw(app);
        _image = _target->ReadPixels();
        if (const char* dump = std::getenv("LOOK_DUMP")) {
            static int n = 0;
            AtomicFile::Write(std::string(dump) + std::to_string(n++) + ".png",
                              *PngWriter::Encode(*_image));
        }
    }
    const SceneRenderer& Renderer() const { return *_renderer; }
    // Where the last Draw put the text of a label over the field (empty where it drew none).
    UiBox DrawnLabel(const Text& text) const {
        for (const SceneRenderer::LabelBox& drawn : _renderer->LabelBoxes()) {
            if (drawn.Label == &text) {
                return {{drawn.Box.x, drawn.Box.y}, {drawn.Box.w, drawn.Box.h}};
            }
        }
        return {};
    }

    Color Pixel(int x, int y) const {
        x = std::clamp(x, 0, Width - 1);
        y = std::clamp(y, 0, Height - 1);
        const size_t at =
            (static_cast<size_t>(y) * static_cast<size_t>(_image->Width) + static_cast<size_t>(x)) *
            4;
        return {_image->Rgba[at] / 255.0f, _image->Rgba[at + 1] / 255.0f,
                _image->Rgba[at + 2] / 255.0f, 1.0f};
    }

    // Whether some pixel on the row `y` between x0 and x1 shows `colour`.
    bool RowShows(float x0, float x1, float y, Color colour) const {
        for (int x = static_cast<int>(std::min(x0, x1)); x <= static_cast<int>(std::max(x0, x1));
             ++x) {
            if (Near(Pixel(x, static_cast<int>(y)), colour)) {
                return true;
            }
        }
        return false;
    }

    // The contrast of a label drawn in `colour` inside `box`: the pixel nearest to the label's
    // colour (a glyph's core) against the commonest pixel that is plainly not text (what lies
    // behind it). 0 when no glyph of that colour was drawn in the box.
    float TextContrast(UiBox box, Color colour) const {
        std::optional<Color> glyph;
        std::map<std::array<int, 3>, int> behind;
        for (int y = static_cast<int>(box.Min.y); y < static_cast<int>(box.Min.y + box.Size.y);
             ++y) {
            for (int x = static_cast<int>(box.Min.x); x < static_cast<int>(box.Min.x + box.Size.x);
                 ++x) {
                const Color p = Pixel(x, y);
                if (!glyph || Distance(p, colour) < Distance(*glyph, colour)) {
                    glyph = p;
                }
                if (Distance(p, colour) > 0.6f) {
                    ++behind[{static_cast<int>(p.r * 255), static_cast<int>(p.g * 255),
                              static_cast<int>(p.b * 255)}];
                }
            }
        }
        if (!glyph || Distance(*glyph, colour) > 0.12f || behind.empty()) {
            return 0.0f;
        }
        auto most = behind.begin();
        for (auto it = behind.begin(); it != behind.end(); ++it) {
            if (it->second > most->second) {
                most = it;
            }
        }
        const Color background{most->first[0] / 255.0f, most->first[1] / 255.0f,
                               most->first[2] / 255.0f, 1.0f};
        return Contrast::Ratio(*glyph, background);
    }

private:
    std::unique_ptr<RenderTarget> _target;
    std::unique_ptr<SceneRenderer> _renderer;
    std::optional<ScreenImage> _image;
};

// The hero of `seat` in `scene`, or nullptr.
GameObject* HeroOfSeat(Scene& scene, int seat) {
    for (CharacterMoveController* hero : scene.FindObjectsOfType<CharacterMoveController>()) {
        const auto* id = hero->GetComponent<OnlinePlayerIdentificator>();
        if (id != nullptr && id->ID() == seat) {
            return &hero->GetGameObject();
        }
    }
    return nullptr;
}

// Whether `t` lies below `ancestor` in the hierarchy.
bool Below(const Transform& t, const Transform& ancestor) {
    for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent()) {
        if (p == &ancestor) {
            return true;
        }
    }
    return false;
}

// Where a world point of `scene` lands in the frame.
Vector2 Project(Scene& scene, Vector2 world) {
    const Camera* camera = Camera::MainIn(scene);
    const Vector2 centre = camera->GetTransform().Position().XY();
    return Camera::WorldToScreen(world, centre, camera->OrthographicSize(),
                                 {static_cast<float>(Width), static_cast<float>(Height)});
}

// The box of a world label as the renderer lays it out: centred over its point, text above.
UiBox WorldLabelBox(Scene& scene, const Text& text) {
    const Vector2 at = Project(scene, text.GetTransform().Position().XY());
    const float height = static_cast<float>(text.FontSize()) * 0.8f * 1.3f;
    const float width = height * 0.6f * static_cast<float>(text.GetText().size());
    return {{at.x - width * 0.5f, at.y - height}, {width, height}};
}

// One human (seat 1) and three bots in a mini-game, on the loopback room service; the hint
// panel is left open, so the round has not started.
class LookMatch {
public:
    explicit LookMatch(const std::string& scene) : _human(_game.AddClient("human")) {
        EXPECT_TRUE(_game.GatherInRoom({&_human}, "5678"));
        App::Scope scope(_human);
        OnlinePlayer::Register();
        GameSimulation::ClientOf(_human).LocalPlayer().SetCustomProperties(
            {{Constants::OnlinePlayerID, int32_t{1}}});
        GameController::ResetAllPlayersValuesPerWholeGame();
        GameSimulation::ClientOf(_human).CurrentRoom()->SetCustomProperties(
            {{Constants::PlayersList, TestRoster(1, [](int seat, bool isBot) {
                  return (isBot ? "Bot " : "Ann ") + std::to_string(seat);
              })}});
        _game.Sim().Run(0.2f);
        GameSimulation::ClientOf(_human).LoadLevel(scene);
        _game.Sim().Run(0.5f);
    }
    App& Human() { return _human; }
    Scene& GetScene() { return _human.GetScene(); }
    // Confirms the hint panel once every hero stands, so that the countdown runs.
    bool StartCountDown() {
        App::Scope scope(_human);
        if (!_game.Sim().RunUntil([&] { return HeroOfSeat(GetScene(), 4) != nullptr; }, 5)) {
            return false;
        }
        auto* hint = GetScene().FindObjectOfType<GameHintPanelController>();
        if (hint == nullptr) {
            return false;
        }
        hint->GetGameObject().GetComponentInChildren<Button>()->Press();
        _game.Sim().Run(0.4f);
        return true;
    }
    GameSimulation& Game() { return _game; }

private:
    GameSimulation _game;
    App& _human;
};

// Ring under a hero: the seat's colour on both sides of its feet (outside the body).
struct RingProbe {
    Vector2 Feet;
    float PixelsPerUnit;
    bool Shows(const Frame& frame, Color colour, float from, float to) const {
        const float y = Feet.y - 0.02f * PixelsPerUnit;
        return frame.RowShows(Feet.x - from * PixelsPerUnit, Feet.x - to * PixelsPerUnit, y,
                              colour) &&
               frame.RowShows(Feet.x + from * PixelsPerUnit, Feet.x + to * PixelsPerUnit, y,
                              colour);
    }
};

TEST(LookTest, SeatColoursAndTheLocalHerosMarksShowAtTheHeroes) {
    Frame frame;
    if (!frame.Usable()) {
        GTEST_SKIP() << "no offscreen renderer";
    }
    // A side scene and a top-down one.
    for (const char* scene : {"GameScene_RunAndJump", "GameScene_CollectStars"}) {
        LookMatch match(scene);
        ASSERT_TRUE(match.StartCountDown()) << scene;
        App::Scope scope(match.Human());
        frame.Draw(match.Human());
        const Camera* camera = Camera::MainIn(match.GetScene());
        const float ppu = static_cast<float>(Height) / (2.0f * camera->OrthographicSize());
        for (int seat = 1; seat <= 4; ++seat) {
            GameObject* hero = HeroOfSeat(match.GetScene(), seat);
            ASSERT_NE(hero, nullptr) << scene << " seat " << seat;
            const RingProbe ring{Project(match.GetScene(), hero->GetTransform().Position().XY()),
                                 ppu};
            EXPECT_TRUE(ring.Shows(frame, SeatColors::Seat(seat), 0.42f, 0.66f))
                << scene << ": no ring of seat " << seat << "'s colour at its hero";
            // The local player's hero alone: a white rim round a wider ring and the pointer
            // above it in its seat's colour.
            const bool local = seat == 1;
            EXPECT_EQ(ring.Shows(frame, Color::White(), 0.67f, 0.72f), local)
                << scene << " seat " << seat;
            const Vector2 pointer{ring.Feet.x, ring.Feet.y - 1.95f * ppu};
            EXPECT_EQ(frame.RowShows(pointer.x - 3, pointer.x + 3, pointer.y, SeatColors::Seat(1)),
                      local)
                << scene << ": pointer over seat " << seat;
            EXPECT_EQ(hero->GetComponent<SpriteRenderer>()->Pointer(),
                      local ? HeroLook::YouCaption : "");
        }
    }
}

TEST(LookTest, ThePointerLeavesOnceTheRoundStarts) {
    LookMatch match("GameScene_CollectStars");
    ASSERT_TRUE(match.StartCountDown());
    App::Scope scope(match.Human());
    const SpriteRenderer* sprite = HeroOfSeat(match.GetScene(), 1)->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->Pointer(), HeroLook::YouCaption) << "during the countdown";
    auto* round = match.GetScene().FindObjectOfType<GameController>();
    ASSERT_TRUE(match.Game().Sim().RunUntil([&] { return round->IsGameActive(); }, 6));
    match.Game().Sim().Run(0.1f);
    EXPECT_EQ(sprite->Pointer(), "");
    EXPECT_TRUE(sprite->Bright()) << "the brighter ring stays all round";
}

// The marks are derived from room and player properties: a team given and a seat taken after
// the heroes appeared show on the next frames.
TEST(LookTest, MarksFollowTheRoomAndPlayerPropertiesAsTheyChange) {
    LookMatch match("GameScene_CollectStars");
    ASSERT_TRUE(match.StartCountDown());
    App::Scope scope(match.Human());
    const SpriteRenderer* first = HeroOfSeat(match.GetScene(), 1)->GetComponent<SpriteRenderer>();
    const SpriteRenderer* second = HeroOfSeat(match.GetScene(), 2)->GetComponent<SpriteRenderer>();
    ASSERT_EQ(second->Ring(), SeatColors::Seat(2));
    ASSERT_TRUE(first->Bright());

    NetworkClient& client = GameSimulation::ClientOf(match.Human());
    client.CurrentRoom()->SetCustomProperties(
        {{Constants::GetPlayerTeamKey(2), Value(int32_t{1})}});
    client.LocalPlayer().SetCustomProperties({{Constants::OnlinePlayerID, Value(int32_t{2})}});
    match.Game().Sim().Run(0.1f);
    EXPECT_EQ(second->Ring(), SeatColors::Team(1));
    EXPECT_FALSE(first->Bright());
    EXPECT_EQ(first->Pointer(), "");
    EXPECT_TRUE(second->Bright());
    EXPECT_EQ(second->Pointer(), HeroLook::YouCaption);
}

// A side hero stretches as it jumps and squashes as it lands; every frame between it stands
// as drawn.
TEST(LookTest, JumpingHeroStretchesAndLandingSquashes) {
    LookMatch match("GameScene_CollectStarsJumping");
    ASSERT_TRUE(match.StartCountDown());
    App::Scope scope(match.Human());
    auto* round = match.GetScene().FindObjectOfType<GameController>();
    ASSERT_TRUE(match.Game().Sim().RunUntil([&] { return round->IsGameActive(); }, 6));
    match.Game().Sim().Run(0.5f);
    GameObject* hero = HeroOfSeat(match.GetScene(), 1);
    const SpriteRenderer* sprite = hero->GetComponent<SpriteRenderer>();
    EXPECT_NEAR(sprite->Squash().y, 1.0f, 0.02f) << "standing";
    GameSimulation::InputOf(match.Human()).TapButton("JumpButton");
    ASSERT_TRUE(match.Game().Sim().RunUntil([&] { return sprite->Squash().y > 1.05f; }, 1))
        << "no stretch while rising";
    ASSERT_TRUE(match.Game().Sim().RunUntil([&] { return sprite->Squash().y < 0.95f; }, 3))
        << "no squash on landing";
    EXPECT_GT(sprite->Squash().x, 1.0f) << "a landing widens the body";
    EXPECT_TRUE(
        match.Game().Sim().RunUntil([&] { return std::abs(sprite->Squash().y - 1.0f) < 0.02f; }, 2))
        << "standing again";
}

// Every label a player must read during a round stands at least 4.5:1 against what the
// renderer drew behind it: the score list's nicknames and scores and the heroes' tags, in a
// free-for-all game (seat colours) and a team game (team colours).
TEST(LookTest, ScoreListAndTagsReadAtLeastFourAndAHalfToOne) {
    Frame frame;
    if (!frame.Usable()) {
        GTEST_SKIP() << "no offscreen renderer";
    }
    for (const char* scene : {"GameScene_FireRun", "GameScene_Football", "GameScene_IceRun",
                              "GameScene_CollectApples"}) {
        LookMatch match(scene);
        ASSERT_TRUE(match.StartCountDown()) << scene;
        App::Scope scope(match.Human());
        // Just after the start, when the countdown no longer covers the field.
        auto* round = match.GetScene().FindObjectOfType<GameController>();
        ASSERT_TRUE(match.Game().Sim().RunUntil([&] { return round->IsGameActive(); }, 6));
        match.Game().Sim().Run(0.05f);
        frame.Draw(match.Human());
        int cells = 0;
        for (PlayerScoreCell* cell : match.GetScene().FindObjectsOfType<PlayerScoreCell>()) {
            ++cells;
            for (const char* part : {"Nickname", "Score"}) {
                const GameObject& label = cell->GetTransform().Find(part)->GetGameObject();
                const Text* text = label.GetComponent<Text>();
                const float ratio =
                    frame.TextContrast(label.GetComponent<UiRect>()->ScreenBox(), text->GetColor());
                EXPECT_GE(ratio, Contrast::MinimumText)
                    << scene << ": score list " << part << " \"" << text->GetText() << "\"";
            }
        }
        EXPECT_EQ(cells, 4) << scene;
        const Text* clock = match.GetScene().Find("Canvas/Clock")->GetComponent<Text>();
        if (!clock->GetText().empty()) {
            EXPECT_GE(
                frame.TextContrast(clock->GetComponent<UiRect>()->ScreenBox(), clock->GetColor()),
                Contrast::MinimumText)
                << scene << ": the round clock";
        }
        for (int seat = 1; seat <= 4; ++seat) {
            GameObject* hero = HeroOfSeat(match.GetScene(), seat);
            const Text* tag = hero->GetComponentInChildren<Text>();
            ASSERT_NE(tag, nullptr);
            const float ratio = frame.TextContrast(frame.DrawnLabel(*tag), tag->GetColor());
            EXPECT_GE(ratio, Contrast::MinimumText)
                << scene << ": tag of seat " << seat << " \"" << tag->GetText() << "\"";
            const int team = GameServerSystem::GetTeam(seat);
            if (std::string(scene) == "GameScene_Football") {
                EXPECT_NE(team, 0) << "a team game gives every seat a team";
                EXPECT_EQ(tag->GetColor(), SeatColors::Team(team));
                EXPECT_EQ(hero->GetComponent<SpriteRenderer>()->Ring(), SeatColors::Team(team));
            }
        }
    }
}

// The math quiz: the sum, the answers and the clock of the player's board, and the sum on the
// classroom's blackboard, read at least 4.5:1.
TEST(LookTest, MathBoardReadsAtLeastFourAndAHalfToOne) {
    Frame frame;
    if (!frame.Usable()) {
        GTEST_SKIP() << "no offscreen renderer";
    }
    LookMatch match("GameScene_MathClass");
    ASSERT_TRUE(match.StartCountDown());
    App::Scope scope(match.Human());
    GameObject* board = match.GetScene().Find("QuizBoard/Board");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(match.Game().Sim().RunUntil([&] { return board->ActiveInHierarchy(); }, 8));
    match.Game().Sim().Run(0.2f);
    frame.Draw(match.Human());
    int labels = 0;
    for (const Text* text : match.GetScene().FindObjectsOfType<Text>()) {
        if (text->GetText().empty() || !text->GetGameObject().ActiveInHierarchy() ||
            !Below(text->GetTransform(), board->GetTransform())) {
            continue;
        }
        ++labels;
        EXPECT_GE(frame.TextContrast(text->GetComponent<UiRect>()->ScreenBox(), text->GetColor()),
                  Contrast::MinimumText)
            << "board: \"" << text->GetText() << "\"";
    }
    EXPECT_GE(labels, 4 + 1 + 4) << "the sum, its \"=\" and the answers";
    const Text* sum = match.GetScene().Find("Classroom/Blackboard/Task")->GetComponent<Text>();
    EXPECT_NE(sum->GetText().find(" = "), std::string::npos) << sum->GetText();
}

// The final standings, ties included: every row's place, nickname and score read at least
// 4.5:1 on its gold, silver, bronze or plain plate.
TEST(LookTest, FinalResultsReadAtLeastFourAndAHalfToOne) {
    Frame frame;
    if (!frame.Usable()) {
        GTEST_SKIP() << "no offscreen renderer";
    }
    LookMatch match("ResultScene");
    App::Scope scope(match.Human());
    Hashtable scores;
    const int globals[] = {9, 4, 9, 1};
    for (int seat = 1; seat <= 4; ++seat) {
        scores.Set(Constants::GetPlayerGlobalScoreKey(seat), Value(int32_t{globals[seat - 1]}));
    }
    GameSimulation::ClientOf(match.Human()).CurrentRoom()->SetCustomProperties(scores);
    match.Game().Sim().Run(0.2f);
    match.Human().LoadScene("ResultScene");
    match.Game().Sim().Run(0.3f);
    frame.Draw(match.Human());
    int rows = 0;
    for (const Text* text : match.GetScene().FindObjectsOfType<Text>()) {
        const std::string& name = text->GetGameObject().Name();
        if (name != "Place" && name != "Nickname" && name != "Score" && name != "Label") {
            continue;
        }
        rows += name == "Place" ? 1 : 0;
        const float ratio =
            frame.TextContrast(text->GetComponent<UiRect>()->ScreenBox(), text->GetColor());
        EXPECT_GE(ratio, Contrast::MinimumText) << name << " \"" << text->GetText() << "\"";
    }
    EXPECT_EQ(rows, 4);
}

// The round's leaderboard in both its views: title, places, nicknames, scores and the
// button's caption read at least 4.5:1.
TEST(LookTest, RoundLeaderboardReadsAtLeastFourAndAHalfToOne) {
    Frame frame;
    if (!frame.Usable()) {
        GTEST_SKIP() << "no offscreen renderer";
    }
    LookMatch match("GameScene_CollectStars");
    ASSERT_TRUE(match.StartCountDown());
    App::Scope scope(match.Human());
    GameObject* results = match.GetScene().Find("Canvas/Results");
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(match.Game().Sim().RunUntil([&] { return results->ActiveInHierarchy(); }, 40));
    match.Game().Sim().Run(0.2f);
    for (const char* view : {"round", "match"}) {
        frame.Draw(match.Human());
        int labels = 0;
        for (const Text* text : match.GetScene().FindObjectsOfType<Text>()) {
            if (text->GetText().empty() || !text->GetGameObject().ActiveInHierarchy() ||
                !Below(text->GetTransform(), results->GetTransform())) {
                continue;
            }
            ++labels;
            const float ratio =
                frame.TextContrast(text->GetComponent<UiRect>()->ScreenBox(), text->GetColor());
            EXPECT_GE(ratio, Contrast::MinimumText)
                << view << " view: \"" << text->GetText() << "\"";
        }
        EXPECT_GE(labels, 4 * 3 + 2) << view;
        match.GetScene().FindObjectOfType<Leaderboard>()->NextClicked();
        match.Game().Sim().Run(0.1f);
    }
}

// The main menu as it opens: every caption reads at least 4.5:1 on its panel or button.
TEST(LookTest, MainMenuReadsAtLeastFourAndAHalfToOne) {
    Frame frame;
    if (!frame.Usable()) {
        GTEST_SKIP() << "no offscreen renderer";
    }
    LookMatch match("MainMenuScene");
    App::Scope scope(match.Human());
    frame.Draw(match.Human());
    int labels = 0;
    for (const Text* text : match.GetScene().FindObjectsOfType<Text>()) {
        const auto* rect = text->GetComponent<UiRect>();
        if (text->GetText().empty() || rect == nullptr || !text->Enabled() ||
            !text->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        ++labels;
        EXPECT_GE(frame.TextContrast(rect->ScreenBox(), text->GetColor()), Contrast::MinimumText)
            << text->GetGameObject().Name() << " \"" << text->GetText() << "\"";
    }
    EXPECT_GT(labels, 3);
}

// The screen box of a UI element in the frame's pixels.
UiBox FrameBox(App& app, const GameObject& element) {
    return element.GetComponent<UiRect>()->ScreenBox().Scaled(static_cast<float>(Width) /
                                                              Screen::Of(app).Size().x);
}

// Whether `box` (frame pixels) hides the feet of `hero` or a corner of its name tag.
bool Hides(const UiBox& box, Scene& scene, const GameObject& hero) {
    const UiBox tag = WorldLabelBox(scene, *hero.GetComponentInChildren<Text>());
    for (const Vector2 point :
         {Project(scene, hero.GetTransform().Position().XY()), tag.Min, tag.Min + tag.Size,
          tag.Min + Vector2{tag.Size.x, 0}, tag.Min + Vector2{0, tag.Size.y}}) {
        if (box.Contains(point)) {
            return true;
        }
    }
    return false;
}

// During the countdown, when players look for their heroes, the countdown dial and the score
// list stand clear of every hero and its name tag, in every mini-game.
TEST(LookTest, CountdownDialAndScoreListLeaveEveryHeroAndTagInSight) {
    for (const std::string& scene : AssetDatabase(AssetRoot()).SceneNames()) {
        if (scene.rfind("GameScene_", 0) != 0) {
            continue;
        }
        LookMatch match(scene);
        ASSERT_TRUE(match.StartCountDown()) << scene;
        App::Scope scope(match.Human());
        for (const char* panel : {"Canvas/CountDown", "Canvas/ScoreList"}) {
            const GameObject* shown = match.GetScene().Find(panel);
            ASSERT_TRUE(shown != nullptr && shown->ActiveInHierarchy()) << scene << " " << panel;
            for (int seat = 1; seat <= 4; ++seat) {
                GameObject* hero = HeroOfSeat(match.GetScene(), seat);
                ASSERT_NE(hero, nullptr) << scene << " seat " << seat;
                EXPECT_FALSE(Hides(FrameBox(match.Human(), *shown), match.GetScene(), *hero))
                    << scene << ": " << panel << " covers seat " << seat << "'s hero or tag";
            }
        }
    }
}

// A hero that walks under the score list (the arena's top-left corner) is not hidden: the list
// moves to the top right, rows and all, and comes back when the hero has gone.
TEST(LookTest, ScoreListGivesWayToAHeroUnderIt) {
    LookMatch match("GameScene_Arrows");
    ASSERT_TRUE(match.StartCountDown());
    App::Scope scope(match.Human());
    const GameObject* list = match.GetScene().Find("Canvas/ScoreList");
    ASSERT_NE(list, nullptr);
    EXPECT_LT(FrameBox(match.Human(), *list).Min.x, Width / 2) << "it starts at the top left";
    GameObject* hero = HeroOfSeat(match.GetScene(), 1);
    hero->GetComponent<Rigidbody2D>()->SetPosition({-8.5f, 3.6f});
    match.Game().Sim().Run(0.1f);
    ASSERT_TRUE(Hides({{0, 0}, {Width / 2.0f, 60}}, match.GetScene(), *hero))
        << "the hero's tag stands in the top-left corner";
    EXPECT_GT(FrameBox(match.Human(), *list).Min.x, Width / 2);
    for (const PlayerScoreCell* cell : match.GetScene().FindObjectsOfType<PlayerScoreCell>()) {
        EXPECT_FALSE(
            Hides(FrameBox(match.Human(), cell->GetGameObject()), match.GetScene(), *hero));
    }
    hero->GetComponent<Rigidbody2D>()->SetPosition({0, 0});
    match.Game().Sim().Run(0.1f);
    EXPECT_LT(FrameBox(match.Human(), *list).Min.x, Width / 2) << "back home once it is free";
}

// The room kept clear round a hero follows what is drawn of it: a plane grown three times its
// size keeps its body, its wing tips and the tag room above its body inside its box.
TEST(LookTest, HeroBoxesFollowTheDrawnBodyAtItsScale) {
    LookMatch match("GameScene_Airplanes");
    App::Scope scope(match.Human());
    ASSERT_TRUE(
        match.Game().Sim().RunUntil([&] { return HeroOfSeat(match.GetScene(), 1) != nullptr; }, 5));
    GameObject* hero = HeroOfSeat(match.GetScene(), 1);
    constexpr float Scale = 3.0f;
    hero->GetTransform().SetLocalScale({Scale, Scale, 1});
    const Vector2 feet = hero->GetTransform().Position().XY();
    const Camera* camera = Camera::MainIn(match.GetScene());
    const float wing = 1.5f * 0.5f * Scale - 0.05f;
    const float top = 1.0f * Scale;
    const std::vector<UiBox> boxes = HeroesInSight::Boxes(match.GetScene());
    for (const Vector2 offset :
         {Vector2{-wing, 0.42f * Scale}, Vector2{wing, 0.42f * Scale}, Vector2{-0.38f * Scale, top},
          Vector2{0.38f * Scale, top}, Vector2{0.0f, top + 1.2f}}) {
        const Vector2 at = camera->WorldToScreen({feet.x + offset.x, feet.y + offset.y, 0});
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                                [&](const UiBox& box) { return box.Contains(at); }))
            << "(" << offset.x << ", " << offset.y << ") from the feet lies outside";
    }
}

// Builds one scene or template into a fresh app without waking anything, as the asset check
// does, and hands over its scene.
template <typename Visit>
void WithLoaded(bool scene, const std::string& name, Visit visit) {
    App app(App::Options{"look", 1});
    App::Scope scope(app);
    SceneLoader& loader = SceneLoader::Install(app, AssetRoot());
    app.GetScene().BeginLoading("look");
    if (scene) {
        loader.LoadScene(name, app.GetScene());
    } else {
        loader.LoadTemplate(name, app.GetScene());
    }
    visit(app, app.GetScene());
}

// No scene or template draws a plain box where it means a thing: every named sprite has art,
// no template is built of plain boxes, and every pickup and hazard of the scenes is drawn as
// art or a flat round shape.
TEST(LookTest, NoSceneOrTemplateDrawsThePlainBoxFallback) {
    const std::vector<std::string> meaningful = {"Bomb", "Bonus", "GateBonus", "BotAvoidPoint",
                                                 "Obstacle"};
    AssetDatabase assets(AssetRoot());
    Frame frame;
    for (bool scene : {true, false}) {
        for (const std::string& name : scene ? assets.SceneNames() : assets.TemplateNames()) {
            WithLoaded(scene, name, [&](App& app, Scene& loaded) {
                for (const SpriteRenderer* sprite : loaded.FindObjectsOfType<SpriteRenderer>()) {
                    const GameObject& object = sprite->GetGameObject();
                    const std::string where = name + ": \"" + object.Name() + "\"";
                    if (sprite->Shape() == SpriteShape::Sprite) {
                        EXPECT_TRUE(SpriteArt::Has(sprite->SpriteName()))
                            << where << " names sprite \"" << sprite->SpriteName()
                            << "\", which has no art";
                    }
                    if (sprite->Shape() != SpriteShape::Box) {
                        continue;
                    }
                    EXPECT_TRUE(scene) << where << ": a template drawn as a plain box";
                    for (const std::string& tag : meaningful) {
                        EXPECT_FALSE(object.CompareTag(tag))
                            << where << ": a \"" << tag << "\" drawn as a plain box";
                    }
                }
                if (!scene && frame.Usable()) {
                    // A template as drawn at the origin.
                    GameObject& camera = loaded.CreateObject("Main Camera");
                    camera.SetTag("MainCamera");
                    camera.GetTransform().SetPosition({0, 0, -10});
                    camera.AddComponent<Camera>();
                    frame.Draw(app);
                    EXPECT_TRUE(frame.Renderer().PlainBoxes().empty()) << name;
                }
            });
        }
    }
}

}  // namespace
