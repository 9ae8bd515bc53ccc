#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

class Value;
class Hashtable;

// The kinds a Value can hold. The numbers are the type tags of the byte form
// (docs/protocol.md) and must not change.
enum class ValueType : uint8_t {
    Null = 0,
    Bool = 1,
    Byte = 2,
    Int16 = 3,
    Int32 = 4,
    Int64 = 5,
    Float = 6,
    Double = 7,
    String = 8,
    Vector2 = 9,
    Vector3 = 10,
    Quaternion = 11,
    Array = 12,
    Hashtable = 13,
    Custom = 14,
};

// A value of a registered custom type. On a client that registered the code, `Object` holds
// the decoded record; where the code is unknown (the room service), `Payload` keeps the bytes
// so that the value can be relayed unchanged.
struct CustomValue {
    uint8_t Code = 0;
    std::shared_ptr<void> Object;
    std::type_index ObjectType = typeid(void);
    std::shared_ptr<const std::vector<uint8_t>> Payload;

    // Same code and the same record (decoded: the same object; opaque: equal bytes).
    bool operator==(const CustomValue& other) const;
};

using ValueArray = std::vector<Value>;

// A value that crosses the network: a property, or an argument of a remote call.
// Arrays, tables and custom records are held by shared reference: copying a Value shares them,
// which is what lets a client hand out the array held in its copy of the room properties and
// sort it in place. `Clone()` makes a deep copy of arrays and tables.
class Value {
public:
    using Storage =
        std::variant<std::monostate, bool, uint8_t, int16_t, int32_t, int64_t, float, double,
                     std::string, Vector2, Vector3, Quaternion, std::shared_ptr<ValueArray>,
                     std::shared_ptr<Hashtable>, CustomValue>;

    Value() = default;
    Value(bool v) : _storage(v) {}     // NOLINT: values convert implicitly, as literals do
    Value(uint8_t v) : _storage(v) {}  // NOLINT
    Value(int16_t v) : _storage(v) {}  // NOLINT
    Value(int32_t v) : _storage(v) {}  // NOLINT
    Value(int64_t v) : _storage(v) {}  // NOLINT
    Value(float v) : _storage(v) {}    // NOLINT
    Value(double v) : _storage(v) {}   // NOLINT
    Value(std::string v) : _storage(std::move(v)) {}                               // NOLINT
    Value(const char* v) : _storage(std::string(v)) {}                             // NOLINT
    Value(Vector2 v) : _storage(v) {}                                              // NOLINT
    Value(Vector3 v) : _storage(v) {}                                              // NOLINT
    Value(Quaternion v) : _storage(v) {}                                           // NOLINT
    Value(ValueArray v) : _storage(std::make_shared<ValueArray>(std::move(v))) {}  // NOLINT
    Value(std::shared_ptr<ValueArray> v) : _storage(std::move(v)) {}               // NOLINT
    Value(Hashtable v);                                                            // NOLINT
    Value(std::shared_ptr<Hashtable> v) : _storage(std::move(v)) {}                // NOLINT
    Value(CustomValue v) : _storage(std::move(v)) {}                               // NOLINT

    // A custom record of type T under `code`, held by this value.
    template <class T>
    static Value Custom(uint8_t code, std::shared_ptr<T> object) {
        return Value(CustomValue{code, std::move(object), typeid(T), nullptr});
    }

    ValueType Type() const { return static_cast<ValueType>(_storage.index()); }
    bool IsNull() const { return Type() == ValueType::Null; }

    // The held value when it is exactly of type T, else nullptr. T is one of Storage's types.
    template <class T>
    const T* TryGet() const {
        return std::get_if<T>(&_storage);
    }
    template <class T>
    T* TryGet() {
        return std::get_if<T>(&_storage);
    }

    // Integer of any integral kind (byte, int16, int32, int64) widened; nullopt otherwise.
    std::optional<int64_t> AsInteger() const;
    // The held array, or nullptr when this is not an array.
    std::shared_ptr<ValueArray> Array() const;
    // The held table, or nullptr when this is not a table.
    std::shared_ptr<Hashtable> Table() const;
    // The decoded custom record of type T, or nullptr.
    template <class T>
    std::shared_ptr<T> CustomObject() const {
        auto* custom = std::get_if<CustomValue>(&_storage);
        if (custom == nullptr || custom->ObjectType != typeid(T)) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(custom->Object);
    }

    // Deep copy of arrays and tables; custom records stay shared.
    Value Clone() const;
    // Structural equality: same type and equal content (custom records: same object or payload).
    bool operator==(const Value& other) const;
    // A short human-readable form for logs and test failures.
    std::string ToString() const;

    const Storage& Raw() const { return _storage; }

private:
    Storage _storage;
};

// A string-keyed table of values (room and player properties, remote-call payloads).
// Keys are kept sorted, so iteration and the byte form are deterministic.
class Hashtable {
public:
    using Map = std::map<std::string, Value, std::less<>>;

    Hashtable() = default;
    Hashtable(std::initializer_list<std::pair<const std::string, Value>> items) : _items(items) {}

    // The value under `key`, or nullptr when absent.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    void Set(std::string key, Value value) {
        _items.insert_or_assign(std::move(key), std::move(value));
    }
    bool Remove(std::string_view key);
    // Copies every entry of `other` over this table's entries.
    void Merge(const Hashtable& other);
    size_t Size() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    void Clear() { _items.clear(); }

    Map::const_iterator begin() const { return _items.begin(); }
    Map::const_iterator end() const { return _items.end(); }

    Hashtable Clone() const;
    bool operator==(const Hashtable& other) const { return _items == other._items; }

private:
    Map _items;
};
