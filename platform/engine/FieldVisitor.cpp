/*
 * Turns a Fields() declaration into a list of named accesses and uses it to read, write and
 * resolve structs. A FieldCollector is passed through the declaration first, then the functions
 * work on what it found. The accesses refer to the fields themselves, so the struct must outlive
 * the list. Errors come back as text and nullopt means success.
 */
#include "platform/engine/FieldVisitor.h"

#include <algorithm>

namespace {

// Collects the declared fields of one struct or component by name: all of them, or those
// named by a key of `Keys`.
class FieldCollector : public FieldVisitor {
public:
    explicit FieldCollector(const fields::Json* keys = nullptr) : _keys(keys) {}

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

}  // namespace

namespace fields {

std::vector<std::pair<std::string, FieldVisitor::Access>> Collect(
    const std::function<void(FieldVisitor&)>& visitFields) {
    FieldCollector collector;
    visitFields(collector);
    // Found is a member, not a local, so without the explicit move the whole list would be copied.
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

// Fills consecutive floats from `out` and leaves those beyond the list untouched: a Vector3 is
// read with count 3 and minimum 2, so [1, 2] sets x and y and keeps z. A bad item stops the read
// after the earlier ones were written.
Result ReadNumbers(const Json& json, float* out, size_t count, size_t minimum) {
    if (!json.is_array() || json.size() < minimum || json.size() > count) {
        return "expected a list of " + std::to_string(minimum) +
               (minimum == count ? "" : " to " + std::to_string(count)) + " numbers, got " +
               Describe(json);
    }
    for (size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number()) {
            return "item " + std::to_string(i) + ": expected a number, got " + Describe(json[i]);
        }
        out[i] = json[i].get<float>();
    }
    return std::nullopt;
}

Result ReadStruct(const Json& json, const std::function<void(FieldVisitor&)>& visitFields) {
    if (!json.is_object()) {
        return "expected an object, got " + Describe(json);
    }
    // Fields without a key in the JSON are not collected and so keep their current values.
    auto found = CollectNamed(visitFields, json);
    for (const auto& [key, value] : json.items()) {
        auto it =
            std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.first == key; });
        if (it == found.end()) {
            return "unknown field \"" + key + "\"";
        }
        // Stops at the first error, with the fields read before it already changed.
        if (Result error = it->second.Read(value)) {
            // Each level puts its place in front, so [1, "x"] for a list of floats named speeds
            // gives: field "speeds": item 1: expected a number, got a string.
            return "field \"" + key + "\": " + *error;
        }
    }
    return std::nullopt;
}

Json WriteStruct(const std::function<void(FieldVisitor&)>& visitFields) {
    // Starts as an object so that a struct without fields is written as {} and not as null.
    Json out = Json::object();
    for (const auto& [name, access] : Collect(visitFields)) {
        out[name] = access.Write();
    }
    return out;
}

Result ResolveStruct(RefResolver& resolver, const std::function<void(FieldVisitor&)>& visitFields) {
    // Goes through every declared field, not just those the data named, because a reference with
    // an empty path must still be set to null.
    for (const auto& [name, access] : Collect(visitFields)) {
        if (Result error = access.Resolve(resolver)) {
            return "field \"" + name + "\": " + *error;
        }
    }
    return std::nullopt;
}

}  // namespace fields
