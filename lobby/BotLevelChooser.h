#pragma once

#include <cstdint>
#include <optional>

#include "match/BotLevel.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class App;
class Image;
class Preferences;

// Three buttons (easy, normal, hard bots) that show how well the bots play: the one in force is
// drawn in the primary colour, the others in the secondary one. In a room the level in force is
// the room's "bot-level"; outside a room it is the level the player last chose, kept in the
// preferences, which every room this player creates starts with (so "Play with bots", which
// skips the room screen, plays at it).
class BotLevelChooser : public Component {
public:
    static constexpr const char* PreferenceKey = "bot-level";
    static constexpr Color Chosen{0.122f, 0.478f, 0.302f, 1.0f};
    static constexpr Color Other{0.227f, 0.267f, 0.376f, 1.0f};

    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;
    void OnEnable() override;
    void Update() override;

    // Chooses `level` (-1 easy, 0 normal, 1 hard) from a button of this chooser.
    void SelectBotLevelButtonClicked(int32_t level);

    // Remembers `level` in the preferences and, on the master client of a room, sets the room's
    // "bot-level". Any other value is refused (logged, nothing changes): false.
    static bool Choose(App& app, int32_t level);
    // The level the player last chose, if any (an unknown stored value reads as none).
    static std::optional<BotLevel> Remembered(const Preferences& preferences);
    // The level in force: the current room's, or outside a room the remembered one (normal if
    // none).
    static BotLevel InForce(const Preferences& preferences);

private:
    void Show();

    Ref<Image> _easy;
    Ref<Image> _normal;
    Ref<Image> _hard;
};
