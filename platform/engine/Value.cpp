/*
 * Compares, deep-copies and prints values by switching on the kind held, and looks up, merges and
 * copies the string-keyed tables that values can contain. Values and tables refer to each other,
 * so comparing, cloning and printing recurse through nested arrays and tables until they reach
 * plain values or custom records. Containers sit behind shared pointers, so copying a value shares
 * its container, and only cloning separates the two.
 */
#include "platform/engine/Value.h"

#include <sstream>

bool CustomValue::operator==(const CustomValue& other) const {
    if (Code != other.Code) {
        return false;
    }
    // A decoded record on either side decides by identity, so a decoded value and an opaque one
    // differ even under the same code.
    if (Object || other.Object) {
        return Object == other.Object;
    }
    // The pointer test covers two missing payloads and a shared one; bytes are compared only when
    // both exist.
    return Payload == other.Payload || (Payload && other.Payload && *Payload == *other.Payload);
}

// Defined here because Hashtable is still incomplete where the header declares this constructor.
Value::Value(Hashtable v) : _storage(std::make_shared<Hashtable>(std::move(v))) {}

std::optional<int64_t> Value::AsInteger() const {
    switch (Type()) {
        case ValueType::Byte:
            return std::get<uint8_t>(_storage);
        case ValueType::Int16:
            return std::get<int16_t>(_storage);
        case ValueType::Int32:
            return std::get<int32_t>(_storage);
        case ValueType::Int64:
            return std::get<int64_t>(_storage);
        default:
            // Bool, float and double are not converted: true and 3.0 both give nullopt.
            return std::nullopt;
    }
}

std::shared_ptr<ValueArray> Value::Array() const {
    auto* a = std::get_if<std::shared_ptr<ValueArray>>(&_storage);
    return a != nullptr ? *a : nullptr;
}

std::shared_ptr<Hashtable> Value::Table() const {
    auto* t = std::get_if<std::shared_ptr<Hashtable>>(&_storage);
    return t != nullptr ? *t : nullptr;
}

Value Value::Clone() const {
    if (auto array = Array()) {
        ValueArray copy;
        copy.reserve(array->size());
        for (const Value& item : *array) {
            // Items are cloned in turn; a plain copy would leave nested arrays shared with the
            // source.
            copy.push_back(item.Clone());
        }
        return Value(std::move(copy));
    }
    if (auto table = Table()) {
        return Value(table->Clone());
    }
    return *this;
}

bool Value::operator==(const Value& other) const {
    // No numeric conversion: int32 5 and int64 5 are unequal.
    if (Type() != other.Type()) {
        return false;
    }
    switch (Type()) {
        case ValueType::Array: {
            auto a = Array();
            auto b = other.Array();
            // Comparing the variants would compare addresses, so containers compare contents here.
            // The same array equals itself without a walk, even with a NaN inside, while its clone
            // would not.
            return a == b || (a && b && *a == *b);
        }
        case ValueType::Hashtable: {
            auto a = Table();
            auto b = other.Table();
            return a == b || (a && b && *a == *b);
        }
        default:
            return _storage == other._storage;
    }
}

std::string Value::ToString() const {
    std::ostringstream out;
    switch (Type()) {
        case ValueType::Null:
            out << "null";
            break;
        case ValueType::Bool:
            out << (std::get<bool>(_storage) ? "true" : "false");
            break;
        case ValueType::Byte:
            // The cast prints a number, since a stream writes uint8_t as a character: 65 gives
            // 65b, not Ab.
            out << static_cast<int>(std::get<uint8_t>(_storage)) << "b";
            break;
        case ValueType::Int16:
            out << std::get<int16_t>(_storage) << "s";
            break;
        case ValueType::Int32:
            out << std::get<int32_t>(_storage);
            break;
        case ValueType::Int64:
            out << std::get<int64_t>(_storage) << "L";
            break;
        case ValueType::Float:
            out << std::get<float>(_storage) << "f";
            break;
        case ValueType::Double:
            out << std::get<double>(_storage) << "d";
            break;
        case ValueType::String:
            out << '"' << std::get<std::string>(_storage) << '"';
            break;
        case ValueType::Vector2: {
            auto v = std::get<Vector2>(_storage);
            out << "(" << v.x << ", " << v.y << ")";
            break;
        }
        case ValueType::Vector3: {
            auto v = std::get<Vector3>(_storage);
            out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
            break;
        }
        case ValueType::Quaternion: {
            auto q = std::get<Quaternion>(_storage);
            out << "q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
            break;
        }
        case ValueType::Array: {
            out << "[";
            const char* sep = "";
            for (const Value& item : *Array()) {
                out << sep << item.ToString();
                sep = ", ";
            }
            out << "]";
            break;
        }
        case ValueType::Hashtable: {
            out << "{";
            const char* sep = "";
            for (const auto& [key, item] : *Table()) {
                out << sep << key << ": " << item.ToString();
                sep = ", ";
            }
            out << "}";
            break;
        }
        case ValueType::Custom:
            out << "custom#" << static_cast<int>(std::get<CustomValue>(_storage).Code);
            break;
    }
    return out.str();
}

const Value* Hashtable::Find(std::string_view key) const {
    // The map's transparent comparison takes the view without building a string. The returned
    // pointer stays valid until that entry is erased, since map nodes do not move.
    auto it = _items.find(key);
    return it != _items.end() ? &it->second : nullptr;
}

Value* Hashtable::Find(std::string_view key) {
    auto it = _items.find(key);
    return it != _items.end() ? &it->second : nullptr;
}

bool Hashtable::Remove(std::string_view key) {
    auto it = _items.find(key);
    if (it == _items.end()) {
        return false;
    }
    _items.erase(it);
    return true;
}

void Hashtable::Merge(const Hashtable& other) {
    for (const auto& [key, value] : other) {
        // Values are copied shallowly, so arrays and tables end up shared with `other`. A null
        // value overwrites too; it does not remove the key.
        _items.insert_or_assign(key, value);
    }
}

Hashtable Hashtable::Clone() const {
    Hashtable copy;
    for (const auto& [key, value] : _items) {
        copy._items.emplace(key, value.Clone());
    }
    return copy;
}
