#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/net/wire/Protocol.h"

// One example of every message kind, with fields that exercise every field and value type.
// Their byte forms are pinned in golden_messages.txt (also the seed corpus of the fuzzer).
std::vector<protocol::Message> GoldenMessages();

// The pinned byte forms by message kind: kind byte -> lower-case hex.
std::map<size_t, std::string> LoadGoldenHex();

std::string ToHex(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> FromHex(const std::string& hex);
