#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

class App;

// The texts shown to the user, by key, in the current language. Tables are
// <folder>/<language>.json, one JSON object of keys to strings. A key missing from the current
// language falls back to English; a key missing from both reads as the key itself and is
// logged once.
class Localisation {
public:
    static constexpr std::string_view FallbackLanguage = "en";

    // Loads English from `folder` (assets/localisation when empty, see Paths::AssetsFolder).
    explicit Localisation(std::filesystem::path folder = {});

    // The app's installed table; an app without one gets one over its asset root
    // (Paths::AssetsFolder(app)).
    static Localisation& Of(App& app);

    // The text of `key` in the current language.
    std::string Get(std::string_view key);
    // Whether the current language or English has `key`.
    bool Has(std::string_view key) const;
    // Whether the current language's own table has `key` (English does not stand in).
    bool HasInLanguage(std::string_view key) const;

    const std::string& Language() const { return _language; }
    // Switches to `language` ("de"); false, with a logged error, when its table is missing or
    // broken, in which case the language stays as it was.
    bool SetLanguage(std::string_view language);

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    bool Load(std::string_view language, Table& table) const;
    static const std::string* Find(const Table& table, std::string_view key);

    std::filesystem::path _folder;
    std::string _language;
    Table _current;
    Table _fallback;
    std::set<std::string, std::less<>> _reportedMissing;
};
