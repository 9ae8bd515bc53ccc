/*
 * Passes requests to the backend and queues the notices it reports. ReportTo binds the listener
 * into a callback that appends to `_pending`, and Deliver, run by the app as a system, empties
 * that queue. A backend that reports during the request therefore still reaches its listener
 * later.
 */
#include "platform/services/Ads.h"

#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/services/ScriptedAdsBackend.h"

// The system captures `this`, so the service has to stay at one address while the app runs it.
Ads::Ads(App& app, std::unique_ptr<AdsBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<ScriptedAdsBackend>()) {
    app.AddSystem(App::Phase::Network, [this](float) { Deliver(); });
}

Ads& Ads::Of(App& app) {
    if (auto* installed = app.Find<Ads>()) {
        return *installed;
    }
    return app.Install(std::make_unique<Ads>(app, std::make_unique<ScriptedAdsBackend>()));
}

AdsListener* Ads::Target::Resolve() const {
    if (Component.IsNull()) {
        return Plain;
    }
    // `Component` alone names the member here, so the type needs the leading `::`.
    return dynamic_cast<AdsListener*>(HandleTable<::Component>::Global().Get(Component));
}

AdsReport Ads::ReportTo(AdsListener* listener) {
    Target target;
    // A null listener ends up as a null Plain, and Deliver skips its notices.
    if (auto* component = dynamic_cast<Component*>(listener)) {
        target.Component = component->GetHandle();
    } else {
        target.Plain = listener;
    }
    return [this, target](AdsNotice notice) {
        _pending.push_back(Pending{target, std::move(notice)});
    };
}

void Ads::Initialize(const std::string& gameId, bool testMode, AdsListener* listener) {
    _backend->Initialize(gameId, testMode, ReportTo(listener));
}

void Ads::Load(const std::string& placement, AdsListener* listener) {
    _backend->Load(placement, ReportTo(listener));
}

void Ads::Show(const std::string& placement, AdsListener* listener) {
    _backend->Show(placement, ReportTo(listener));
}

void Ads::Deliver() {
    // A listener may ask for more while it is told; those notices wait for the next frame.
    std::vector<Pending> due;
    due.swap(_pending);
    for (Pending& pending : due) {
        // Resolved per notice, because an earlier one in the same batch may have destroyed the
        // component.
        if (AdsListener* listener = pending.To.Resolve()) {
            pending.Notice(*listener);
        }
    }
}
