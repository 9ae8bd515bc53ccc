#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

// Finds what references in data point at, for the loader of scenes and templates.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // The object at `path` in the data being loaded, or nullptr.
    virtual GameObject* FindObject(std::string_view path) = 0;
    virtual bool TemplateExists(std::string_view name) = 0;
};

// Visits the fields that a component class declares once, beside the class:
//
//     void GameController::Fields(FieldVisitor& f) {
//         f("_gameMode", _gameMode);
//         f("_teamMode", _teamMode);
//     }
//
// Field types: bool, integers, float, double, std::string, enums (as integers), Vector2,
// Vector3, Color, Ref<T>, TemplateRef, structs with their own `void Fields(FieldVisitor&)`, and
// std::vector of any of these. A visitor (the data loader, a writer, a checker) gets for each
// field an Access that reads it from JSON, writes it to JSON and resolves references.
class FieldVisitor;

namespace fields {

using Json = nlohmann::json;
using Result = std::optional<std::string>;

// The operations of one field type, on a field given by its address. Each one gets its own
// operations table, so the list, struct and reference forms (FieldVisitor.cpp) reach their
// items, fields and targets through the hooks below. Only FieldVisitor.cpp needs the JSON
// library's full header for them.
struct Ops {
    std::string (*TypeName)(const Ops& self);
    Result (*Read)(const Ops& self, const Json& json, void* field);
    Json (*Write)(const Ops& self, const void* field);
    Result (*Resolve)(const Ops& self, RefResolver& resolver, void* field);
    bool HoldsReferences = false;
    // Lists: the item type's operations, the size, a resize and an item's address.
    const Ops& (*Item)() = nullptr;
    size_t (*Size)(const void* field) = nullptr;
    void (*Resize)(void* field, size_t size) = nullptr;
    void* (*At)(void* field, size_t index) = nullptr;
    // Structs with Fields(): visits their declared fields.
    void (*VisitFields)(void* field, FieldVisitor& visitor) = nullptr;
    // References: the path they were set from, and pointing them at an object.
    std::string* (*PathOf)(void* field) = nullptr;
    bool (*SetObject)(void* field, GameObject* object) = nullptr;
};

template <class T>
const Ops& OpsOf();

}  // namespace fields

class FieldVisitor {
public:
    // One field of one object: reads it from JSON, writes it to JSON and resolves the
    // references it holds. A small value (the field's address and its type's operations), cheap
    // to make for every field a visitor passes over; valid while the field's object lives.
    class Access {
    public:
        template <class T>
        explicit Access(T& field) : _ops(&fields::OpsOf<T>()), _field(&field) {}

        // The field's type in words, for error messages ("integer", "list of Vector2").
        std::string TypeName() const;
        // Sets the field from JSON; returns the reason when the JSON does not fit.
        std::optional<std::string> Read(const nlohmann::json& json) const;
        nlohmann::json Write() const;
        // For fields holding references (or lists of them): points them at their targets after
        // every object of the data exists; returns the reason for a dangling one.
        std::optional<std::string> Resolve(RefResolver& resolver) const;
        // Whether Resolve can do anything: false for types that hold no reference.
        bool HoldsReferences() const { return _ops->HoldsReferences; }

    private:
        const fields::Ops* _ops;
        void* _field;
    };

    virtual ~FieldVisitor() = default;

    template <class T>
    void operator()(std::string_view name, T& field) {
        if (Wants(name)) {
            Visit(name, MakeAccess(field));
        }
    }

    template <class T>
    static Access MakeAccess(T& field) {
        return Access(field);
    }

protected:
    virtual void Visit(std::string_view name, const Access& access) = 0;
    // Whether Visit should see the field `name`; a visitor that takes only some fields spares
    // building the accesses of the others.
    virtual bool Wants(std::string_view /*name*/) const { return true; }
};

namespace fields {

template <class T>
concept HasFields = requires(T t, FieldVisitor& v) {
    t.Fields(v);
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// The fields that `visitFields` declares, by name, in declaration order.
std::vector<std::pair<std::string, FieldVisitor::Access>> Collect(
    const std::function<void(FieldVisitor&)>& visitFields);
// The declared fields named by a key of the JSON object `keys`, in declaration order.
std::vector<std::pair<std::string, FieldVisitor::Access>> CollectNamed(
    const std::function<void(FieldVisitor&)>& visitFields, const Json& keys);
// Reads a struct's declared fields from a JSON object (unknown keys are errors).
Result ReadStruct(const Json& json, const std::function<void(FieldVisitor&)>& visitFields);
Json WriteStruct(const std::function<void(FieldVisitor&)>& visitFields);
Result ResolveStruct(RefResolver& resolver, const std::function<void(FieldVisitor&)>& visitFields);

std::string Describe(const Json& json);
// Reads a list of `minimum` to `count` numbers into `out`.
Result ReadNumbers(const Json& json, float* out, size_t count, size_t minimum);

// Sets `field` from JSON, or writes it as JSON, as a field of its type is read and written.
template <class T>
Result Read(const Json& json, T& field) {
    return FieldVisitor::MakeAccess(field).Read(json);
}
template <class T>
auto Write(const T& field) {
    return FieldVisitor::MakeAccess(const_cast<T&>(field)).Write();
}

// Whether a field of type T can hold a reference that Resolve points at its target.
template <class T>
constexpr bool HoldsReferences() {
    if constexpr (std::is_same_v<T, TemplateRef> || IsRef<T>::value || HasFields<T>) {
        return true;
    } else if constexpr (IsVector<T>::value) {
        return HoldsReferences<typename T::value_type>();
    } else {
        return false;
    }
}

// The operations of the plain types (bool, integers, float, double, std::string, Vector2,
// Vector3, Color, TemplateRef) and of enums by their underlying integer type: FieldVisitor.cpp.
template <class T>
const Ops& PlainOps();
template <class Int>
const Ops& EnumOps();

// The shared forms of lists, structs and references (FieldVisitor.cpp).
std::string ListTypeName(const Ops& self);
Result ReadList(const Ops& self, const Json& json, void* field);
Json WriteList(const Ops& self, const void* field);
Result ResolveList(const Ops& self, RefResolver& resolver, void* field);
std::string StructTypeName(const Ops& self);
Result ReadFields(const Ops& self, const Json& json, void* field);
Json WriteFields(const Ops& self, const void* field);
Result ResolveFields(const Ops& self, RefResolver& resolver, void* field);
std::string RefTypeName(const Ops& self);
Result ReadRef(const Ops& self, const Json& json, void* field);
Json WriteRef(const Ops& self, const void* field);
Result ResolveRef(const Ops& self, RefResolver& resolver, void* field);

template <class T>
const Ops& OpsOf() {
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                  std::is_same_v<T, Color> || std::is_same_v<T, TemplateRef>) {
        return PlainOps<T>();
    } else if constexpr (std::is_enum_v<T>) {
        return EnumOps<std::underlying_type_t<T>>();
    } else if constexpr (IsVector<T>::value) {
        using Item = typename T::value_type;
        static_assert(!std::is_same_v<Item, bool>, "a list of booleans has no item addresses");
        static constexpr Ops ops{
            .TypeName = &ListTypeName,
            .Read = &ReadList,
            .Write = &WriteList,
            .Resolve = &ResolveList,
            .HoldsReferences = HoldsReferences<T>(),
            .Item = &OpsOf<Item>,
            .Size = [](const void* field) { return static_cast<const T*>(field)->size(); },
            .Resize = [](void* field, size_t size) { static_cast<T*>(field)->resize(size); },
            .At = [](void* field, size_t index) -> void* {
                return &(*static_cast<T*>(field))[index];
            },
        };
        return ops;
    } else if constexpr (IsRef<T>::value) {
        static constexpr Ops ops{
            .TypeName = &RefTypeName,
            .Read = &ReadRef,
            .Write = &WriteRef,
            .Resolve = &ResolveRef,
            .HoldsReferences = true,
            .PathOf = [](void* field) { return &static_cast<T*>(field)->Path; },
            .SetObject =
                [](void* field, GameObject* object) {
                    return static_cast<T*>(field)->SetObject(object);
                },
        };
        return ops;
    } else {
        static_assert(HasFields<T>, "field type not supported: give the struct a Fields()");
        static constexpr Ops ops{
            .TypeName = &StructTypeName,
            .Read = &ReadFields,
            .Write = &WriteFields,
            .Resolve = &ResolveFields,
            .HoldsReferences = true,
            .VisitFields = [](void* field,
                              FieldVisitor& visitor) { static_cast<T*>(field)->Fields(visitor); },
        };
        return ops;
    }
}

}  // namespace fields
