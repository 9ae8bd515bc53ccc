#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Text that a record of which there are many keeps for long (a connection's user id and
// nickname): 16 bytes, holding up to 15 bytes of text itself and a longer text in one
// allocation of its own size. A text moved from is empty.
class CompactText {
public:
    CompactText() = default;
    explicit CompactText(std::string_view text);
    CompactText(const CompactText& other) : CompactText(other.View()) {}
    CompactText(CompactText&& other) noexcept;
    CompactText& operator=(const CompactText& other);
    CompactText& operator=(CompactText&& other) noexcept;
    ~CompactText();

    std::string_view View() const;
    std::string Str() const { return std::string(View()); }
    bool operator==(std::string_view text) const { return View() == text; }

private:
    static constexpr size_t Bytes = 16;
    static constexpr size_t InlineBytes = Bytes - 1;
    static constexpr uint8_t OnHeap = 0xff;  // the tag of a text on the heap

    // The last byte is the tag: the length of a text held inline (from the first byte), or
    // OnHeap for a text on the heap, whose address and length the first bytes hold.
    uint8_t Tag() const { return static_cast<uint8_t>(_raw[InlineBytes]); }
    const char* HeapData() const;
    uint32_t HeapSize() const;
    void Release();

    alignas(8) char _raw[Bytes] = {};
};
