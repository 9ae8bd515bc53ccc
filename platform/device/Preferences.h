#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class App;

// The device's local store of small values by key: integers and strings. A key holds one kind
// at a time; reading it as the other kind gives the fallback. Missing keys give the fallback.
class Preferences {
public:
    virtual ~Preferences() = default;

    // The integer under `key`, or `fallback` when absent or not an integer.
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
    // Stores an integer under `key`, replacing whatever it held.
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    // The string under `key`, or `fallback` when absent or not a string.
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    // Stores a string under `key`, replacing whatever it held.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Whether `key` holds a value of either kind.
    virtual bool HasKey(std::string_view key) const = 0;
    // Removes `key`; a missing key is fine.
    virtual void DeleteKey(std::string_view key) = 0;
    // Makes every change so far durable; false (logged) when it could not.
    virtual bool Save() = 0;

    // The app's installed store; an app without one gets an in-memory store.
    static Preferences& Of(App& app);
};
