/*
 * Checks that misuse of the engine is caught with a message that names the mistake. Each table
 * entry holds a misuse and a pattern; a death test runs the misuse in a child process, which must
 * stop with a matching message, so one entry cannot disturb the next. The last test turns on
 * release behaviour instead, where such mistakes are logged and execution goes on. Stage gives a
 * misuse a current app with one object; entries without it run outside any app's frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/App.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Operations.h"
#include "platform/input/Input.h"
#include "platform/net/client/Network.h"
#include "platform/net/service/EnetServerTransport.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReleaseContracts.h"

namespace {

// Binds Tick and nothing else, so the cases that invoke Tock ask for an unbound name.
struct Ticker : Component {
    void Tick() {}
    void Bind(Operations& ops) override { ops.Call("Tick", &Ticker::Tick); }
};

struct TwiceBound : Component {
    void Tick() {}
    void Bind(Operations& ops) override {
        ops.Call("Tick", &TwiceBound::Tick);
        ops.Call("Tick", &TwiceBound::Tick);
    }
};

// An app with one object, in whose frame a misuse runs.
struct Stage {
    // The order of the members matters: the scope needs the app, and the object is created while
    // the scope is open. Destruction runs backwards, so the scope closes before the app goes.
    App app{App::Options{"contract", 1}};
    App::Scope scope{app};
    GameObject& object = app.GetScene().CreateObject("Thing");
};

struct ContractCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    std::function<void()> Misuse;
    const char* Message;  // a regular expression the stop message must match
};

class ContractTest : public ::testing::TestWithParam<ContractCase> {};

TEST_P(ContractTest, MisuseStopsWithAMessageThatSaysHow) {
    // In this style the child process runs the test binary again up to the death test instead of
    // only forking, which matters when the parent has other threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ContractCase& c = GetParam();
    // The child must end with a nonzero exit code or by a signal, and its error output must
    // contain a match for the pattern; text around the match is ignored.
    EXPECT_DEATH(c.Misuse(), c.Message);
}

// The patterns are regular expressions, so literal brackets in a message need escaping.
INSTANTIATE_TEST_SUITE_P(
    Misuses, ContractTest,
    ::testing::Values(
        ContractCase{"EngineServiceOutsideAnyFrame", [] { App::Require(); },
                     "Broken contract: An engine service was used outside any app's frame"},
        ContractCase{"OperationBoundTwice",
                     [] {
                         Stage stage;
                         Operations::Of(stage.object.AddComponent<TwiceBound>());
                     },
                     "\\[contract\\] Broken contract: Operation \"Tick\" is bound twice"},
        ContractCase{"InvokeOfAnUnboundOperation",
                     [] {
                         Stage stage;
                         stage.object.AddComponent<Ticker>().Invoke("Tock", 1.0f);
                     },
                     "Broken contract: Invoke: no operation \"Tock\" is bound"},
        ContractCase{"InvokeRepeatingOfAnUnboundOperation",
                     [] {
                         Stage stage;
                         stage.object.AddComponent<Ticker>().InvokeRepeating("Tock", 0, 1);
                     },
                     "Broken contract: InvokeRepeating: no operation \"Tock\" is bound"},
        ContractCase{"ComponentAddedAfterDestroy",
                     [] {
                         Stage stage;
                         // Destroy takes effect at the end of the frame, so the reference is still
                         // valid for the call that must be refused.
                         stage.object.Destroy();
                         stage.object.AddComponent<Ticker>();
                     },
                     "Broken contract: AddComponent on \"Thing\" after Destroy"},
        ContractCase{"TypeNameRegisteredForTwoClasses",
                     [] {
                         ComponentRegistry registry;
                         registry.Register<Ticker>("Ticker");
                         registry.Register<TwiceBound>("Ticker");
                     },
                     "Broken contract: Component type name \"Ticker\" is registered twice"},
        ContractCase{"NetworkWithoutItsClient",
                     [] {
                         Stage stage;
                         Network::IsConnected();
                     },
                     "Broken contract: Network used in app \"contract\", which has no network "
                     "client"},
        ContractCase{"InputOutsideAnyFrame", [] { Input::GetAxis("Horizontal"); },
                     "Broken contract: Input was read outside an app's frame"},
        ContractCase{"PhysicsInstalledTwice",
                     [] {
                         Stage stage;
                         // The first Install is correct use; only the second one breaks the rule.
                         Physics2D::Install(stage.app);
                         Physics2D::Install(stage.app);
                     },
                     "Broken contract: Physics2D::Install: app \"contract\" already has a physics "
                     "world"},
        ContractCase{"RaycastWithoutPhysics",
                     [] {
                         Stage stage;
                         Physics2D::Raycast({0, 0}, {1, 0}, 1.0f);
                     },
                     "Broken contract: Physics2D::Raycast: this app has no physics world"},
        ContractCase{"RayHitsAnyWithoutPhysics",
                     [] {
                         Stage stage;
                         Physics2D::RayHitsAny({0, 0}, {1, 0}, 1.0f);
                     },
                     "Broken contract: Physics2D::RayHitsAny: this app has no physics world"},
        ContractCase{"BodyWithoutPhysics",
                     [] {
                         Stage stage;
                         stage.object.AddComponent<Rigidbody2D>();
                         stage.app.Step(0.02f);
                     },
                     "Broken contract: Rigidbody2D on \"Thing\": app \"contract\" has no physics "
                     "world"},
        ContractCase{"ColliderCastWithoutAHitBuffer",
                     [] {
                         Stage stage;
                         // A world, a collider and a stepped frame are all in place, so the null
                         // buffer is the only mistake left to report.
                         Physics2D::Install(stage.app);
                         auto& box = stage.object.AddComponent<BoxCollider2D>();
                         stage.app.Step(0.02f);
                         box.Cast({1, 0}, 1.0f, nullptr, 4);
                     },
                     "Broken contract: Collider2D::Cast on \"Thing\": no hit buffer given"},
        ContractCase{"ServerStartedTwice",
                     [] {
                         EnetServerOptions options;
                         // The loopback address and port 0, which lets the system pick a free
                         // port, keep the first Start from failing on a port in use.
                         options.BindAddress = "127.0.0.1";
                         options.Port = 0;
                         EnetServerTransport server(options);
                         server.Start();
                         server.Start();
                     },
                     "Broken contract: EnetServerTransport::Start called twice"}),
    [](const auto& param) { return std::string(param.param.Name); });

// In a release build the same misuse logs one error and the caller's safe fallback holds.
TEST(ContractReleaseTest, ABrokenContractLogsAndGoesOn) {
    // Has to come before the first misuse, which would otherwise end the whole test process.
    ReleaseContracts release;
    LogCapture log;
    Stage stage;
    Operations::Of(stage.object.AddComponent<TwiceBound>());
    stage.object.Destroy();
    Ticker& late = stage.object.AddComponent<Ticker>();
    // Even after Destroy the caller gets a real component on the object it asked, so code that
    // uses the returned reference can go on.
    EXPECT_EQ(&late.GetGameObject(), &stage.object);
    EXPECT_THAT(log.Errors(), ErrorsAre({"[contract] Broken contract: Operation \"Tick\" is bound",
                                         "Broken contract: AddComponent on \"Thing\" after"}));
}

}  // namespace
