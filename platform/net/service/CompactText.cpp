/*
 * Stores a text either inside the object or in an owned heap block, and tells the two apart by the
 * last raw byte. All zero bytes mean an empty inline text, so clearing the bytes is how moves and
 * Release give up ownership.
 */
#include "platform/net/service/CompactText.h"

#include <cstring>

static_assert(sizeof(CompactText) == 16, "a compact text takes two words");

namespace {

// Where the address and the length of a text on the heap lie in the raw bytes.
constexpr size_t SizeOffset = sizeof(char*);
// With 8-byte pointers the address takes bytes 0 to 7 and the length bytes 8 to 11, well clear of
// the tag in byte 15.
static_assert(SizeOffset + sizeof(uint32_t) < 16, "the heap form leaves the tag byte free");

}  // namespace

CompactText::CompactText(std::string_view text) {
    // 15 bytes still fit, with tag 15; 16 bytes go to the heap. Inline tags stay within 0..15 and
    // cannot be mistaken for OnHeap.
    if (text.size() <= InlineBytes) {
        std::memcpy(_raw, text.data(), text.size());
        _raw[InlineBytes] = static_cast<char>(text.size());
        return;
    }
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    const auto size = static_cast<uint32_t>(text.size());
    std::memcpy(_raw, &data, sizeof data);
    std::memcpy(_raw + SizeOffset, &size, sizeof size);
    _raw[InlineBytes] = static_cast<char>(OnHeap);
}

CompactText::CompactText(CompactText&& other) noexcept {
    std::memcpy(_raw, other._raw, Bytes);
    std::memset(other._raw, 0, Bytes);  // a text on the heap is this one's now
}

CompactText& CompactText::operator=(const CompactText& other) {
    // The copy is made before anything is released, so a failed allocation leaves this text as it
    // was.
    if (this != &other) {
        *this = CompactText(other);
    }
    return *this;
}

CompactText& CompactText::operator=(CompactText&& other) noexcept {
    // Without this check a self-move would release the text and then copy the cleared bytes.
    if (this != &other) {
        Release();
        std::memcpy(_raw, other._raw, Bytes);
        std::memset(other._raw, 0, Bytes);
    }
    return *this;
}

CompactText::~CompactText() {
    Release();
}

const char* CompactText::HeapData() const {
    const char* data = nullptr;
    std::memcpy(&data, _raw, sizeof data);
    return data;
}

uint32_t CompactText::HeapSize() const {
    uint32_t size = 0;
    std::memcpy(&size, _raw + SizeOffset, sizeof size);
    return size;
}

std::string_view CompactText::View() const {
    // The view borrows from this object: it ends when the text is assigned, moved from or
    // destroyed.
    return Tag() == OnHeap ? std::string_view(HeapData(), HeapSize())
                           : std::string_view(_raw, Tag());
}

void CompactText::Release() {
    if (Tag() == OnHeap) {
        delete[] HeapData();
    }
    // Clears the tag as well, so that a second Release finds no heap block to free.
    std::memset(_raw, 0, Bytes);
}
