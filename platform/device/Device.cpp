/*
 * Gives the app its install id, version and screenshots on top of a replaceable backend. The id
 * goes from memory to the preferences to a fresh random one, stopping at the first that serves. A
 * screenshot passes through a path check, the backend's capture and PNG encoding before AtomicFile
 * writes it, and a failure at one step ends the chain.
 */
#include "platform/device/Device.h"

#include <algorithm>
#include <random>

#include "platform/device/AtomicFile.h"
#include "platform/device/HeadlessDeviceBackend.h"
#include "platform/device/Paths.h"
#include "platform/device/PngWriter.h"
#include "platform/device/Preferences.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"

#ifndef FOURFOLD_VERSION
#error "FOURFOLD_VERSION must be defined by the build"
#endif

namespace {

constexpr size_t idDigits = 32;

bool IsId(std::string_view text) {
    // Upper-case digits are refused too, as NewId makes only lower-case ones.
    return text.size() == idDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewId() {
    // Unique per install, so drawn from the machine's entropy, not from the seeded game random.
    std::random_device entropy;
    constexpr char digits[] = "0123456789abcdef";
    std::string id;
    // Four 32-bit words of eight hex digits each give the 32 digits that IsId expects.
    for (int word = 0; word < 4; ++word) {
        uint32_t bits = entropy();
        for (int nibble = 0; nibble < 8; ++nibble) {
            // The highest four bits come first: the shift runs from 28 down to 0, so a word of
            // 0x2f becomes "0000002f".
            id.push_back(digits[(bits >> (28 - 4 * nibble)) & 0xf]);
        }
    }
    return id;
}

// Why `path` may not name a file under the data folder, or "" when it may.
std::string_view PathProblem(std::string_view text) {
    if (text.empty()) {
        return "it is empty";
    }
    if (text.find('\0') != std::string_view::npos) {
        return "it contains a NUL character";
    }
    std::filesystem::path path(text);
    if (path.has_root_path()) {
        return "it is absolute";
    }
    // A path ending in a slash, such as "Screens/", has no file name.
    if (!path.has_filename()) {
        return "it names a folder, not a file";
    }
    for (const auto& part : path) {
        // Refused wherever it stands, so even "a/../b.png" is turned down.
        if (part == "..") {
            return "it contains a \"..\" component";
        }
    }
    return {};
}

}  // namespace

Device::Device(Preferences& preferences, std::unique_ptr<DeviceBackend> backend,
               std::filesystem::path dataFolder)
    : _preferences(&preferences),
      _backend(backend ? std::move(backend) : std::make_unique<HeadlessDeviceBackend>()),
      _dataFolder(dataFolder.empty() ? Paths::DataFolder() : std::move(dataFolder)) {}

Device& Device::Of(App& app) {
    if (auto* installed = app.Find<Device>()) {
        return *installed;
    }
    return app.Install(
        std::make_unique<Device>(Preferences::Of(app), std::make_unique<HeadlessDeviceBackend>()));
}

const std::string& Device::UniqueIdentifier() {
    if (!_id.empty()) {
        return _id;
    }
    std::string stored = _preferences->GetString(IdKey);
    if (IsId(stored)) {
        _id = std::move(stored);
        return _id;
    }
    // A missing key is a normal first run and is not logged; only a malformed value is.
    if (_preferences->HasKey(IdKey)) {
        Log::Error("The stored install id under \"{}\" is not 32 hex digits; a new id replaces it",
                   IdKey);
    }
    _id = NewId();
    _preferences->SetString(IdKey, _id);
    // Saved at once so that the next run can find the same id.
    _preferences->Save();
    return _id;
}

std::string_view Device::Version() {
    return FOURFOLD_VERSION;
}

bool Device::CaptureScreenshot(std::string_view relativePath) {
    // Checked before the capture, so a bad path costs no screen picture.
    std::string_view problem = PathProblem(relativePath);
    if (!problem.empty()) {
        Log::Error(
            "Screenshot path \"{}\" refused: {}. Give a relative path inside the data "
            "folder, such as \"Screens/shot.png\"",
            relativePath, problem);
        return false;
    }
    std::optional<ScreenImage> image = _backend->CaptureScreen();
    if (!image) {
        Log::Error("No screen picture could be taken for \"{}\"", relativePath);
        return false;
    }
    std::optional<std::string> png = PngWriter::Encode(*image);
    if (!png) {
        Log::Error("The screen picture for \"{}\" could not be encoded as PNG ({}x{}, {} bytes)",
                   relativePath, image->Width, image->Height, image->Rgba.size());
        return false;
    }
    // Joining with an absolute path would drop the data folder, which is why PathProblem refuses
    // those.
    return AtomicFile::Write(_dataFolder / std::filesystem::path(relativePath), *png);
}
