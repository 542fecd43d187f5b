/*
 * Converts between UTF-8 bytes and code points, and changes letter case by code point arithmetic.
 * Character counts and offsets come from stepping through the text with the decoder, so they agree
 * with it on malformed input, where a bad byte counts as one character. The case functions share
 * two range tests and return a code point outside their ranges unchanged.
 */
#include "platform/kit/Utf8.h"

namespace krt::utf8 {

// `pos` must be below text.size(): the lead byte is read without a check, and the callers here
// test it first.
char32_t Decode(std::string_view text, std::size_t& pos) noexcept
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t c = 0;
    // The smallest code point that needs this sequence length; anything below it is an overlong
    // form, as C0 80 would be for 0.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + extra >= text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(pos + i);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded again as a
        // possible lead: C3 41 gives U+FFFD, then 'A'.
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        // For C3 A9, 0x03 shifted by six bits and joined with 0x29 gives 0xE9.
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return c;
}

void Append(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t OffsetOfCharacter(std::string_view text, std::size_t index) noexcept
{
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < text.size(); ++i)
        Decode(text, pos);
    return pos;
}

std::size_t CountCharacters(std::string_view text) noexcept
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count)
        Decode(text, pos);
    return count;
}

namespace {

// Latin Extended-A pairs an upper and a lower letter on neighbouring code points; in these ranges the
// upper one is at an even code point, elsewhere at an odd one.
bool UpperIsEven(char32_t c) noexcept
{
    return (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
}
bool InPairedRange(char32_t c) noexcept
{
    // 0x130 and 0x131 are left out because their case partners are the ASCII i and I, not each
    // other.
    return (c >= 0x100 && c <= 0x137 && c != 0x130 && c != 0x131) || (c >= 0x139 && c <= 0x148) ||
           (c >= 0x14A && c <= 0x177) || (c >= 0x179 && c <= 0x17E);
}

} // namespace

char32_t ToLower(char32_t c) noexcept
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // 0xD7 is the multiplication sign and 0x3A2 is unassigned, so neither has a lower form 0x20
    // above.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c == 0x178)
        return 0xFF;
    // 0x139 is odd in an odd-upper range, so it becomes 0x13A; 0x13A itself fails the test and
    // stays.
    if (InPairedRange(c) && ((c % 2 == 0) == UpperIsEven(c)))
        return c + 1;
    return c;
}

char32_t ToUpper(char32_t c) noexcept
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    // The final sigma 0x3C2 stays as it is, since 0x20 below it is no letter.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    if (c == 0xFF)
        return 0x178;
    if (InPairedRange(c) && ((c % 2 == 0) != UpperIsEven(c)))
        return c - 1;
    return c;
}

} // namespace krt::utf8
