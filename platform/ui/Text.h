#pragma once

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

// Where a label's text sits in its box.
enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// A text label. It reads its size mark-up ("<size=20>Room code:</size> 1234") unless it is
// plain text: labels that show what players typed (nicknames) are plain, so mark-up in them is
// shown as typed.
class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    bool PlainText() const { return _plainText; }
    void SetPlainText(bool plain) { _plainText = plain; }
    // Drawn with a dark outline round the glyphs instead of a drop shadow, for a label that
    // stands over the field with no panel behind it (the round clock).
    bool Outline() const { return _outline; }
    void SetOutline(bool outline) { _outline = outline; }

    // The text as drawn: one run of the label's size when plain, else the runs of its mark-up.
    std::vector<TextRun> Runs() const;

    void Fields(FieldVisitor& fields) override;

private:
    std::string _text;
    int _fontSize = 36;
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    bool _plainText = false;
    bool _outline = false;
};
