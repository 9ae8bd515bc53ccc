#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/wire/ByteReader.h"
#include "platform/net/wire/ByteWriter.h"

// A roster-like record written the way game code writes its custom types: into a buffer of its
// own, then the whole buffer to the stream; read back by taking exactly `length` bytes.
struct TestRecord {
    int16_t Id = 0;
    std::string Nickname;
    int16_t Skin = 0;
    int16_t IsBot = 0;

    static constexpr uint8_t Code = 79;

    bool operator==(const TestRecord&) const = default;

    static int16_t Serialize(ByteWriter& stream, const TestRecord& record);
    static std::shared_ptr<TestRecord> Deserialize(ByteReader& stream, int16_t length);
};
