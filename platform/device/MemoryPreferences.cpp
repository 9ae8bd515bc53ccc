/*
 * Holds the values in one ordered map whose entries are either an integer or a string. Setters and
 * deletions change the map first and then call Changed(), so a subclass that saves there sees the
 * new content. ToJson and FromJson carry the whole map out and in, and Of finds or creates the
 * store an app uses.
 */
#include "platform/device/MemoryPreferences.h"

#include <limits>
#include <memory>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"

Preferences& Preferences::Of(App& app) {
    if (auto* installed = app.Find<Preferences>()) {
        return *installed;
    }
    // The new store is installed in the app, so later calls find it instead of making another.
    return app.Install<Preferences>(std::make_unique<MemoryPreferences>());
}

int32_t MemoryPreferences::GetInt(std::string_view key, int32_t fallback) const {
    auto it = _values.find(key);
    // The kind is checked first because std::get throws on a mismatch.
    if (it == _values.end() || !std::holds_alternative<int32_t>(it->second)) {
        return fallback;
    }
    return std::get<int32_t>(it->second);
}

void MemoryPreferences::SetInt(std::string_view key, int32_t value) {
    _values.insert_or_assign(std::string(key), value);
    Changed();
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<std::string>(it->second)) {
        return std::string(fallback);
    }
    return std::get<std::string>(it->second);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
    Changed();
}

bool MemoryPreferences::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void MemoryPreferences::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // Only a real removal counts as a change; an absent key does not trigger Changed().
    if (it != _values.end()) {
        _values.erase(it);
        Changed();
    }
}

nlohmann::json MemoryPreferences::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        std::visit([&out, &key](const auto& v) { out[key] = v; }, value);
    }
    return out;
}

void MemoryPreferences::FromJson(const nlohmann::json& values, std::string_view source) {
    // Changed() is not called here, so loading does not write the data back.
    _values.clear();
    for (const auto& [key, value] : values.items()) {
        if (value.is_string()) {
            _values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer() &&
                   value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                   value.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
            // 2147483647 is kept; 2147483648 and 3.0 go to the error below.
            _values.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
        } else {
            Log::Error(
                "Preference \"{}\" in {} is neither a string nor a 32-bit integer; it is "
                "ignored and will be dropped on the next save",
                key, source);
        }
    }
}
