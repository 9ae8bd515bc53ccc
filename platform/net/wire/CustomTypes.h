#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>

#include "platform/engine/Log.h"
#include "platform/engine/Value.h"
#include "platform/net/wire/ByteReader.h"
#include "platform/net/wire/ByteWriter.h"

// The custom record types one network client knows, by type code (0..255). Game code registers
// a record type with the two operations that give its byte payload:
//
//     types.Register<OnlinePlayer>(79, &OnlinePlayer::SerializeMe, &OnlinePlayer::DesserializeMe);
//
// - serialise(stream, record) writes the payload to `stream` (ByteWriter::Write) and returns its
//   length in bytes;
// - deserialise(stream, length) reads the payload (ByteReader::Read, exactly `length` bytes are
//   there and no more) and returns the new record, or nullptr when the bytes are not a record.
// Either may also throw. A payload that the deserialiser refuses (or throws on, or reads past)
// leaves the value undecoded (HoldsUndecodable), never a crash nor an unreadable message.
// The room service has no registry: it relays the payloads of every code unchanged.
class CustomTypes {
public:
    template <class T>
    using Serializer = std::function<int16_t(ByteWriter& stream, const T& record)>;
    template <class T>
    using Deserializer = std::function<std::shared_ptr<T>(ByteReader& stream, int16_t length)>;

    // The type-erased operations of one code, as the value codec calls them.
    struct Handler {
        std::type_index Type = typeid(void);
        std::function<int16_t(ByteWriter&, const void*)> Serialize;
        std::function<std::shared_ptr<void>(ByteReader&, int16_t)> Deserialize;
    };

    // Registers record type T under `code`; registering a code again replaces its operations
    // (a client registers its types on every connect).
    template <class T>
    void Register(uint8_t code, Serializer<T> serialize, Deserializer<T> deserialize) {
        if (!serialize || !deserialize) {
            Log::Error(
                "CustomTypes::Register({}): both operations are needed; pass the record's "
                "serialise and deserialise functions",
                code);
            return;
        }
        Handler& handler = _handlers[code];
        handler.Type = typeid(T);
        handler.Serialize = [serialize = std::move(serialize)](ByteWriter& stream,
                                                               const void* record) {
            return serialize(stream, *static_cast<const T*>(record));
        };
        handler.Deserialize = [deserialize = std::move(deserialize)](
                                  ByteReader& stream, int16_t length) -> std::shared_ptr<void> {
            return deserialize(stream, length);
        };
    }

    // The operations registered under `code`, or nullptr.
    const Handler* Find(uint8_t code) const;
    // Whether `value` holds (itself or inside its arrays and tables) a record of a registered
    // code that its deserialiser could not make of the payload: such a value arrives with its
    // payload undecoded, and the receiver drops it.
    bool HoldsUndecodable(const Value& value) const;

private:
    std::array<Handler, 256> _handlers;
};
