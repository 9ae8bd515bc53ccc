#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/fourfold/Autopilot.h"
#include "app/fourfold/GameSimulation.h"
#include "heroes/CharacterMoveController.h"
#include "lobby/SoundController.h"
#include "match/Constants.h"
#include "match/GameHintPanelController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "match/OnlinePlayerIdentificator.h"
#include "minigames/GameController_MathClass.h"
#include "minigames/InterfaceController_MathClass.h"
#include "minigames/InterfaceController_Quiz.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/App.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestRoster.h"

namespace {

// A task's data reads left, sign, right, result, with one of the four replaced by a question mark.
// The 4000 draws are meant to reach each sign and each place of the unknown, which the two sets
// confirm at the end.
TEST(MathTaskTest, GeneratedTasksKeepTheirRangesAndHaveOneUnknown) {
    GameSimulation game;
    App::Scope scope(game.AddClient("master"));
    std::set<std::string> signs;
    std::set<int> unknowns;
    for (int i = 0; i < 4000; ++i) {
        const MathTask task = GameController_MathClass::GenerateMathTask();
        ASSERT_EQ(task.data.size(), 4u);
        ASSERT_EQ(std::count(task.data.begin(), task.data.end(), "?"), 1);
        const int pos = static_cast<int>(std::find(task.data.begin(), task.data.end(), "?") -
                                         task.data.begin());
        unknowns.insert(pos);
        ASSERT_GE(task.correct_answer, 1);
        ASSERT_LE(task.correct_answer, 4);
        if (pos == 1) {
            // The sign is unknown: the buttons are the four signs and the right one is its value.
            EXPECT_EQ(task.answers, (std::array<std::string, 4>{"+", "-", "*", "/"}));
            // The checks below pick their ranges by the sign, which is hidden in this kind of
            // task.
            continue;
        }
        const std::string& sign = task.data[1];
        signs.insert(sign);
        // Puts the right answer back in place of the question mark, so the equation can be checked
        // whole. For data ?, +, 5, 12 with the right answer 7 this gives 7, 0, 5, 12. Slot 1 holds
        // the sign and gets 0, because std::stoi would throw on it.
        std::vector<int> n(4);
        for (int k = 0; k < 4; ++k) {
            n[static_cast<size_t>(k)] =
                k == pos ? std::stoi(task.answers[static_cast<size_t>(task.correct_answer - 1)])
                         : (k == 1 ? 0 : std::stoi(task.data[static_cast<size_t>(k)]));
        }
        const int left = n[0], right = n[2], result = n[3];
        SCOPED_TRACE(testing::Message() << left << sign << right << "=" << result);
        if (sign == "+") {
            EXPECT_TRUE(left >= 1 && left < 30 && right >= 1 && right < 30);
            EXPECT_EQ(result, left + right);
        } else if (sign == "-") {
            // There is no upper limit for right here; it follows from the result being at least 3.
            // With left at 10, right can be 7 at most.
            EXPECT_TRUE(left >= 10 && left < 60 && right >= 1);
            EXPECT_EQ(result, left - right);
            EXPECT_GE(result, 3);
        } else if (sign == "*") {
            EXPECT_EQ(result, left * right);
            EXPECT_LE(result, 45);
            // One factor is from 2 to 5 and the other from 6 to 9, in either order, so the largest
            // product is 5 * 9 = 45.
            EXPECT_TRUE((left >= 2 && left <= 5 && right >= 6 && right <= 9) ||
                        (left >= 6 && left <= 9 && right >= 2 && right <= 5));
        } else {
            ASSERT_EQ(sign, "/");
            // Checked as a product, because left / right would drop a remainder and let an uneven
            // division pass.
            EXPECT_EQ(left, result * right);
            EXPECT_LE(left, 45);
            EXPECT_TRUE(result >= 2 && result <= 9);
        }
        for (const std::string& answer : task.answers) {
            // No button may show less than 1. The upper limit of 100 applies where the result is
            // the unknown, and there it binds the wrong answers, not the right one.
            EXPECT_TRUE(std::stoi(answer) >= 1 &&
                        (std::stoi(answer) <= 100 || pos != 3 ||
                         answer == task.answers[static_cast<size_t>(task.correct_answer - 1)]));
        }
    }
    EXPECT_EQ(signs, (std::set<std::string>{"+", "-", "*", "/"}));
    EXPECT_EQ(unknowns, (std::set<int>{0, 1, 2, 3}));
}

TEST(MathTaskTest, SignTextsAndTimerLabel) {
    EXPECT_EQ(GameController_MathClass::MathSignToString(MathSign::X), "?");
    EXPECT_EQ(GameController_MathClass::MathSignToString(MathSign::Divide), "/");
    // A value outside the enum gives an empty text.
    EXPECT_EQ(GameController_MathClass::MathSignToString(static_cast<MathSign>(9)), "");
    struct Case {
        float Time;
        const char* Label;
    };
    // Time is rounded up to whole seconds, so 4.2 shows as 0:05 and 0:00 appears when no time is
    // left. Below zero the label stays at 0:00, and 65 seconds carry over into a minute.
    for (const Case& c : {Case{4.2f, "0:05"}, Case{5.0f, "0:05"}, Case{0.0f, "0:00"},
                          Case{-0.3f, "0:00"}, Case{65.0f, "1:05"}}) {
        EXPECT_EQ(InterfaceController_Quiz::TimerText(c.Time), c.Label) << c.Time;
    }
}

// Two humans on their own clients (seat 1 is the master) and two bots in the math class,
// played over the loopback room service.
class MathClassSimulation : public ::testing::Test {
protected:
    void SetUp() override {
        for (int seat = 1; seat <= 2; ++seat) {
            _humans.push_back(&_game.AddClient("human" + std::to_string(seat)));
        }
        ASSERT_TRUE(_game.GatherInRoom(_humans, "1234"));
        for (int seat = 1; seat <= 2; ++seat) {
            App::Scope scope(*_humans[seat - 1]);
            OnlinePlayer::Register();
            GameObject& sound = _humans[seat - 1]->GetScene().CreateObject("SoundController");
            sound.AddComponent<AudioSource>();
            SetFields(sound.AddComponent<SoundController>(), {{"_score", {{"Name", "score"}}}});
        }
        AssignTestSeats(_humans);
        App::Scope scope(Master());
        GameController::ResetAllPlayersValuesPerWholeGame();
        GameSimulation::ClientOf(Master()).CurrentRoom()->SetCustomProperties(
            {{Constants::PlayersList, TestRoster(2, [](int seat, bool isBot) {
                  return (isBot ? "bot " : "human ") + std::to_string(seat);
              })}});
        _game.Sim().Run(0.2f);
        GameSimulation::ClientOf(Master()).LoadLevel("GameScene_MathClass");
        _game.Sim().Run(0.3f);
        for (App* app : _humans) {
            ASSERT_EQ(app->GetScene().Name(), "GameScene_MathClass");
            App::Scope s(*app);
            auto* hint = app->GetScene().FindObjectOfType<GameHintPanelController>();
            ASSERT_NE(hint, nullptr);
            hint->GetGameObject().GetComponentInChildren<Button>()->Press();
        }
        ASSERT_TRUE(_game.Sim().RunUntil(
            [&] {
                return std::all_of(_humans.begin(), _humans.end(),
                                   [](App* app) { return Quiz(*app)->IsGameActive(); });
            },
            5));
    }

    static GameController_MathClass* Quiz(App& app) {
        return app.GetScene().FindObjectOfType<GameController_MathClass>();
    }
    App& Master() { return *_humans.front(); }
    App& Second() { return *_humans[1]; }
    // The right answer of the task in play: only the master knows it until the check.
    int RightAnswer() { return Quiz(Master())->CurrentTask()->correct_answer; }
    // Clicks answer button `variant` on `app`'s board through the UI.
    static bool Press(App& app, int variant) {
        App::Scope scope(app);
        return Autopilot::ClickButtonCalling(app.GetScene(), "AnswerClicked",
                                             GameSimulation::InputOf(app), variant);
    }
    // Runs until `app` holds a task numbered above `after`; its number, or 0.
    int NextTask(App& app, int after, float seconds = 10.0f) {
        const bool got = _game.Sim().RunUntil(
            [&] { return Quiz(app)->CurrentTask() && Quiz(app)->TaskNumber() > after; }, seconds);
        return got ? Quiz(app)->TaskNumber() : 0;
    }
    // How many times `app` played the score sound.
    static int ScoreSounds(App& app) {
        const auto& plays =
            dynamic_cast<SilentAudioBackend&>(AudioSystem::Of(app).Backend()).Plays();
        return static_cast<int>(std::count_if(plays.begin(), plays.end(), [](const auto& played) {
            return played.Voice.Clip == "score";
        }));
    }
    static bool InPlay(App& app, int seat) {
        return Autopilot::HeroOfSeat(app.GetScene(), seat) != nullptr;
    }
    // Sends "PlayerAnswer" from `app` as its board would, with the given fields.
    static void SendAnswer(App& app, int seat, int answer, int task) {
        App::Scope scope(app);
        Quiz(app)->GetComponent<NetworkIdentity>()->RPC(
            "PlayerAnswer", RpcTarget::MasterClient, int32_t{seat}, int32_t{answer}, int32_t{task});
    }
    static int AnswerOf(App& master, int seat) {
        for (const auto& [s, code] : Quiz(master)->PlayerAnswers()) {
            if (s == seat) {
                return code;
            }
        }
        return -100;
    }

    GameSimulation _game;
    std::vector<App*> _humans;
};

TEST_F(MathClassSimulation, WrongHumanIsOutAndTheRoundEndsAlikeOnEveryClient) {
    // Seat 1 always presses the right button, seat 2 a wrong one on its first task.
    int masterTask = 0;
    std::set<int> secondTasks;
    bool ended = false;
    for (int round = 0; round < 80 && !ended; ++round) {
        const int task = NextTask(Master(), masterTask, 10.0f);
        if (task == 0) {
            ended = !Quiz(Master())->IsGameActive();
            break;
        }
        masterTask = task;
        _game.Sim().Run(0.3f);
        if (Quiz(Second())->TaskNumber() == task) {
            secondTasks.insert(task);
            const int right = RightAnswer();
            EXPECT_TRUE(Press(Second(), right % 4 + 1));
        }
        if (InPlay(Master(), 1)) {
            EXPECT_TRUE(Press(Master(), RightAnswer()));
        }
        _game.Sim().RunUntil(
            [&] { return !Quiz(Master())->CurrentTask() || !Quiz(Master())->IsGameActive(); },
            10.0f);
        ended = !Quiz(Master())->IsGameActive();
    }
    ASSERT_TRUE(_game.Sim().RunUntil(
        [&] {
            return std::none_of(_humans.begin(), _humans.end(),
                                [](App* app) { return Quiz(*app)->IsGameActive(); });
        },
        120.0f));
    _game.Sim().Run(1.5f);
    // Seat 2 got only its first task and went out with it; seat 1 stayed in to the end.
    EXPECT_EQ(secondTasks, (std::set<int>{1}));
    for (App* app : _humans) {
        App::Scope scope(*app);
        EXPECT_FALSE(InPlay(*app, 2));
        EXPECT_TRUE(InPlay(*app, 1));
        EXPECT_EQ(GameServerSystem::GetPlayerLocalScore(2), 0);
        EXPECT_GE(GameServerSystem::GetPlayerLocalScore(1), 1);
    }
    EXPECT_EQ(Quiz(Master())->CharactersDisabledCount(), 3);
    std::map<int, int> masterScores;
    {
        App::Scope scope(Master());
        for (int seat = 1; seat <= 4; ++seat) {
            masterScores[seat] = GameServerSystem::GetPlayerLocalScore(seat);
        }
    }
    App::Scope scope(Second());
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_EQ(GameServerSystem::GetPlayerLocalScore(seat), masterScores[seat]) << seat;
    }
}

TEST_F(MathClassSimulation, ForeignRepeatedAndLateAnswersChangeNothing) {
    const int task = NextTask(Second(), 0);
    ASSERT_EQ(task, 1);
    _game.Sim().Run(0.2f);
    const int right = RightAnswer();
    const int wrong = right % 4 + 1;
    // Seat 2's client answers for seat 1: refused.
    SendAnswer(Second(), 1, right, task);
    // Seat 2 answers for another task: not counted.
    SendAnswer(Second(), 2, right, task + 1);
    _game.Sim().Run(0.3f);
    EXPECT_EQ(AnswerOf(Master(), 1), 0);
    EXPECT_EQ(AnswerOf(Master(), 2), 0);
    // Its own first answer counts; a second one for the same task does not.
    SendAnswer(Second(), 2, right, task);
    _game.Sim().Run(0.3f);
    SendAnswer(Second(), 2, wrong, task);
    _game.Sim().Run(0.3f);
    EXPECT_EQ(AnswerOf(Master(), 2), right);
    ASSERT_TRUE(Press(Master(), RightAnswer()));
    // After the check, a late answer to the checked task neither checks again nor counts for
    // the next one. Both humans stay in, so the round goes on.
    App::Scope scope(Master());
    ASSERT_TRUE(
        _game.Sim().RunUntil([&] { return GameServerSystem::GetPlayerLocalScore(1) == 1; }, 3.0f));
    SendAnswer(Master(), 1, RightAnswer(), task);
    SendAnswer(Second(), 2, right, task);
    _game.Sim().Run(1.5f);
    EXPECT_EQ(GameServerSystem::GetPlayerLocalScore(1), 1);
    EXPECT_EQ(GameServerSystem::GetPlayerLocalScore(2), 1);
    EXPECT_TRUE(InPlay(Master(), 2));
    const int next = NextTask(Master(), task);
    ASSERT_EQ(next, task + 1);
    SendAnswer(Master(), 1, RightAnswer(), task);
    _game.Sim().Run(0.1f);
    EXPECT_EQ(AnswerOf(Master(), 1), 0);
}

// The task reaches a client that is not the master without its right answer: a modified
// client cannot read it off the call.
TEST_F(MathClassSimulation, TaskCallCarriesNoRightAnswer) {
    ASSERT_EQ(NextTask(Second(), 0), 1);
    _game.Sim().Run(0.3f);
    EXPECT_EQ(Quiz(Second())->CurrentTask()->correct_answer, 0);
    const int right = RightAnswer();
    EXPECT_TRUE(right >= 1 && right <= 4) << right;
}

TEST_F(MathClassSimulation, OnlyTheRightButtonCountsEvenWhenAnotherShowsTheSameNumber) {
    ASSERT_EQ(NextTask(Second(), 0), 1);
    _game.Sim().Run(0.3f);
    App::Scope scope(Second());
    const QuizTask task = *Quiz(Second())->CurrentTask();
    const int right = RightAnswer();
    const int other = right % 4 + 1;
    // Show the right value on another button too, as a drawn task may; press that one.
    std::vector<Text*> labels;
    for (Button* button : Second().GetScene().FindObjectsOfType<Button>()) {
        for (const UiCall& call : button->OnClick().Calls()) {
            if (call.Operation == "AnswerClicked" && call.IntValue == other) {
                button->GetGameObject().GetComponentInChildren<Text>()->SetText(
                    task.answers[static_cast<size_t>(right - 1)]);
            }
        }
    }
    ASSERT_TRUE(Press(Second(), other));
    ASSERT_TRUE(Press(Master(), RightAnswer()));
    ASSERT_TRUE(_game.Sim().RunUntil([&] { return !InPlay(Second(), 2); }, 3.0f));
    EXPECT_EQ(GameServerSystem::GetPlayerLocalScore(2), 0);
    EXPECT_TRUE(InPlay(Second(), 1));
}

struct AnswerTiming {
    const char* Name;
    float WhenLeft;  // seconds left on the task clock when both press (a big value: at once)
};

void PrintTo(const AnswerTiming& timing, std::ostream* out) {
    *out << timing.Name;
}

class MathClassBoundTest : public MathClassSimulation,
                           public ::testing::WithParamInterface<AnswerTiming> {};

// However the two humans answer, as long as they answer right the round ends within a minute
// of play, after its last task, with both still in and scored alike.
TEST_P(MathClassBoundTest, HumansWhoAlwaysAnswerRightStillEndTheRoundWithinAMinute) {
    const double start = _game.Sim().Now();
    std::set<std::pair<int, App*>> answered;
    const bool ended = _game.Sim().RunUntil(
        [&] {
            for (App* app : _humans) {
                GameController_MathClass* quiz = Quiz(*app);
                if (quiz->CurrentTask() && quiz->TaskTimer() > 0.0f &&
                    quiz->TaskTimer() <= GetParam().WhenLeft &&
                    answered.insert({quiz->TaskNumber(), app}).second) {
                    Press(*app, RightAnswer());
                }
            }
            return !Quiz(Master())->IsGameActive();
        },
        90.0f);
    ASSERT_TRUE(ended) << "the round went on for 90 s";
    EXPECT_LE(_game.Sim().Now() - start, 60.0);
    _game.Sim().Run(1.0f);
    App::Scope scope(Master());
    EXPECT_TRUE(InPlay(Master(), 1));
    EXPECT_TRUE(InPlay(Master(), 2));
    EXPECT_EQ(GameServerSystem::GetPlayerLocalScore(1), GameController_MathClass::LastTask);
    EXPECT_EQ(GameServerSystem::GetPlayerLocalScore(2), GameController_MathClass::LastTask);
}

INSTANTIATE_TEST_SUITE_P(Answers, MathClassBoundTest,
                         ::testing::Values(AnswerTiming{"AtOnce", 100.0f},
                                           AnswerTiming{"AtTheLastMoment", 0.15f}),
                         [](const auto& param) { return std::string(param.param.Name); });

// The score sound plays on the client whose own answer earned a thumbs-up, and nowhere else.
TEST_F(MathClassSimulation, OwnRightAnswerPlaysTheScoreSound) {
    ASSERT_EQ(NextTask(Second(), 0), 1);
    _game.Sim().Run(0.3f);
    ASSERT_TRUE(Press(Master(), RightAnswer()));
    ASSERT_TRUE(Press(Second(), RightAnswer() % 4 + 1));
    ASSERT_TRUE(_game.Sim().RunUntil([&] { return !InPlay(Second(), 2); }, 3.0f));
    _game.Sim().Run(0.5f);
    EXPECT_EQ(ScoreSounds(Master()), 1);
    EXPECT_EQ(ScoreSounds(Second()), 0);
}

}  // namespace

namespace {

// The text of the label at `path` in `app`'s scene.
std::string LabelAt(App& app, const std::string& path) {
    GameObject* object = app.GetScene().Find(path);
    const Text* text = object != nullptr ? object->GetComponent<Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<no label at " + path + ">";
}

}  // namespace

// Every client shows the sum with its "=" on the player's board and on the classroom's
// blackboard, and the blackboard keeps it after the player has answered.
TEST_F(MathClassSimulation, BoardAndBlackboardShowTheWholeSum) {
    ASSERT_GT(NextTask(Second(), 0), 0);
    _game.Sim().Run(0.3f);
    for (App* app : _humans) {
        const QuizTask& task = *Quiz(*app)->CurrentTask();
        const std::string line = InterfaceController_MathClass::TaskLine(task);
        EXPECT_EQ(line,
                  task.data[0] + " " + task.data[1] + " " + task.data[2] + " = " + task.data[3]);
        EXPECT_EQ(LabelAt(*app, "QuizBoard/Board/Equals"), "=");
        EXPECT_EQ(LabelAt(*app, "Classroom/Blackboard/Task"), line);
    }
    const std::string line = LabelAt(Second(), "Classroom/Blackboard/Task");
    EXPECT_TRUE(Press(Second(), RightAnswer()));
    _game.Sim().Run(0.1f);
    EXPECT_EQ(LabelAt(Second(), "Classroom/Blackboard/Task"), line);
}

TEST(MathTaskTest, TaskLineJoinsThePartsWithAnEqualsSign) {
    QuizTask task;
    task.data = {"11", "+", "?", "20"};
    EXPECT_EQ(InterfaceController_MathClass::TaskLine(task), "11 + ? = 20");
    task.data = {"11", "+"};
    EXPECT_EQ(InterfaceController_MathClass::TaskLine(task), "");
}
