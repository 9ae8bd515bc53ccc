/*
 * Turns typed text into a host and a port: it trims blanks, cuts at the last colon and checks both
 * halves, giving nullopt at the first check that fails.
 */
#include "platform/net/service/ServerAddress.h"

#include <algorithm>
#include <cctype>

#include "platform/net/wire/Protocol.h"

std::optional<ServerAddress> ServerAddress::Parse(const std::string& text,
                                                  ServerAddressRules rules) {
    // Taking the character as unsigned char keeps bytes above 127 from reaching std::isspace as
    // negative numbers, which is undefined.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search stops at `begin`, so a text of blanks alone gives an empty address.
    const auto end =
        std::find_if_not(text.rbegin(), std::make_reverse_iterator(begin), blank).base();
    const std::string address(begin, end);
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos) {
        if (address.empty() || rules.DefaultPort == 0 ||
            std::any_of(address.begin(), address.end(), blank)) {
            return std::nullopt;
        }
        return ServerAddress{address, rules.DefaultPort};
    }
    if (colon == 0 || colon + 1 >= address.size()) {
        return std::nullopt;
    }
    const std::string host = address.substr(0, colon);
    const std::string digits = address.substr(colon + 1);
    const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    // Five digits at most keep std::stoi from throwing: 99999 converts and fails the range check
    // below, while "000080" is refused here.
    if (digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), digit) ||
        std::any_of(host.begin(), host.end(), blank)) {
        return std::nullopt;
    }
    const int port = std::stoi(digits);
    if (port > 65535 || (port == 0 && !rules.AllowAnyPort)) {
        return std::nullopt;
    }
    return ServerAddress{host, static_cast<uint16_t>(port)};
}

std::optional<ServerAddress> ServerAddress::ParseRoomServer(const std::string& text) {
    return Parse(text, {.DefaultPort = protocol::DefaultPort});
}
