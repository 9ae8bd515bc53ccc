/*
 * Polls the two screenshot keys on each update, names the file by the device's local tick count
 * and lets the device write the image.
 */
#include "lobby/MyScreenCapture.h"

#include "platform/device/Device.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/UiEvents.h"

void MyScreenCapture::Fields(FieldVisitor& fields) {
    fields("_folder", _folder);
}

void MyScreenCapture::Update() {
    if (UiEvents::GetHotKeyDown(KeyCode::F12) || UiEvents::GetHotKeyDown(KeyCode::PrintScreen)) {
        CaptureScreenshot();
    }
}

std::string MyScreenCapture::FileName(int64_t ticks) const {
    return _folder + "/" + std::to_string(ticks) + ".png";
}

bool MyScreenCapture::CaptureScreenshot() {
    Device& device = Device::Of(GetApp());
    // The name is built once and kept, so that the logged path is the one written; a second
    // reading of the ticks could differ.
    const std::string name = FileName(device.LocalTicks());
    if (!device.CaptureScreenshot(name)) {
        return false;
    }
    Log::Info("Screen saved {}", name);
    return true;
}
