/*
 * Reduces the state of a running app to one 64-bit number by feeding it, byte by byte, through a
 * running hash. Of walks the scene's live objects with AddObject, then adds the current room with
 * AddRoom, all into one Digest, so the order of the calls is part of the result. Fold chains such
 * numbers over a sequence of states, and ToHex prints one.
 */
#include "app/fourfold/StateHash.h"

#include <bit>
#include <string_view>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/net/wire/ByteWriter.h"
#include "platform/net/wire/ValueCodec.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// FNV-1a over the bytes of the state, each field in a fixed width and byte order.
class Digest {
public:
    void Byte(uint8_t byte) {
        // FNV-1a mixes the byte in before it multiplies; the product wraps modulo 2^64, as
        // unsigned arithmetic defines.
        _hash ^= byte;
        _hash *= 0x100000001b3ull;
    }
    void U32(uint32_t value) {
        // Lowest byte first by shifting, so the machine's own byte order does not matter.
        for (int shift = 0; shift < 32; shift += 8) {
            Byte(static_cast<uint8_t>(value >> shift));
        }
    }
    // Bits, not values: 0.0 and -0.0 compare equal yet hash differently.
    void Float(float value) { U32(std::bit_cast<uint32_t>(value)); }
    void Vector(Vector2 v) {
        Float(v.x);
        Float(v.y);
    }
    void Vector(Vector3 v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Text(std::string_view text) {
        // The length goes first so that neighbouring texts cannot run together: "ab" then "c"
        // differs from "a" then "bc".
        U32(static_cast<uint32_t>(text.size()));
        for (char c : text) {
            Byte(static_cast<uint8_t>(c));
        }
    }
    void U64(uint64_t value) {
        U32(static_cast<uint32_t>(value));
        U32(static_cast<uint32_t>(value >> 32));
    }
    uint64_t Value() const { return _hash; }

private:
    uint64_t _hash = 0xcbf29ce484222325ull;
};

void AddObject(Digest& digest, const GameObject& object) {
    digest.Text(object.Name());
    digest.Byte(object.ActiveInHierarchy() ? 1 : 0);
    const Transform& transform = object.GetTransform();
    digest.Vector(transform.LocalPosition());
    digest.Float(transform.LocalRotation());
    digest.Vector(transform.LocalScale());
    const Rigidbody2D* body = object.GetComponent<Rigidbody2D>();
    // 0 is kept for "no body", so the body types are shifted up by one.
    digest.Byte(body == nullptr ? 0 : 1 + static_cast<uint8_t>(body->BodyType()));
    if (body != nullptr) {
        digest.Vector(body->Position());
        digest.Vector(body->Velocity());
        digest.Float(body->AngularVelocity());
    }
}

void AddRoom(Digest& digest, App& app) {
    NetworkClient* client = app.Find<NetworkClient>();
    const NetworkRoom* room = client != nullptr ? client->CurrentRoom() : nullptr;
    if (room == nullptr) {
        digest.Byte(0);
        return;
    }
    digest.Byte(1);
    ByteWriter bytes;
    ValueCodec(&client->Types()).WriteTable(bytes, room->CustomProperties());
    for (uint8_t byte : bytes.Bytes()) {
        digest.Byte(byte);
    }
}

}  // namespace

uint64_t StateHash::Of(App& app) {
    Digest digest;
    for (const auto& object : app.GetScene().Objects()) {
        if (!object->IsDestroyed()) {
            AddObject(digest, *object);
        }
    }
    AddRoom(digest, app);
    return digest.Value();
}

uint64_t StateHash::Fold(uint64_t hash, uint64_t next) {
    Digest digest;
    // Sixteen bytes through a fresh digest; swapping the two arguments gives another result.
    digest.U64(hash);
    digest.U64(next);
    return digest.Value();
}

std::string StateHash::ToHex(uint64_t hash) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex(16, '0');
    // Fills from the right: 0x1f puts 'f' at index 15, '1' at 14 and zeros before them.
    for (int i = 15; i >= 0; --i, hash >>= 4) {
        hex[static_cast<size_t>(i)] = Digits[hash & 0xF];
    }
    return hex;
}
