#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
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
class FieldVisitor {
public:
    // One field of one object: reads it from JSON, writes it to JSON and resolves the
    // references it holds. A small value (the field's address and its type's operations), cheap
    // to make for every field a visitor passes over; valid while the field's object lives.
    class Access {
    public:
        template <class T>
        explicit Access(T& field) : _ops(&OpsOf<T>()), _field(&field) {}

        // The field's type in words, for error messages ("integer", "list of Vector2").
        std::string TypeName() const { return _ops->TypeName(); }
        // Sets the field from JSON; returns the reason when the JSON does not fit.
        std::optional<std::string> Read(const nlohmann::json& json) const {
            return _ops->Read(json, _field);
        }
        nlohmann::json Write() const { return _ops->Write(_field); }
        // For fields holding references (or lists of them): points them at their targets after
        // every object of the data exists; returns the reason for a dangling one.
        std::optional<std::string> Resolve(RefResolver& resolver) const {
            return _ops->Resolve(resolver, _field);
        }
        // Whether Resolve can do anything: false for types that hold no reference.
        bool HoldsReferences() const { return _ops->HoldsReferences; }

    private:
        struct Ops {
            std::string (*TypeName)();
            std::optional<std::string> (*Read)(const nlohmann::json&, void*);
            nlohmann::json (*Write)(const void*);
            std::optional<std::string> (*Resolve)(RefResolver&, void*);
            bool HoldsReferences;
        };
        template <class T>
        static const Ops& OpsOf();

        const Ops* _ops;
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
    static Access MakeAccess(T& field);

protected:
    virtual void Visit(std::string_view name, const Access& access) = 0;
    // Whether Visit should see the field `name`; a visitor that takes only some fields spares
    // building the accesses of the others.
    virtual bool Wants(std::string_view /*name*/) const { return true; }
};

namespace fields {

using Json = nlohmann::json;
using Result = std::optional<std::string>;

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

template <class T>
std::string TypeName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "boolean";
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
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
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        return "template name";
    } else if constexpr (IsRef<T>::value) {
        return "object path";
    } else if constexpr (IsVector<T>::value) {
        return "list of " + TypeName<typename T::value_type>();
    } else {
        return "object";
    }
}

Result ReadNumbers(const Json& json, float* out, size_t count, size_t minimum);

template <class T>
Result Read(const Json& json, T& field) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            return "expected a boolean, got " + Describe(json);
        }
        field = json.get<bool>();
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        if (!json.is_number_integer()) {
            return "expected an integer, got " + Describe(json);
        }
        using Int = std::conditional_t<std::is_enum_v<T>, int64_t, T>;
        int64_t v = json.get<int64_t>();
        if constexpr (!std::is_enum_v<T>) {
            if (v < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
                (v > 0 && static_cast<uint64_t>(v) >
                              static_cast<uint64_t>(std::numeric_limits<Int>::max()))) {
                return "integer " + std::to_string(v) + " is out of range";
            }
        }
        field = static_cast<T>(v);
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
        return ReadNumbers(json, &field.x, 2, 2);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return ReadNumbers(json, &field.x, 3, 2);
    } else if constexpr (std::is_same_v<T, Color>) {
        return ReadNumbers(json, &field.r, 4, 3);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        if (!json.is_string()) {
            return "expected a template name, got " + Describe(json);
        }
        field.Name = json.get<std::string>();
    } else if constexpr (IsRef<T>::value) {
        if (json.is_null()) {
            field.Path.clear();
            return std::nullopt;
        }
        if (!json.is_string()) {
            return "expected an object path, got " + Describe(json);
        }
        field.Path = json.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            return "expected a list, got " + Describe(json);
        }
        field.clear();
        field.resize(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            if (Result error = Read(json[i], field[i])) {
                return "item " + std::to_string(i) + ": " + *error;
            }
        }
    } else {
        static_assert(HasFields<T>, "field type not supported: give the struct a Fields()");
        return ReadStruct(json, [&field](FieldVisitor& v) { field.Fields(v); });
    }
    return std::nullopt;
}

template <class T>
Json Write(const T& field) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<int64_t>(field);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return field;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return Json::array({field.x, field.y});
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return Json::array({field.x, field.y, field.z});
    } else if constexpr (std::is_same_v<T, Color>) {
        return Json::array({field.r, field.g, field.b, field.a});
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        return field.Name;
    } else if constexpr (IsRef<T>::value) {
        return field.Path.empty() ? Json() : Json(field.Path);
    } else if constexpr (IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& item : field) {
            out.push_back(Write(item));
        }
        return out;
    } else {
        return WriteStruct([&field](FieldVisitor& v) { const_cast<T&>(field).Fields(v); });
    }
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

template <class T>
Result Resolve(RefResolver& resolver, T& field) {
    if constexpr (std::is_same_v<T, TemplateRef>) {
        if (!field.Name.empty() && !resolver.TemplateExists(field.Name)) {
            return "no template named \"" + field.Name + "\"";
        }
    } else if constexpr (IsRef<T>::value) {
        if (field.Path.empty()) {
            field.SetObject(nullptr);
            return std::nullopt;
        }
        GameObject* target = resolver.FindObject(field.Path);
        if (target == nullptr) {
            return "no object at path \"" + field.Path + "\"";
        }
        if (!field.SetObject(target)) {
            return "the object at \"" + field.Path + "\" lacks the referenced component";
        }
    } else if constexpr (IsVector<T>::value) {
        for (size_t i = 0; i < field.size(); ++i) {
            if (Result error = Resolve(resolver, field[i])) {
                return "item " + std::to_string(i) + ": " + *error;
            }
        }
    } else if constexpr (HasFields<T>) {
        return ResolveStruct(resolver, [&field](FieldVisitor& v) { field.Fields(v); });
    }
    return std::nullopt;
}

}  // namespace fields

template <class T>
const FieldVisitor::Access::Ops& FieldVisitor::Access::OpsOf() {
    static constexpr Ops ops{
        [] { return fields::TypeName<T>(); },
        [](const nlohmann::json& json, void* field) {
            return fields::Read(json, *static_cast<T*>(field));
        },
        [](const void* field) { return fields::Write(*static_cast<const T*>(field)); },
        [](RefResolver& resolver, void* field) {
            return fields::Resolve(resolver, *static_cast<T*>(field));
        },
        fields::HoldsReferences<T>(),
    };
    return ops;
}

template <class T>
FieldVisitor::Access FieldVisitor::MakeAccess(T& field) {
    return Access(field);
}
