#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/device/DeviceBackend.h"

class App;
class Preferences;

// The device services of one app: the install's unique id, the application version, the
// platform kind, the clipboard, screen captures and the local clock. Game logic reads the wall
// clock only through LocalTicks().
class Device {
public:
    // The preferences key that holds the install's unique id.
    static constexpr std::string_view IdKey = "device-id";

    // `preferences` must outlive the device. Screenshots go under `dataFolder` (empty: the
    // user's data folder, see Paths::DataFolder).
    Device(Preferences& preferences, std::unique_ptr<DeviceBackend> backend,
           std::filesystem::path dataFolder = {});

    // The app's installed device; an app without one gets a headless device over its
    // preferences.
    static Device& Of(App& app);

    // The install's unique id: 32 lower-case hex digits (128 random bits), made on first use
    // and kept in the preferences, so it stays the same across runs.
    const std::string& UniqueIdentifier();
    // The application version string ("0.1.0").
    static std::string_view Version();
    PlatformKind Kind() const { return _backend->Kind(); }

    // The clipboard's text.
    std::string GetClipboard() { return _backend->GetClipboard(); }
    // Puts text on the clipboard.
    void SetClipboard(std::string_view text) { _backend->SetClipboard(text); }

    // Writes a PNG of the screen to `relativePath` under the data folder, creating folders as
    // needed; the file appears whole or not at all. Absolute paths and ".." components are
    // refused. False, with a logged error, when nothing was written.
    bool CaptureScreenshot(std::string_view relativePath);
    // The local date and time now, in ticks (see LocalClock).
    int64_t LocalTicks() { return _backend->LocalTicks(); }

    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    DeviceBackend& Backend() { return *_backend; }

private:
    Preferences* _preferences;
    std::unique_ptr<DeviceBackend> _backend;
    std::filesystem::path _dataFolder;
    std::string _id;
};
