/*
 * Splits a directory address from its right end: the database goes first, then the port, and what
 * is left is the host. Parts left out keep the defaults of RedisEndpoint, and `error` is written
 * only on failure.
 */
#include "platform/directory/RedisEndpoint.h"

#include <fmt/format.h>

#include <charconv>

namespace {

// A decimal number in [low, high] spelling the whole of `text`.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, T low, T high) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end check refuses 6379x;
    // for a uint16_t, 70000 already comes back as an out-of-range error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<RedisEndpoint> RedisEndpoint::Parse(std::string_view address, std::string& error) {
    constexpr std::string_view scheme = "redis://";
    if (!address.starts_with(scheme)) {
        error = "a directory address reads redis://HOST:PORT[/DB]";
        return std::nullopt;
    }
    std::string_view rest = address.substr(scheme.size());
    // The message does not repeat the address, which would put the password into logs.
    if (rest.find('@') != std::string_view::npos) {
        error = "a directory address carries no password; set FOURFOLD_DIRECTORY_PASSWORD";
        return std::nullopt;
    }
    RedisEndpoint endpoint;
    if (size_t slash = rest.find('/'); slash != std::string_view::npos) {
        auto database = ParseNumber<int>(rest.substr(slash + 1), 0, 1 << 16);
        if (!database) {
            error = fmt::format("'{}' is no database number", rest.substr(slash + 1));
            return std::nullopt;
        }
        endpoint.Database = *database;
        rest = rest.substr(0, slash);
    }
    if (size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
        auto port = ParseNumber<uint16_t>(rest.substr(colon + 1), 1, 65535);
        if (!port) {
            error = fmt::format("'{}' is no port", rest.substr(colon + 1));
            return std::nullopt;
        }
        endpoint.Port = *port;
        rest = rest.substr(0, colon);
    }
    if (rest.empty()) {
        error = "a directory address names a host";
        return std::nullopt;
    }
    endpoint.Host = std::string(rest);
    return endpoint;
}

std::string RedisEndpoint::Describe() const {
    return fmt::format("{}:{}/{}", Host, Port, Database);
}
