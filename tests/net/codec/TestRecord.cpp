/*
 * Writes a record into a buffer of its own before copying it to the stream, and reads it back by
 * first taking the whole payload out of the stream. Both directions must use the same field order.
 */
#include "TestRecord.h"

#include <vector>

int16_t TestRecord::Serialize(ByteWriter& stream, const TestRecord& record) {
    ByteWriter buffer;
    buffer.WriteI16(record.Id);
    buffer.WriteVarU32(static_cast<uint32_t>(record.Nickname.size()));
    buffer.Write(std::span(reinterpret_cast<const uint8_t*>(record.Nickname.data()),
                           record.Nickname.size()));
    buffer.WriteI16(record.Skin);
    buffer.WriteI16(record.IsBot);
    stream.Write(buffer.Bytes());
    // The separate buffer makes this the size of the record alone, whatever the stream held
    // before.
    return static_cast<int16_t>(buffer.Size());
}

std::shared_ptr<TestRecord> TestRecord::Deserialize(ByteReader& stream, int16_t length) {
    std::vector<uint8_t> buffer(static_cast<size_t>(length));
    if (!stream.Read(buffer)) {
        return nullptr;
    }
    ByteReader in(buffer);
    auto record = std::make_shared<TestRecord>();
    uint32_t size = 0;
    std::span<const uint8_t> name;
    // The name is a view into the local buffer, so its bytes are copied into the record before the
    // function returns.
    if (!in.ReadI16(record->Id) || !in.ReadVarU32(size) || !in.ReadView(size, name) ||
        !in.ReadI16(record->Skin) || !in.ReadI16(record->IsBot)) {
        return nullptr;
    }
    record->Nickname.assign(name.begin(), name.end());
    return record;
}
