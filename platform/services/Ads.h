#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/services/AdsBackend.h"

class App;

// The app's advertising service. Requests go to the backend; its notices are held and handed
// to the listener named in the request during the app's next frame (network phase). A listener
// that is a scene component is held by handle, so a notice for a destroyed component is
// dropped; any other listener must outlive its notices.
class Ads {
public:
    // `app` owns the service and outlives it.
    Ads(App& app, std::unique_ptr<AdsBackend> backend);

    // The app's installed service; an app without one gets a scripted backend that succeeds.
    static Ads& Of(App& app);

    // Starts the SDK with a game id; `listener` gets the initialisation notices.
    void Initialize(const std::string& gameId, bool testMode, AdsListener* listener);
    // Loads a placement ("Interstitial_Android"); `listener` gets the load notices.
    void Load(const std::string& placement, AdsListener* listener);
    // Shows a loaded placement; `listener` gets the show notices.
    void Show(const std::string& placement, AdsListener* listener);

    AdsBackend& Backend() { return *_backend; }

private:
    struct Target {
        Handle Component;
        AdsListener* Plain = nullptr;
        AdsListener* Resolve() const;
    };
    struct Pending {
        Target To;
        AdsNotice Notice;
    };
    AdsReport ReportTo(AdsListener* listener);
    void Deliver();

    std::unique_ptr<AdsBackend> _backend;
    std::vector<Pending> _pending;
};
