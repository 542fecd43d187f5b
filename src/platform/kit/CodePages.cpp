/*
 * Converts between bytes and characters with a 128-entry table per page: decoding indexes it,
 * encoding searches it, and values below 0x80 map to themselves.
 */
#include "platform/kit/CodePages.h"

namespace krt {

char32_t DecodeCodePageByte(unsigned char byte, CodePage page) noexcept
{
    if (byte < 0x80)
        return byte;
    const char16_t c = UpperHalfOf(page)[byte - 0x80];
    if (c != 0)
        return c;
    return byte < 0xA0 ? char32_t(byte) : char32_t(0xFFFD);
}

int EncodeCodePageChar(char32_t c, CodePage page) noexcept
{
    if (c < 0x80)
        return static_cast<int>(c);
    // The character is at least 0x80 here, so an unassigned entry's 0 cannot match.
    const std::array<char16_t, 128>& upper = UpperHalfOf(page);
    for (std::size_t i = 0; i < upper.size(); ++i)
        if (upper[i] == c)
            return static_cast<int>(0x80 + i);
    if (c < 0xA0 && upper[c - 0x80] == 0)
        return static_cast<int>(c); // an unassigned byte read as its C1 code point
    return -1;
}

} // namespace krt
