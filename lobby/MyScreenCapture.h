#pragma once

#include <string>

#include "platform/engine/Component.h"

// Writes a screenshot when the screenshot key (F12 or Print Screen) goes down, never while a
// text box takes the typing: `_folder` + "/" + the local time in ticks +
// ".png", under the game's data folder (a folder that would leave it is refused).
class MyScreenCapture : public Component {
public:
    void Fields(FieldVisitor& fields) override;
    void Update() override;

    // The relative path of a screenshot taken at `ticks`.
    std::string FileName(int64_t ticks) const;
    // Writes one screenshot; false (logged) when nothing was written.
    bool CaptureScreenshot();

private:
    std::string _folder = "Screens";
};
