#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace krt {

// The 8-bit code pages that files written by other programs may use; text is converted to UTF-8 where read.
enum class CodePage
{
    Windows1252,
    Latin1, // ISO-8859-1
    Windows1250,
    Windows1251,
    Windows1253,
    Windows1254,
    Windows1255,
    Windows1256,
    Windows1257,
    Windows1258,
    Latin2, // ISO-8859-2
    Latin9, // ISO-8859-15
    Dos437,
    Dos850,
};

// The string of every name and text: UTF-8 bytes. Lengths and positions the user sees (Length, Left, Mid)
// count characters; Size counts bytes. Comparisons are exact or, with CompareIgnoreCase, blind to the case of
// Latin, Greek and Cyrillic letters. Find and Size are in bytes.
class String
{
public:
    String() = default;
    String(const char* text) : m_text(text ? text : "") {}
    String(std::string text) : m_text(std::move(text)) {}
    String(std::string_view text) : m_text(text) {}
    String(const char* text, std::size_t bytes) : m_text(text, bytes) {}

    // Conversions to and from an 8-bit code page; characters the page lacks become '?'.
    static String FromCodePage(std::string_view bytes, CodePage page = CodePage::Windows1252);
    std::string ToCodePage(CodePage page = CodePage::Windows1252) const;
    // Text that may be UTF-8 or an 8-bit code page (an older file): kept when valid UTF-8, else converted.
    static String FromUtf8OrCodePage(std::string_view bytes, CodePage page = CodePage::Windows1252);
    static bool IsValidUtf8(std::string_view bytes);

    // Decimal text of a number with a fixed number of decimals, a point as the decimal mark, never "-0".
    static String ValueOf(double value, int digits);
    static String ValueOf(long long value);
    static String ValueOf(int value) { return ValueOf(static_cast<long long>(value)); }

    const std::string& str() const noexcept { return m_text; }
    std::string_view view() const noexcept { return m_text; }
    const char* c_str() const noexcept { return m_text.c_str(); }
    operator std::string_view() const noexcept { return m_text; }
    explicit operator std::string() const { return m_text; }

    bool IsEmpty() const noexcept { return m_text.empty(); }
    std::size_t Size() const noexcept { return m_text.size(); }
    // Number of characters (code points).
    std::size_t Length() const noexcept;

    // A new string without leading and trailing blanks (space, tab, line ends).
    String Trim() const;
    String TrimLeft() const;
    String TrimRight() const;
    String ToUpper() const;
    String ToLower() const;
    // Parts by characters; out-of-range counts are clipped.
    String Left(std::size_t characters) const;
    String Right(std::size_t characters) const;
    String Mid(std::size_t first, std::size_t characters = std::string::npos) const;

    // <0, 0 (equal) or >0, by bytes (which is code-point order for UTF-8).
    int Compare(std::string_view other) const noexcept;
    int CompareIgnoreCase(std::string_view other) const;
    bool EqualsIgnoreCase(std::string_view other) const { return CompareIgnoreCase(other) == 0; }

    bool StartsWith(std::string_view prefix) const noexcept { return view().starts_with(prefix); }
    bool EndsWith(std::string_view suffix) const noexcept { return view().ends_with(suffix); }
    // Byte position of the first occurrence, or npos.
    std::size_t Find(std::string_view what, std::size_t fromByte = 0) const noexcept
    {
        return m_text.find(what, fromByte);
    }
    String Replace(std::string_view what, std::string_view with) const;

    String& operator+=(std::string_view more)
    {
        m_text += more;
        return *this;
    }
    String& operator+=(char c)
    {
        m_text += c;
        return *this;
    }
    friend String operator+(String a, std::string_view b) { return a += b; }
    friend String operator+(std::string_view a, const String& b) { return String(a) += b.view(); }
    friend String operator+(const char* a, const String& b) { return String(a) += b.view(); }
    friend String operator+(String a, const char* b) { return a += std::string_view(b); }
    friend String operator+(String a, const String& b) { return a += b.view(); }

    friend bool operator==(const String& a, const String& b) noexcept { return a.m_text == b.m_text; }
    friend bool operator==(const String& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const String& a, const char* b) noexcept { return a.view() == std::string_view(b); }
    friend bool operator==(const String& a, const std::string& b) noexcept { return a.m_text == b; }
    friend std::strong_ordering operator<=>(const String& a, const String& b) noexcept { return a.m_text <=> b.m_text; }

    // Direct access to the bytes, for readers that fill a buffer.
    std::string& Bytes() noexcept { return m_text; }
    // Room for exactly `bytes` bytes to be filled in place; the string keeps that size.
    char* GetBufferSetLength(std::size_t bytes)
    {
        m_text.resize(bytes);
        return m_text.data();
    }

private:
    std::string m_text;
};

std::ostream& operator<<(std::ostream& out, const String& text);

// Hash that agrees with CompareIgnoreCase, for case-blind indexes of names.
struct IgnoreCaseHash
{
    std::size_t operator()(std::string_view text) const;
};
struct IgnoreCaseEqual
{
    bool operator()(std::string_view a, std::string_view b) const { return String(a).CompareIgnoreCase(b) == 0; }
};

} // namespace krt

template <>
struct std::hash<krt::String>
{
    std::size_t operator()(const krt::String& s) const noexcept { return std::hash<std::string_view>()(s.view()); }
};
