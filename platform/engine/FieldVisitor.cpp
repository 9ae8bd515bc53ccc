/*
 * Turns declared fields into JSON and back through tables of function pointers, one table per
 * field type. An Access forwards to its table, and the shared list and struct functions recurse
 * into the tables of their items and fields. Structs first run their declarations through a
 * collector, then work on the resulting pairs of name and Access. Errors travel up as text and
 * gain a position at each level, as in: field "a": item 2: expected a number, got a string.
 * Reading a reference stores just its path; resolving is a separate pass that must come later,
 * once the target objects exist.
 */
#include "platform/engine/FieldVisitor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Collects the declared fields of one struct or component by name: all of them, or those
// named by a key of `Keys`.
class FieldCollector : public FieldVisitor {
public:
    // The JSON object is borrowed, so it must outlive the collector. Null means that no filter
    // applies.
    explicit FieldCollector(const fields::Json* keys = nullptr) : _keys(keys) {}

    // Names are copied, but each Access still points into the visited object, so the list must not
    // be used after that object is gone.
    std::vector<std::pair<std::string, Access>> Found;

protected:
    void Visit(std::string_view name, const Access& access) override {
        Found.emplace_back(std::string(name), access);
    }
    bool Wants(std::string_view name) const override {
        return _keys == nullptr || _keys->contains(name);
    }

private:
    const fields::Json* _keys;
};

template <class T>
std::string PlainTypeName() {
    // bool has to be tested before the integers, because std::is_integral_v is true for it as
    // well. A type that matches no branch fails the assertion at the end, so a new plain type
    // cannot be forgotten here.
    if constexpr (std::is_same_v<T, bool>) {
        return "boolean";
    } else if constexpr (std::is_integral_v<T>) {
        return "integer";
    } else if constexpr (std::is_floating_point_v<T>) {
        return "number";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "string";
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return "Vector2 [x, y]";
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return "Vector3 [x, y, z]";
    } else if constexpr (std::is_same_v<T, Color>) {
        return "Color [r, g, b, a]";
    } else {
        static_assert(std::is_same_v<T, TemplateRef>);
        return "template name";
    }
}

// Reads an integer of JSON; with `checked`, one outside T's range is refused.
template <class T>
fields::Result ReadInteger(const fields::Json& json, T& out, bool checked) {
    // A number written with a fraction, even 3.0, is parsed as floating point and refused here.
    if (!json.is_number_integer()) {
        return "expected an integer, got " + fields::Describe(json);
    }
    const int64_t v = json.get<int64_t>();
    // The lower bound is compared as signed and the upper one as unsigned, since the maximum of a
    // 64-bit unsigned T does not fit in int64_t. The v > 0 test keeps negative values out of the
    // unsigned comparison, where they would look huge. For unsigned char, 300 fails against 255
    // and -1 fails against 0; for signed char, -5 passes both.
    if (checked && (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    (v > 0 && static_cast<uint64_t>(v) >
                                  static_cast<uint64_t>(std::numeric_limits<T>::max())))) {
        return "integer " + std::to_string(v) + " is out of range";
    }
    out = static_cast<T>(v);
    return std::nullopt;
}

template <class T>
fields::Result ReadPlain(const fields::Json& json, T& field) {
    using fields::Describe;
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            return "expected a boolean, got " + Describe(json);
        }
        field = json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(json, field, true);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) {
            return "expected a number, got " + Describe(json);
        }
        field = json.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            return "expected a string, got " + Describe(json);
        }
        field = json.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        // The numbers are written through a pointer to the first member, so the vector and colour
        // types must keep their float members adjacent and in this order.
        return fields::ReadNumbers(json, &field.x, 2, 2);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        // The third number is optional: [4, 5] sets x and y and leaves z as it was.
        return fields::ReadNumbers(json, &field.x, 3, 2);
    } else if constexpr (std::is_same_v<T, Color>) {
        // Alpha is optional: three numbers leave it at its current value.
        return fields::ReadNumbers(json, &field.r, 4, 3);
    } else {
        static_assert(std::is_same_v<T, TemplateRef>);
        if (!json.is_string()) {
            return "expected a template name, got " + Describe(json);
        }
        field.Name = json.get<std::string>();
    }
    return std::nullopt;
}

template <class T>
fields::Json WritePlain(const T& field) {
    // Covers bool, integers and floating-point types, which convert directly to a JSON value.
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return field;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        // Vectors and colours are written with all their components, including those that reading
        // lets the data omit.
        return fields::Json::array({field.x, field.y});
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return fields::Json::array({field.x, field.y, field.z});
    } else if constexpr (std::is_same_v<T, Color>) {
        return fields::Json::array({field.r, field.g, field.b, field.a});
    } else {
        static_assert(std::is_same_v<T, TemplateRef>);
        return field.Name;
    }
}

template <class T>
fields::Result ResolvePlain(RefResolver& resolver, T& field) {
    if constexpr (std::is_same_v<T, TemplateRef>) {
        // An empty name stands for no template and passes. Types other than TemplateRef have
        // nothing to check.
        if (!field.Name.empty() && !resolver.TemplateExists(field.Name)) {
            return "no template named \"" + field.Name + "\"";
        }
    }
    return std::nullopt;
}

}  // namespace

std::string FieldVisitor::Access::TypeName() const {
    // The functions in a table are plain pointers without state, so each call hands them the table
    // they came from. The list, struct and reference forms find their hooks there.
    return _ops->TypeName(*_ops);
}

std::optional<std::string> FieldVisitor::Access::Read(const nlohmann::json& json) const {
    return _ops->Read(*_ops, json, _field);
}

nlohmann::json FieldVisitor::Access::Write() const {
    return _ops->Write(*_ops, _field);
}

std::optional<std::string> FieldVisitor::Access::Resolve(RefResolver& resolver) const {
    return _ops->Resolve(*_ops, resolver, _field);
}

namespace fields {

template <class T>
const Ops& PlainOps() {
    // Static storage matters, because every Access keeps the address of its table. The lambdas
    // cast the untyped address back to T without a check, so a table must be paired with a field
    // of exactly its type.
    static constexpr Ops ops{
        .TypeName = [](const Ops&) { return PlainTypeName<T>(); },
        .Read = [](const Ops&, const Json& json,
                   void* field) { return ReadPlain(json, *static_cast<T*>(field)); },
        .Write = [](const Ops&,
                    const void* field) { return WritePlain(*static_cast<const T*>(field)); },
        .Resolve = [](const Ops&, RefResolver& resolver,
                      void* field) { return ResolvePlain(resolver, *static_cast<T*>(field)); },
        .HoldsReferences = HoldsReferences<T>(),
    };
    return ops;
}

// An enum is read and written as its underlying integer, without a range check; its bytes are
// those of an `Int`, so they are copied as one.
template <class Int>
const Ops& EnumOps() {
    static constexpr Ops ops{
        .TypeName = [](const Ops&) { return std::string("integer"); },
        .Read =
            [](const Ops&, const Json& json, void* field) {
                // Reading goes through a local value, so the enum keeps its old bytes when the
                // JSON is refused.
                Int value{};
                Result error = ReadInteger(json, value, false);
                if (!error) {
                    std::memcpy(field, &value, sizeof value);
                }
                return error;
            },
        .Write =
            [](const Ops&, const void* field) {
                Int value;
                std::memcpy(&value, field, sizeof value);
                // Values go out as signed 64-bit integers. A 64-bit unsigned enum value with its
                // top bit set is written as a negative number, and the unchecked read turns that
                // back into the same bits.
                return Json(static_cast<int64_t>(value));
            },
        .Resolve = [](const Ops&, RefResolver&, void*) { return Result(); },
    };
    return ops;
}

// The header only declares PlainOps and EnumOps, so each type that OpsOf sends to them needs an
// instantiation in this list, or the program does not link. Plain char is added separately below
// because it is a type distinct from both signed char and unsigned char.
#define FOURFOLD_INTEGER_FIELDS(X)                                                      \
    X(signed char)                                                                      \
    X(unsigned char)                                                                    \
    X(short) X(unsigned short) X(int) X(unsigned) X(long) X(unsigned long) X(long long) \
        X(unsigned long long)
#define FOURFOLD_PLAIN_OPS(T) template const Ops& PlainOps<T>();
#define FOURFOLD_ENUM_OPS(T) template const Ops& EnumOps<T>();
FOURFOLD_INTEGER_FIELDS(FOURFOLD_PLAIN_OPS)
FOURFOLD_INTEGER_FIELDS(FOURFOLD_ENUM_OPS)
FOURFOLD_PLAIN_OPS(char)
FOURFOLD_ENUM_OPS(char)
FOURFOLD_PLAIN_OPS(bool)
FOURFOLD_PLAIN_OPS(float)
FOURFOLD_PLAIN_OPS(double)
FOURFOLD_PLAIN_OPS(std::string)
FOURFOLD_PLAIN_OPS(Vector2)
FOURFOLD_PLAIN_OPS(Vector3)
FOURFOLD_PLAIN_OPS(Color)
FOURFOLD_PLAIN_OPS(TemplateRef)
#undef FOURFOLD_ENUM_OPS
#undef FOURFOLD_PLAIN_OPS
#undef FOURFOLD_INTEGER_FIELDS

std::string ListTypeName(const Ops& self) {
    const Ops& item = self.Item();
    // Nested lists recurse, so a vector of vectors of int gives "list of list of integer".
    return "list of " + item.TypeName(item);
}

Result ReadList(const Ops& self, const Json& json, void* field) {
    if (!json.is_array()) {
        return "expected a list, got " + Describe(json);
    }
    const Ops& item = self.Item();
    // Emptying the list first makes every item a fresh one. Without this, old items would show
    // through where the data is partial: reading [[4, 5]] over a Vector3 list holding [1, 2, 3]
    // would keep the old z of 3.
    self.Resize(field, 0);
    self.Resize(field, json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        // Stops at the first bad item. The list then already has its new size, with the earlier
        // items set.
        if (Result error = item.Read(item, json[i], self.At(field, i))) {
            return "item " + std::to_string(i) + ": " + *error;
        }
    }
    return std::nullopt;
}

Json WriteList(const Ops& self, const void* field) {
    const Ops& item = self.Item();
    // Writing reads the items only; At takes a mutable list for the readers' sake.
    void* list = const_cast<void*>(field);
    // Starting from an array makes an empty list come out as [], which ReadList accepts, and not
    // as null, which it refuses.
    Json out = Json::array();
    for (size_t i = 0; i < self.Size(field); ++i) {
        out.push_back(item.Write(item, self.At(list, i)));
    }
    return out;
}

Result ResolveList(const Ops& self, RefResolver& resolver, void* field) {
    const Ops& item = self.Item();
    // Runs for item types without references too; their Resolve simply returns no error.
    for (size_t i = 0; i < self.Size(field); ++i) {
        if (Result error = item.Resolve(item, resolver, self.At(field, i))) {
            return "item " + std::to_string(i) + ": " + *error;
        }
    }
    return std::nullopt;
}

std::string StructTypeName(const Ops&) {
    return "object";
}

Result ReadFields(const Ops& self, const Json& json, void* field) {
    // Binds the struct's address to its hook, so that ReadStruct needs to know nothing of the
    // type. The lambda captures by reference, which holds because it is used only during this
    // call.
    return ReadStruct(json, [&](FieldVisitor& v) { self.VisitFields(field, v); });
}

Json WriteFields(const Ops& self, const void* field) {
    // Writing reads the fields only; the visit takes a mutable struct for the readers' sake.
    void* fields = const_cast<void*>(field);
    return WriteStruct([&](FieldVisitor& v) { self.VisitFields(fields, v); });
}

Result ResolveFields(const Ops& self, RefResolver& resolver, void* field) {
    return ResolveStruct(resolver, [&](FieldVisitor& v) { self.VisitFields(field, v); });
}

std::string RefTypeName(const Ops&) {
    return "object path";
}

Result ReadRef(const Ops& self, const Json& json, void* field) {
    // Only the path changes here. The object that the reference points at is left alone until
    // ResolveRef runs.
    std::string& path = *self.PathOf(field);
    if (json.is_null()) {
        path.clear();
        return std::nullopt;
    }
    if (!json.is_string()) {
        return "expected an object path, got " + Describe(json);
    }
    path = json.get<std::string>();
    return std::nullopt;
}

Json WriteRef(const Ops& self, const void* field) {
    const std::string& path = *self.PathOf(const_cast<void*>(field));
    // Null is the written form of an empty path, and ReadRef turns it back into one.
    return path.empty() ? Json() : Json(path);
}

Result ResolveRef(const Ops& self, RefResolver& resolver, void* field) {
    const std::string& path = *self.PathOf(field);
    if (path.empty()) {
        // An empty path is a valid reference to nothing, so the target is cleared and no error is
        // reported.
        self.SetObject(field, nullptr);
        return std::nullopt;
    }
    GameObject* target = resolver.FindObject(path);
    if (target == nullptr) {
        return "no object at path \"" + path + "\"";
    }
    // The object exists, but the reference may still refuse it; that gets its own message, apart
    // from the one for a wrong path.
    if (!self.SetObject(field, target)) {
        return "the object at \"" + path + "\" lacks the referenced component";
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, FieldVisitor::Access>> Collect(
    const std::function<void(FieldVisitor&)>& visitFields) {
    FieldCollector collector;
    visitFields(collector);
    // Found is a member and not a local variable, so without std::move the return would copy the
    // whole list.
    return std::move(collector.Found);
}

std::vector<std::pair<std::string, FieldVisitor::Access>> CollectNamed(
    const std::function<void(FieldVisitor&)>& visitFields, const Json& keys) {
    FieldCollector collector(&keys);
    visitFields(collector);
    return std::move(collector.Found);
}

std::string Describe(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        // The JSON library keeps signed and unsigned integers as separate kinds; both read the
        // same in a message.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

Result ReadNumbers(const Json& json, float* out, size_t count, size_t minimum) {
    // `out` must have room for `count` floats. A list shorter than that but not below `minimum`
    // leaves the remaining floats untouched.
    if (!json.is_array() || json.size() < minimum || json.size() > count) {
        // With a minimum of 3 and a count of 4 this says "3 to 4 numbers"; when both are 2 it says
        // "2 numbers".
        return "expected a list of " + std::to_string(minimum) +
               (minimum == count ? "" : " to " + std::to_string(count)) + " numbers, got " +
               Describe(json);
    }
    for (size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number()) {
            return "item " + std::to_string(i) + ": expected a number, got " + Describe(json[i]);
        }
        // Numbers are stored as they are checked, so [1, "x"] sets the first float before it fails
        // on item 1.
        out[i] = json[i].get<float>();
    }
    return std::nullopt;
}

Result ReadStruct(const Json& json, const std::function<void(FieldVisitor&)>& visitFields) {
    if (!json.is_object()) {
        return "expected an object, got " + Describe(json);
    }
    // A declared field without a key in the data is not collected and keeps its current value,
    // which is how defaults set by the class survive.
    auto found = CollectNamed(visitFields, json);
    // The loop runs over the data's keys, not over the declared fields, so that a misspelt key is
    // noticed. The library's objects iterate in sorted key order, so the first error reported
    // follows that order and not the declaration.
    for (const auto& [key, value] : json.items()) {
        auto it =
            std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.first == key; });
        if (it == found.end()) {
            return "unknown field \"" + key + "\"";
        }
        // Fields read before the failing one keep their new values.
        if (Result error = it->second.Read(value)) {
            return "field \"" + key + "\": " + *error;
        }
    }
    return std::nullopt;
}

Json WriteStruct(const std::function<void(FieldVisitor&)>& visitFields) {
    // A struct that declares no fields is written as {} and not as null, which ReadStruct would
    // refuse.
    Json out = Json::object();
    for (const auto& [name, access] : Collect(visitFields)) {
        out[name] = access.Write();
    }
    return out;
}

Result ResolveStruct(RefResolver& resolver, const std::function<void(FieldVisitor&)>& visitFields) {
    // Collects every field, since references can sit inside nested structs and lists, and stops at
    // the first one that fails.
    for (const auto& [name, access] : Collect(visitFields)) {
        if (Result error = access.Resolve(resolver)) {
            return "field \"" + name + "\": " + *error;
        }
    }
    return std::nullopt;
}

}  // namespace fields
