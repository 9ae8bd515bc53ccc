/*
 * Turns a bare app into a playable client by installing its services in a fixed sequence inside
 * the app's scope. Preferences, scene loading, physics, camera, input and UI events are installed
 * for every client. The network client and the match and room services that go with it are added
 * only when a transport is given.
 */
#include "app/fourfold/ClientSetup.h"

#include "app/fourfold/Components.h"
#include "match/MatchPause.h"
#include "match/SeatKeys.h"
#include "platform/device/MemoryPreferences.h"
#include "platform/device/Preferences.h"
#include "platform/engine/App.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/RoomServers.h"
#include "platform/net/service/EnetClientTransport.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/render/CameraView.h"
#include "platform/ui/UiEvents.h"

namespace {

// How long a connect to a fourfold-server may go unanswered before the menu says so.
constexpr uint32_t ConnectTimeoutMs = 4000;

}  // namespace

void SetUpClient(App& app, ClientSetup setup) {
    // A function-local static is initialised once per process, even when several clients are set
    // up or threads race here, so the component types are registered a single time.
    static const bool registered = [] {
        RegisterAllComponents();
        return true;
    }();
    (void)registered;
    App::Scope scope(app);
    std::string root = setup.AssetRoot.empty() ? AssetDatabase::FindRoot() : setup.AssetRoot;
    app.Install<Preferences>(setup.Prefs ? std::move(setup.Prefs)
                                         : std::make_unique<MemoryPreferences>());
    SceneLoader::Install(app, root);
    app.SetFallbackScene("MainMenuScene");
    Physics2D::Install(app, PhysicsSettings::LoadFile(root + "/physics.json"));
    CameraView::Install(app);
    ScriptedInput::Install(app);
    UiEvents::Install(app);
    if (setup.Transport) {
        NetworkClient::Install(app, std::move(setup.Transport));
        MatchPause::Install(app);
        SeatKeys::Install(app);
        RoomServers::Install(
            app,
            [&app] {
                EnetClientOptions options;
                options.ConnectTimeoutMs = ConnectTimeoutMs;
                // RealNow is in seconds and the transport counts milliseconds: 1.25 becomes 1250.
                // The connect timeout of 4000 thus means four seconds of this app's clock. The
                // lambdas hold `app` by reference, so they must not be called after it is gone.
                options.Clock = [&app] {
                    return static_cast<uint64_t>(app.GetTimeState().RealNow * 1000.0);
                };
                return std::make_unique<EnetClientTransport>(options);
            },
            setup.Server);
    } else {
        Log::Error("SetUpClient: no transport given; the app stays offline");
    }
}
