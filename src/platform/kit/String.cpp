/*
 * Implements the character-level work on UTF-8 text: code page conversion, trimming, case mapping,
 * slicing, comparing, replacing and hashing. Loops that need characters call utf8::Decode, which
 * moves the byte position forward itself, so they have no step of their own. Slicing turns
 * character counts into byte offsets before it cuts. Case-blind comparison and hashing share one
 * lower-case mapping, which keeps them consistent with each other.
 */
#include "platform/kit/String.h"

#include "platform/kit/CodePages.h"
#include "platform/kit/Numbers.h"
#include "platform/kit/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>

namespace krt {

namespace {

char32_t FromPage(unsigned char byte, CodePage page)
{
    return DecodeCodePageByte(byte, page);
}

char ToPage(char32_t c, CodePage page)
{
    const int byte = EncodeCodePageChar(c, page);
    return byte < 0 ? '?' : static_cast<char>(byte);
}

// Tests single bytes safely within UTF-8: the bytes of a multi-byte character are all 0x80 or
// above, so trimming never cuts one apart.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Builds a new string because a mapped character may take a different number of bytes from the
// original.
template <class Map>
String MapCharacters(std::string_view text, Map map)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        utf8::Append(out, map(utf8::Decode(text, pos)));
    return String(std::move(out));
}

} // namespace

String String::FromCodePage(std::string_view bytes, CodePage page)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes)
        utf8::Append(out, FromPage(static_cast<unsigned char>(byte), page));
    return String(std::move(out));
}

std::string String::ToCodePage(CodePage page) const
{
    std::string out;
    out.reserve(m_text.size());
    for (std::size_t pos = 0; pos < m_text.size();)
        out += ToPage(utf8::Decode(m_text, pos), page);
    return out;
}

bool String::IsValidUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t before = pos;
        const char32_t c = utf8::Decode(bytes, pos);
        // A replacement character is only valid when it was written as one (three bytes).
        if (c == utf8::kReplacement && pos - before != 3)
            return false;
    }
    return true;
}

// The choice is made for the whole text: a single malformed sequence sends all of it through the
// page. A lone byte E9 is not valid UTF-8, so under Windows-1252 it becomes the two bytes of "é".
String String::FromUtf8OrCodePage(std::string_view bytes, CodePage page)
{
    return IsValidUtf8(bytes) ? String(bytes) : FromCodePage(bytes, page);
}

String String::ValueOf(double value, int digits)
{
    return StringDaDouble(value, 0, digits);
}

String String::ValueOf(long long value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion always fits.
    // to_chars writes no terminator, hence the view that ends at result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return String(std::string_view(buffer, result.ptr));
}

std::size_t String::Length() const noexcept
{
    return utf8::CountCharacters(m_text);
}

String String::Trim() const
{
    return TrimLeft().TrimRight();
}

String String::TrimLeft() const
{
    std::size_t first = 0;
    while (first < m_text.size() && IsBlank(m_text[first]))
        ++first;
    return String(m_text.substr(first));
}

String String::TrimRight() const
{
    std::size_t end = m_text.size();
    while (end > 0 && IsBlank(m_text[end - 1]))
        --end;
    return String(m_text.substr(0, end));
}

String String::ToUpper() const
{
    return MapCharacters(m_text, utf8::ToUpper);
}

String String::ToLower() const
{
    return MapCharacters(m_text, utf8::ToLower);
}

String String::Left(std::size_t characters) const
{
    return String(m_text.substr(0, utf8::OffsetOfCharacter(m_text, characters)));
}

String String::Right(std::size_t characters) const
{
    const std::size_t length = Length();
    // The test also keeps the unsigned subtraction from wrapping. Right(2) of "héllo" has length 5
    // and becomes Mid(3), "lo".
    return characters >= length ? *this : Mid(length - characters);
}

String String::Mid(std::size_t first, std::size_t characters) const
{
    const std::size_t begin = utf8::OffsetOfCharacter(m_text, first);
    const std::string_view rest = std::string_view(m_text).substr(begin);
    if (characters == std::string::npos)
        return String(rest);
    // The count is measured from the start of the rest: Mid(1, 2) of "héllo" leaves "éllo", where
    // two characters end at byte 3, giving "él".
    return String(rest.substr(0, utf8::OffsetOfCharacter(rest, characters)));
}

int String::Compare(std::string_view other) const noexcept
{
    const int order = view().compare(other);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int String::CompareIgnoreCase(std::string_view other) const
{
    // Each text has its own position, since letters that match without case can differ in byte
    // length.
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < m_text.size() && b < other.size()) {
        const char32_t ca = utf8::ToLower(utf8::Decode(m_text, a));
        const char32_t cb = utf8::ToLower(utf8::Decode(other, b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // One text has run out with everything equal so far; the longer one sorts later, so "Ab" comes
    // before "abc".
    if (a < m_text.size())
        return 1;
    return b < other.size() ? -1 : 0;
}

String String::Replace(std::string_view what, std::string_view with) const
{
    // An empty search text is found at every position without moving on, so the loop below would
    // never end.
    if (what.empty())
        return *this;
    std::string out;
    std::size_t from = 0;
    // The search resumes after the match in the source, so inserted text is not searched again:
    // replacing "aa" by "b" in "aaa" gives "ba".
    for (std::size_t found; (found = m_text.find(what, from)) != std::string::npos; from = found + what.size()) {
        out.append(m_text, from, found - from);
        out += with;
    }
    out.append(m_text, from);
    return String(std::move(out));
}

std::ostream& operator<<(std::ostream& out, const String& text)
{
    return out << text.view();
}

std::size_t IgnoreCaseHash::operator()(std::string_view text) const
{
    // FNV-1a over the lower-case code points.
    std::size_t hash = 1469598103934665603ull;
    for (std::size_t pos = 0; pos < text.size();) {
        // Must fold exactly as CompareIgnoreCase does, or names that compare equal would land in
        // different buckets; "Ab" and "aB" both feed in 'a' then 'b'.
        hash ^= utf8::ToLower(utf8::Decode(text, pos));
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace krt
