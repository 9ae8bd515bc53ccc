/*
 * Drives a toggle, a slider and an input field with scripted pointer and key input, and checks
 * their state and the notices they send. Input is queued on the script and takes effect when the
 * app steps a frame, so a check after raw input needs a step first. Listeners append to lists,
 * which shows the number and order of notices as well as their values. Elements are placed by
 * their centre, counted from the parent's top-left corner.
 */
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/ui/UiFixture.h"

namespace {

using ControlsTest = UiFixture;

TEST_F(ControlsTest, ToggleFlipsOnClickAndNotifiesOnlyWhenAsked) {
    GameObject& object = Element("Mute", canvas, {100, 100}, {80, 80});
    GameObject& check = Element("Check", &object, {40, 40}, {40, 40});
    App::Scope scope(app);
    Toggle& toggle = object.AddComponent<Toggle>();
    Image* mark = check.GetComponent<Image>();
    toggle.SetGraphic(mark);
    // Handing over the graphic applies the current state at once: the toggle is off, so the mark
    // is hidden.
    EXPECT_FALSE(mark->Enabled());
    std::vector<bool> seen;
    toggle.OnValueChanged().AddListener([&](bool on) { seen.push_back(on); });

    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark->Enabled());
    toggle.SetIsOn(true);  // unchanged: no notice
    EXPECT_TRUE(seen.empty());
    Click({100, 100});  // over the check mark: bubbles to the toggle
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(mark->Enabled());
    // The click is the only entry, so neither the silent change nor the unchanged one was
    // announced.
    EXPECT_EQ(seen, std::vector<bool>{false});
    toggle.SetInteractable(false);
    Click({100, 100});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ControlsTest, SliderClampsRoundsAndSetsWithoutNotify) {
    GameObject& object = Element("Timer", canvas, {500, 100}, {400, 40});
    App::Scope scope(app);
    Slider& slider = object.AddComponent<Slider>();
    Image* fill = object.GetComponent<Image>();
    slider.SetFill(fill);
    std::vector<float> seen;
    slider.OnValueChanged().AddListener([&](float v) { seen.push_back(v); });

    slider.SetValueWithoutNotify(0.25f);
    EXPECT_EQ(slider.Value(), 0.25f);
    EXPECT_TRUE(seen.empty());
    // The range is 0 to 1 by default, so 7 is cut to 1, and listeners get the cut value.
    slider.SetValue(7.0f);
    EXPECT_EQ(slider.Value(), 1.0f);
    slider.SetValue(1.0f);  // unchanged: no notice
    EXPECT_EQ(seen, std::vector<float>{1.0f});

    slider.SetRange(10.0f, 0.0f);  // given the wrong way round
    slider.SetWholeNumbers(true);
    // With the ends swapped the range is 0 to 10: 4.4 rounds to 4, which is 0.4 of the way and
    // also the fill amount.
    slider.SetValue(4.4f);
    EXPECT_EQ(slider.Value(), 4.0f);
    EXPECT_NEAR(slider.NormalizedValue(), 0.4f, 1e-6f);
    EXPECT_NEAR(fill->FillAmount(), 0.4f, 1e-6f);

    // Pressing at three quarters of its width (it spans x 300..700).
    script.PressPointer({600, 100});
    app.Step(0.02f);
    // (600 - 300) / 400 is 0.75, which gives 7.5 on the range and rounds to 8.
    EXPECT_EQ(slider.Value(), 8.0f);
    script.MovePointer({1000, 100});  // dragging past the end
    app.Step(0.02f);
    // The pointer has left the slider's box, but the press began on it, so the drag still counts
    // and stops at the upper end.
    EXPECT_EQ(slider.Value(), 10.0f);
}

// An input field spanning x 100..500 and y 70..130, with a separate element below it to press
// instead. Both lists start empty for each test.
struct InputFieldTest : UiFixture {
    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    void SetUp() override {
        UiFixture::SetUp();
        App::Scope scope(app);
        field = &Element("Nickname", canvas, {300, 100}, {400, 60}).AddComponent<InputField>();
        Element("Elsewhere", canvas, {300, 500}, {100, 100});
        field->OnValueChanged().AddListener([this](const std::string& t) { changes.push_back(t); });
        field->OnEndEdit().AddListener([this](const std::string& t) { ends.push_back(t); });
    }
    void Frame() { app.Step(0.02f); }
};

// The limit counts characters, not bytes: of "héllo" the first four stay, which take five bytes.
// Three backspaces then remove l, l and é.
TEST_F(InputFieldTest, TypingNeedsFocusAndRespectsTheCharacterLimit) {
    field->SetCharacterLimit(4);
    script.Type("ignored");
    Frame();
    // Text typed without focus is dropped, not kept for later: after the click the field starts
    // from nothing.
    EXPECT_EQ(field->GetText(), "");

    Click({300, 100});
    EXPECT_TRUE(field->IsFocused());
    script.Type("h\xC3\xA9llo");  // "héllo": five characters, six bytes
    Frame();
    EXPECT_EQ(field->GetText(), "h\xC3\xA9ll");
    script.TapKey(KeyCode::Backspace);
    Frame();
    script.TapKey(KeyCode::Backspace);
    Frame();
    script.TapKey(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(field->GetText(), "h");  // the two-byte character went as one
    script.TapKey(KeyCode::Return);
    Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"h"});
    // The first notice already holds the cut text, so the fifth character was never announced, nor
    // was the text typed without focus.
    EXPECT_EQ(changes.front(), "h\xC3\xA9ll");
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEditAndANonInteractableFieldCannotFocus) {
    Click({300, 100});
    script.Type("Bob");
    Frame();
    Click({300, 500});
    EXPECT_FALSE(field->IsFocused());
    // Losing focus ends the edit just as Return does, with one notice that carries the final text.
    EXPECT_EQ(ends, std::vector<std::string>{"Bob"});

    field->SetInteractable(false);
    Click({300, 100});
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, SetTextIsCutToTheLimitAndNotifiesOnChange) {
    field->SetCharacterLimit(3);
    // Markup counts as plain characters in the field, so the cut may fall inside a tag.
    field->SetText("<size=99>x");
    EXPECT_EQ(field->GetText(), "<si");
    field->SetTextWithoutNotify("abc");
    // Still one entry: the silent change to "abc" was not announced.
    EXPECT_EQ(changes, std::vector<std::string>{"<si"});
}

}  // namespace
