#include "platform/exchange/DxfText.h"

#include "platform/kit/Utf8.h"

#include <array>
#include <charconv>

namespace qor::dxf {

namespace {

// Windows-1252 bytes 0x80 to 0x9F (0: unassigned).
constexpr std::array<char32_t, 32> kCp1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t DecodeByte(unsigned char b, TextEncoding encoding)
{
    if (b >= 0x80 && b <= 0x9F && encoding == TextEncoding::Windows1252) {
        const char32_t c = kCp1252High[b - 0x80];
        return c ? c : b;
    }
    return b;
}

// The byte of the code page for c, or -1.
int EncodeChar(char32_t c, TextEncoding encoding)
{
    if (c < 0x80)
        return static_cast<int>(c);
    if (encoding == TextEncoding::Windows1252)
        for (std::size_t i = 0; i < kCp1252High.size(); ++i)
            if (kCp1252High[i] == c)
                return static_cast<int>(0x80 + i);
    if (c >= 0xA0 && c <= 0xFF)
        return static_cast<int>(c);
    if (encoding == TextEncoding::Latin1 && c >= 0x80 && c <= 0x9F)
        return static_cast<int>(c);
    return -1;
}

struct ControlCode
{
    char letter;
    char32_t c;
};
constexpr ControlCode kControlCodes[] = {
    {'c', 0x2205}, {'C', 0x2205}, {'d', 0x00B0}, {'D', 0x00B0}, {'p', 0x00B1}, {'P', 0x00B1}, {'%', U'%'},
};

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

bool EncodingOfCodePage(std::string_view name, TextEncoding& encoding)
{
    krt::String upper = krt::String(name).Trim().ToUpper();
    if (upper == "ANSI_1252" || upper == "DOS850" || upper == "ANSI_1250" || upper.IsEmpty()) {
        // 1250 and DOS 850 share the ASCII half; their letters differ, which the caller reports.
        encoding = TextEncoding::Windows1252;
        return upper != "ANSI_1250" && upper != "DOS850";
    }
    if (upper == "ISO8859-1" || upper == "ISO_8859-1" || upper == "ISO8859_1") {
        encoding = TextEncoding::Latin1;
        return true;
    }
    if (upper == "UTF-8" || upper == "UTF8") {
        encoding = TextEncoding::Utf8;
        return true;
    }
    encoding = TextEncoding::Windows1252;
    return false;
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
    const bool utf8 = encoding == TextEncoding::Utf8 && krt::String::IsValidUtf8(bytes);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char ch = bytes[i];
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
                    value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
                    next += 7;
                }
            }
            if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
                value = 0xFFFD;
            krt::utf8::Append(out, static_cast<char32_t>(value));
            i = next;
            continue;
        }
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
