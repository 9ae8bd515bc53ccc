/*
 * Walks a payload field by field with one reader and returns the first mismatch as text, or an
 * empty string when each field fits and the payload ends there. A layout without fields therefore
 * accepts only an empty payload.
 */
#include "platform/net/service/RecordLayout.h"

#include <string_view>

#include "platform/net/wire/ByteReader.h"
#include "platform/net/wire/ValueCodec.h"

std::string RecordLayout::Check(std::span<const uint8_t> payload) const {
    ByteReader in(payload);
    for (Field field : _fields) {
        if (field == Field::Int16) {
            int16_t ignored = 0;
            if (!in.ReadI16(ignored)) {
                return in.Error();
            }
            continue;
        }
        uint32_t length = 0;
        if (!in.ReadVarU32(length)) {
            return in.Error();
        }
        std::span<const uint8_t> text;
        // Testing the length against what remains first gives this message: a length of 5 with 3
        // bytes left is refused here.
        if (length > in.Remaining() || !in.ReadView(length, text)) {
            return "a text of " + std::to_string(length) + " bytes runs past the payload";
        }
        const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
        if (!ValueCodec::IsValidUtf8(view)) {
            return "a text is not valid UTF-8";
        }
    }
    if (!in.AtEnd()) {
        return std::to_string(in.Remaining()) + " bytes after the record";
    }
    return {};
}

RecordLayout RecordLayout::Roster() {
    return RecordLayout({Field::Int16, Field::Text, Field::Int16, Field::Int16});
}
