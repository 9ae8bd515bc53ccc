#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <variant>

#include "platform/device/Preferences.h"

// Preferences kept in memory only: the headless default and the test double. Subclasses that
// persist the values hook Changed().
class MemoryPreferences : public Preferences {
public:
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Save() override { return true; }

    // Every value as one JSON object (integers as numbers, strings as strings).
    nlohmann::json ToJson() const;
    // Replaces every value with those of a JSON object; members of other kinds, and integers
    // outside 32 bits, are skipped with a logged error. `source` names the data in that error.
    void FromJson(const nlohmann::json& values, std::string_view source);

protected:
    // Runs after every change of a value.
    virtual void Changed() {}

private:
    using Value = std::variant<int32_t, std::string>;
    std::map<std::string, Value, std::less<>> _values;
};
