/*
 * Turns the strings of a DXF file into UTF-8 and back. A code page name is looked up in one table
 * to get a TextEncoding, and the same table read the other way gives the name to write. DecodeText
 * and EncodeText then take that encoding and reach the kit's code page functions through
 * CodePageOf, which relies on both enums keeping the same order. The "\U+XXXX" escapes that
 * EncodeText writes, surrogate pairs included, are ones DecodeText reads back. Nothing here keeps
 * state between calls.
 */
#include "platform/exchange/DxfText.h"

#include "platform/kit/CodePages.h"
#include "platform/kit/Utf8.h"

#include <array>
#include <charconv>

namespace qor::dxf {

namespace {

char32_t DecodeByte(unsigned char b, TextEncoding encoding)
{
    return krt::DecodeCodePageByte(b, CodePageOf(encoding));
}

// The byte of the code page for c, or -1.
int EncodeChar(char32_t c, TextEncoding encoding)
{
    return krt::EncodeCodePageChar(c, CodePageOf(encoding));
}

// The names $DWGCODEPAGE gives each page, the first one written.
struct PageName
{
    std::string_view name;
    TextEncoding encoding;
};
// CodePageName returns the first row that has the encoding, so the spelling to be written must
// stand before its aliases. Names must be in upper case, because the lookup compares them with an
// upper-cased name.
constexpr PageName kPageNames[] = {
    {"ANSI_1252", TextEncoding::Windows1252},
    {"ANSI_1250", TextEncoding::Windows1250},
    {"ANSI_1251", TextEncoding::Windows1251},
    {"ANSI_1253", TextEncoding::Windows1253},
    {"ANSI_1254", TextEncoding::Windows1254},
    {"ANSI_1255", TextEncoding::Windows1255},
    {"ANSI_1256", TextEncoding::Windows1256},
    {"ANSI_1257", TextEncoding::Windows1257},
    {"ANSI_1258", TextEncoding::Windows1258},
    {"ISO8859-1", TextEncoding::Latin1},
    {"ISO8859-2", TextEncoding::Latin2},
    {"ISO8859-15", TextEncoding::Latin9},
    {"DOS437", TextEncoding::Dos437},
    {"DOS850", TextEncoding::Dos850},
    {"ISO_8859-1", TextEncoding::Latin1},
    {"ISO8859_1", TextEncoding::Latin1},
    {"ISO_8859-2", TextEncoding::Latin2},
    {"ISO8859_2", TextEncoding::Latin2},
    {"ISO_8859-15", TextEncoding::Latin9},
    {"ISO8859_15", TextEncoding::Latin9},
    {"UTF-8", TextEncoding::Utf8},
    {"UTF8", TextEncoding::Utf8},
};

struct ControlCode
{
    char letter;
    char32_t c;
};
// Letters are matched exactly, so both cases have a row. The last row turns "%%%" into a single
// percent sign.
constexpr ControlCode kControlCodes[] = {
    {'c', 0x2205}, {'C', 0x2205}, {'d', 0x00B0}, {'D', 0x00B0}, {'p', 0x00B1}, {'P', 0x00B1}, {'%', U'%'},
};

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

// The conversions below are plain casts shifted by one, since Utf8 takes the value 0 here. Only
// two pairs are checked, so a page added or moved between them must be placed alike in both enums.
static_assert(static_cast<int>(TextEncoding::Windows1252) == static_cast<int>(krt::CodePage::Windows1252) + 1 &&
              static_cast<int>(TextEncoding::Dos850) == static_cast<int>(krt::CodePage::Dos850) + 1);

krt::CodePage CodePageOf(TextEncoding encoding) noexcept
{
    return encoding == TextEncoding::Utf8 ? krt::CodePage::Windows1252
                                          : static_cast<krt::CodePage>(static_cast<int>(encoding) - 1);
}

TextEncoding EncodingOf(krt::CodePage page) noexcept
{
    return static_cast<TextEncoding>(static_cast<int>(page) + 1);
}

bool EncodingOfCodePage(std::string_view name, TextEncoding& encoding)
{
    const krt::String upper = krt::String(name).Trim().ToUpper();
    // Set before the lookup, so an empty name succeeds with Windows-1252 and an unknown one
    // returns false with the same value in place.
    encoding = TextEncoding::Windows1252;
    if (upper.IsEmpty())
        return true;
    for (const PageName& page : kPageNames)
        if (upper == page.name) {
            encoding = page.encoding;
            return true;
        }
    return false;
}

std::string_view CodePageName(TextEncoding encoding) noexcept
{
    for (const PageName& page : kPageNames)
        if (page.encoding == encoding)
            return page.name;
    return "ANSI_1252";
}

krt::String DecodeText(std::string_view bytes, TextEncoding encoding)
{
    std::string out;
    out.reserve(bytes.size());
    // Plain ASCII without escapes, the common case, is taken as it is.
    bool plain = true;
    for (char ch : bytes)
        if (static_cast<unsigned char>(ch) >= 0x80 || ch == '\\' || ch == '%') {
            plain = false;
            break;
        }
    if (plain)
        return krt::String(bytes);
    // Validity is judged for the whole string: one bad sequence makes every byte from 0x80 up in
    // it decode as Windows-1252, not just the bad one.
    const bool utf8 = encoding == TextEncoding::Utf8 && krt::String::IsValidUtf8(bytes);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char ch = bytes[i];
        // An escape is seven bytes long, and the length test comes before the indexing so that
        // bytes[i + 6] is in range.
        if (ch == '\\' && i + 7 <= bytes.size() && (bytes[i + 1] == 'U' || bytes[i + 1] == 'u') &&
            bytes[i + 2] == '+' && IsHex(bytes[i + 3]) && IsHex(bytes[i + 4]) && IsHex(bytes[i + 5]) &&
            IsHex(bytes[i + 6])) {
            unsigned value = 0;
            std::from_chars(bytes.data() + i + 3, bytes.data() + i + 7, value, 16);
            std::size_t next = i + 7;
            // Four digits each; a character beyond the first plane comes as a surrogate pair of escapes.
            if (value >= 0xD800 && value <= 0xDBFF && next + 7 <= bytes.size() && bytes[next] == '\\' &&
                (bytes[next + 1] == 'U' || bytes[next + 1] == 'u') && bytes[next + 2] == '+' &&
                IsHex(bytes[next + 3]) && IsHex(bytes[next + 4]) && IsHex(bytes[next + 5]) && IsHex(bytes[next + 6])) {
                unsigned low = 0;
                std::from_chars(bytes.data() + next + 3, bytes.data() + next + 7, low, 16);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // For "\U+D83D\U+DE00" the high half gives 0x3D << 10 = 0xF400 and the low
                    // half 0x200, so the value is 0x10000 + 0xF600 = 0x1F600.
                    value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
                    next += 7;
                }
            }
            // Zero and a surrogate without its partner become the replacement character. In that
            // case next still points just after the first escape, so whatever follows is read on
            // its own.
            if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
                value = 0xFFFD;
            krt::utf8::Append(out, static_cast<char32_t>(value));
            i = next;
            continue;
        }
        // With an unlisted letter nothing is consumed here, and the percent signs are copied below
        // as ordinary characters: "%%u" stays "%%u".
        if (ch == '%' && i + 2 < bytes.size() && bytes[i + 1] == '%') {
            bool done = false;
            for (const ControlCode& code : kControlCodes)
                if (bytes[i + 2] == code.letter) {
                    krt::utf8::Append(out, code.c);
                    i += 3;
                    done = true;
                    break;
                }
            if (done)
                continue;
        }
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
            ++i;
        } else if (utf8) {
            std::size_t pos = i;
            const char32_t c = krt::utf8::Decode(bytes, pos);
            krt::utf8::Append(out, c);
            // Moves on by at least one byte, so the loop ends even if the decoder did not advance.
            i = pos > i ? pos : i + 1;
        } else {
            krt::utf8::Append(out,
                              DecodeByte(b, encoding == TextEncoding::Utf8 ? TextEncoding::Windows1252 : encoding));
            ++i;
        }
    }
    return krt::String(std::move(out));
}

std::string EncodeText(std::string_view utf8, TextEncoding encoding)
{
    std::string out;
    out.reserve(utf8.size());
    // Pads to four digits and raises to upper case what to_chars writes in lower case: 0xA becomes
    // "\U+000A".
    auto escape = [&out](char32_t c) {
        char buffer[16];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned>(c), 16);
        (void)ec;
        const std::size_t digits = static_cast<std::size_t>(end - buffer);
        out += "\\U+";
        for (std::size_t n = digits; n < 4; ++n)
            out += '0';
        for (char* p = buffer; p != end; ++p)
            out += static_cast<char>(*p >= 'a' ? *p - 'a' + 'A' : *p);
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b == '\n' || b == '\r') {
            escape(b);
            ++i;
            continue;
        }
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        std::size_t pos = i;
        const char32_t c = krt::utf8::Decode(utf8, pos);
        if (pos <= i)
            pos = i + 1;
        if (encoding == TextEncoding::Utf8) {
            krt::utf8::Append(out, c);
        } else if (const int byte = EncodeChar(c, encoding); byte >= 0) {
            out += static_cast<char>(byte);
        } else if (c > 0xFFFF) {
            // A character past 0xFFFF does not fit four digits, so it goes out as two escapes:
            // 0x1F600 less 0x10000 is 0xF600, which splits into 0x3D and 0x200 and gives D83D and
            // DE00.
            escape(0xD800 + ((c - 0x10000) >> 10));
            escape(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            escape(c);
        }
        i = pos;
    }
    return out;
}

} // namespace qor::dxf
