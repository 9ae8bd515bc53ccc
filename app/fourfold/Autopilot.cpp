#include "app/fourfold/Autopilot.h"

#include <memory>

#include "app/fourfold/GameSimulation.h"
#include "heroes/BotController.h"
#include "heroes/CharacterMoveController.h"
#include "heroes/PlatformerPlayerController.h"
#include "heroes/PlayersSpawner.h"
#include "heroes/StickBody.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/GameServerSystem.h"
#include "match/Leaderboard.h"
#include "match/OnlinePlayerIdentificator.h"
#include "minigames/QuizGameController.h"
#include "platform/engine/App.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/client/Network.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCall.h"
#include "platform/ui/UiRect.h"

namespace {

// How often the autopilot presses the right answer of a quiz.
constexpr float QuizRightChance = 2.0f / 3.0f;

}  // namespace

// The autopilot's generator starts from a copy of the app's, so that the game's own draws stay
// as they would be without it.
Autopilot::Autopilot(App& app) : _app(&app), _random(Random(app.GetRandom()).NextBits()) {
    app.AddSceneLoadedListener([loads = std::weak_ptr<uint64_t>(_loads)](const std::string&, bool) {
        if (std::shared_ptr<uint64_t> count = loads.lock()) {
            ++*count;
        }
    });
}

GameObject* Autopilot::HeroOfSeat(const Scene& scene, int seat) {
    for (GameObject* hero : scene.FindGameObjectsWithTag("Player")) {
        auto* id = hero->GetComponent<OnlinePlayerIdentificator>();
        if (id != nullptr && id->ID() == seat) {
            return hero;
        }
    }
    return nullptr;
}

bool Autopilot::ClickButtonCalling(const Scene& scene, std::string_view operation,
                                   ScriptedInput& input, std::optional<int> intValue) {
    for (Button* button : scene.FindObjectsOfType<Button>()) {
        if (!button->Operable()) {
            continue;
        }
        for (const UiCall& call : button->OnClick().Calls()) {
            const auto* rect = button->GetComponent<UiRect>();
            const bool argumentFits =
                !intValue || (call.Argument == UiArgument::Int && call.IntValue == *intValue);
            if (call.Operation == operation && argumentFits && rect != nullptr) {
                const UiBox box = rect->ScreenBox();
                input.Click(box.Min + box.Size * 0.5f);
                return true;
            }
        }
    }
    return false;
}

void Autopilot::AnswerQuiz(Scene& scene, ScriptedInput& input) {
    const auto* quiz = scene.FindObjectOfType<QuizGameController>();
    if (quiz == nullptr || !quiz->CurrentTask()) {
        return;
    }
    if (quiz->TaskNumber() != _quizTask) {
        // Right about two times in three where the right answer is known (on the master);
        // otherwise one of the other three buttons. A client that is not the master is not
        // told the right answer before the check, and presses any of the four.
        const int right = quiz->CurrentTask()->correct_answer;
        if (right == 0) {
            _quizChoice = _random.NextInt(1, 5);
        } else {
            _quizChoice = right;
            if (_random.NextValue() > QuizRightChance) {
                _quizChoice = 1 + (right - 1 + _random.NextInt(1, 4)) % 4;
            }
        }
        _quizTask = quiz->TaskNumber();
        _quizSeenAt = _sceneSeconds;
        _quizAnswered = false;
    }
    if (!_quizAnswered && _sceneSeconds >= _quizSeenAt + ReactionSeconds) {
        _quizAnswered = ClickButtonCalling(scene, "AnswerClicked", input, _quizChoice);
    }
}

void Autopilot::OnSceneLoaded() {
    _seenLoads = *_loads;
    _sceneSeconds = 0.0;
    _hintPressed = false;
    _quizTask = 0;
    _quizAnswered = false;
    _leaderboardSeenAt = -1.0;
    _leaderboardPresses = 0;
    if (_driving) {
        // The last round's stick is let go before the next one.
        ScriptedInput& input = GameSimulation::InputOf(*_app);
        input.SetAxis(PlatformerPlayerController::HorizontalAxis, 0.0f);
        input.SetAxis(PlatformerPlayerController::VerticalAxis, 0.0f);
        _driving = false;
    }
}

void Autopilot::Drive(Scene& scene, ScriptedInput& input) {
    auto* driver = scene.FindObjectOfType<PlatformerPlayerController>();
    const auto* spawner = scene.FindObjectOfType<PlayersSpawner>();
    CharacterMoveController* hero = driver != nullptr ? driver->MoveController.Get() : nullptr;
    if (spawner == nullptr || hero == nullptr || hero->GetComponent<BotController>() != nullptr) {
        return;
    }
    NetworkPlayer* local = Network::LocalPlayer();
    const int seat = local != nullptr ? GameServerSystem::GetID(*local) : 0;
    auto& pilot = hero->GetGameObject().AddComponent<BotController>();
    pilot.DriveThrough(std::make_unique<StickBody>(input, *driver), *spawner,
                       GameServerSystem::GetTeam(seat), BotLevel::Normal, _random.NextBits());
    pilot.StartGame();
    _driving = true;
}

void Autopilot::Tick(float dt) {
    App::Scope scope(*_app);
    if (_app->IsPaused()) {
        return;  // a paused match takes no input and passes no time
    }
    if (_seenLoads != *_loads) {
        OnSceneLoaded();
    }
    _sceneSeconds += dt;
    Scene& scene = _app->GetScene();
    ScriptedInput& input = GameSimulation::InputOf(*_app);

    if (!_hintPressed && _sceneSeconds >= ReactionSeconds &&
        scene.FindObjectOfType<GameHintPanelController>() != nullptr) {
        _hintPressed = ClickButtonCalling(scene, "ReadyClicked", input);
    }

    // Once driven, the hero plays on as the bots do until the scene ends.
    auto* controller = scene.FindObjectOfType<GameController>();
    if (controller != nullptr && controller->IsGameActive()) {
        Drive(scene, input);
        AnswerQuiz(scene, input);
    }

    auto* leaderboard = scene.FindObjectOfType<Leaderboard>();
    if (leaderboard == nullptr || leaderboard->Type() != LeaderboardType::InGame) {
        return;
    }
    if (_leaderboardSeenAt < 0.0) {
        _leaderboardSeenAt = _sceneSeconds;
    }
    const double due = _leaderboardSeenAt + ReactionSeconds * (_leaderboardPresses + 1);
    if (_leaderboardPresses < 2 && _sceneSeconds >= due &&
        ClickButtonCalling(scene, "NextClicked", input)) {
        ++_leaderboardPresses;
    }
}
