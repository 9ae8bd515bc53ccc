/*
 * Judges, from a room's options alone, what a member other than the master may write; no state is
 * kept between calls. The two refusal checks stop at the first forbidden key and return its
 * reason. Their defaults are opposite: a room key is refused unless a rule lists it, a player key
 * is allowed unless the options list it.
 */
#include "platform/net/service/WriteRules.h"

#include <algorithm>

#include <spdlog/fmt/fmt.h>

namespace {

// The fixed cost of one rule, as a property entry is charged.
constexpr size_t RuleOverhead = 8;

bool IsMasterKey(const protocol::RoomOptions& options, const std::string& key) {
    return std::find(options.MasterPlayerKeys.begin(), options.MasterPlayerKeys.end(), key) !=
           options.MasterPlayerKeys.end();
}

}  // namespace

std::string WriteRules::RoomRefusal(const protocol::RoomOptions& options,
                                    const Hashtable& writerProperties, const Hashtable& changes) {
    for (const auto& [key, value] : changes) {
        // The first rule for a key decides; a later rule with the same key is not consulted.
        auto rule = std::find_if(
            options.MemberRoomKeys.begin(), options.MemberRoomKeys.end(),
            [&key](const protocol::MemberRoomKey& member) { return member.Key == key; });
        if (rule == options.MemberRoomKeys.end()) {
            return fmt::format("room key '{}' is written by the master client only", key);
        }
        // A rule without a writer key opens the room key to every member.
        if (rule->WriterKey.empty()) {
            continue;
        }
        const Value* held = writerProperties.Find(rule->WriterKey);
        const std::optional<int64_t> writer = held != nullptr ? held->AsInteger() : std::nullopt;
        // An empty optional differs from every number, so a missing or non-integer property
        // refuses too. With WriterValue 2, a member holding 2 passes, and one holding 1 or nothing
        // is refused.
        if (writer != rule->WriterValue) {
            return fmt::format(
                "room key '{}' is written by the master client or the member "
                "whose '{}' is {}",
                key, rule->WriterKey, rule->WriterValue);
        }
    }
    return {};
}

std::string WriteRules::PlayerRefusal(const protocol::RoomOptions& options,
                                      const Hashtable& changes) {
    for (const auto& [key, value] : changes) {
        if (IsMasterKey(options, key)) {
            return fmt::format("player key '{}' is written by the master client only", key);
        }
    }
    return {};
}

Hashtable WriteRules::WithoutMasterKeys(const protocol::RoomOptions& options,
                                        const Hashtable& changes) {
    Hashtable kept;
    for (const auto& [key, value] : changes) {
        if (!IsMasterKey(options, key)) {
            kept.Set(key, value);
        }
    }
    return kept;
}

size_t WriteRules::EstimateBytes(const protocol::RoomOptions& options) {
    size_t bytes = 0;
    for (const protocol::MemberRoomKey& rule : options.MemberRoomKeys) {
        // A 5-byte key with a 4-byte writer key is charged 8 + 5 + 4 plus the size of the value.
        bytes += RuleOverhead + rule.Key.size() + rule.WriterKey.size() + sizeof(rule.WriterValue);
    }
    for (const std::string& key : options.MasterPlayerKeys) {
        bytes += RuleOverhead + key.size();
    }
    return bytes;
}
