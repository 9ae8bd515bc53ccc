// libFuzzer target: protocol::Decode over arbitrary bytes must never crash, hang or read out of
// bounds; and since every value has exactly one byte form, whatever decodes must encode back to
// the very same bytes.
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/net/wire/CustomTypes.h"
#include "platform/net/wire/Protocol.h"

namespace {

// A custom record kept as its bytes, so decoding with a registry is exercised too.
struct Blob {
    std::vector<uint8_t> Bytes;
};

const CustomTypes& Types() {
    static const CustomTypes types = [] {
        CustomTypes t;
        t.Register<Blob>(
            79,
            [](ByteWriter& stream, const Blob& blob) {
                stream.Write(blob.Bytes);
                return static_cast<int16_t>(blob.Bytes.size());
            },
            [](ByteReader& stream, int16_t length) -> std::shared_ptr<Blob> {
                auto blob = std::make_shared<Blob>();
                blob->Bytes.resize(static_cast<size_t>(length));
                if (length == 0 || !stream.Read(blob->Bytes) || blob->Bytes[0] == 0xFF) {
                    return nullptr;  // also the deserialiser that refuses a payload
                }
                return blob;
            });
        return t;
    }();
    return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    for (const CustomTypes* types : {static_cast<const CustomTypes*>(nullptr), &Types()}) {
        std::string error;
        std::optional<protocol::Message> message = protocol::Decode(bytes, types, error);
        if (!message) {
            continue;
        }
        const bool otherVersionGreeting =
            (std::holds_alternative<protocol::Hello>(*message) &&
             std::get<protocol::Hello>(*message).ProtocolVersion != protocol::Version) ||
            (std::holds_alternative<protocol::Welcome>(*message) &&
             std::get<protocol::Welcome>(*message).ProtocolVersion != protocol::Version);
        if (otherVersionGreeting) {
            continue;  // only its version was read
        }
        std::vector<uint8_t> again = protocol::Encode(*message, types);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) {
            std::abort();  // a decoded message must have exactly this byte form
        }
    }
    return 0;
}
