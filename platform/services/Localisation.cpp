/*
 * Looks up user-visible texts in two tables read from JSON files. The fallback table is filled
 * once, at construction; SetLanguage fills the current one, which stays empty while the language
 * is English. Get and Has therefore try the current table first and the fallback second, and skip
 * the first for English.
 */
#include "platform/services/Localisation.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/device/Paths.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"

Localisation::Localisation(std::filesystem::path folder)
    : _folder(folder.empty() ? Paths::AssetsFolder() / "localisation" : std::move(folder)),
      _language(FallbackLanguage) {
    Load(FallbackLanguage, _fallback);
}

Localisation& Localisation::Of(App& app) {
    if (auto* installed = app.Find<Localisation>()) {
        return *installed;
    }
    return app.Install(std::make_unique<Localisation>(Paths::AssetsFolder(app) / "localisation"));
}

bool Localisation::Load(std::string_view language, Table& table) const {
    // The code becomes part of a file name, so dots and slashes must not get through: "pt-br"
    // passes, "../de" does not.
    bool plain = !language.empty() && language.find_first_not_of("abcdefghijklmnopqrstuvwxyz-_") ==
                                          std::string_view::npos;
    if (!plain) {
        Log::Error("Language \"{}\" refused: use a lower-case code such as \"en\" or \"de\"",
                   language);
        return false;
    }
    std::filesystem::path path = _folder / (std::string(language) + ".json");
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    // The parser is told not to throw, so broken or empty text arrives here as a discarded value.
    // Returning before the clear leaves the caller's table untouched.
    if (!file || json.is_discarded() || !json.is_object()) {
        Log::Error("Localisation table \"{}\" is missing or not a JSON object of key to text",
                   path.string());
        return false;
    }
    table.clear();
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            table.emplace(key, value.get<std::string>());
        } else {
            Log::Error("Localisation table \"{}\": the value of \"{}\" is not a string",
                       path.string(), key);
        }
    }
    return true;
}

const std::string* Localisation::Find(const Table& table, std::string_view key) {
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

std::string Localisation::Get(std::string_view key) {
    const std::string* text = _language == FallbackLanguage ? nullptr : Find(_current, key);
    if (text == nullptr) {
        text = Find(_fallback, key);
    }
    if (text != nullptr) {
        return *text;
    }
    // The set outlives language changes, so a missing key is logged once per object, not once per
    // language.
    if (_reportedMissing.insert(std::string(key)).second) {
        Log::Error("Localisation key \"{}\" has no text; add it to {}/{}.json", key,
                   _folder.string(), FallbackLanguage);
    }
    return std::string(key);
}

bool Localisation::Has(std::string_view key) const {
    return (_language != FallbackLanguage && Find(_current, key) != nullptr) ||
           Find(_fallback, key) != nullptr;
}

bool Localisation::HasInLanguage(std::string_view key) const {
    // In English the current table is empty, so the fallback is the language's own table.
    return Find(_language == FallbackLanguage ? _fallback : _current, key) != nullptr;
}

bool Localisation::SetLanguage(std::string_view language) {
    if (language == FallbackLanguage) {
        _language = FallbackLanguage;
        _current.clear();
        return true;
    }
    // Loaded into a temporary so that a failed load changes neither the language nor its texts.
    Table table;
    if (!Load(language, table)) {
        return false;
    }
    _language = language;
    _current = std::move(table);
    return true;
}
