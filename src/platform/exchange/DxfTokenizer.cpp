#include "platform/exchange/DxfTokenizer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace qor::dxf {

namespace {

// The greatest group code a file may hold, and so the most digits a code line has.
constexpr int kLastCode = 1071;
constexpr std::size_t kCodeDigits = 4;

// The length is given because the signature ends in a zero byte, which a plain literal conversion
// would drop.
constexpr std::string_view kBinarySentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The usual form of a group code line, read at once: blanks, one to four digits, blanks. Anything else is
// left to the general reading, which also tells what is wrong.
bool ReadCode(std::string_view line, int& code)
{
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    const std::size_t first = i;
    int value = 0;
    // Stopping after four digits keeps value at 9999 or less. A fifth digit is left for the loop
    // below, which turns the line down.
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i - first < kCodeDigits)
        value = value * 10 + (line[i++] - '0');
    if (i == first)
        return false;
    for (std::size_t j = i; j < line.size(); ++j)
        if (line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            return false;
    if (value > kLastCode)
        return false;
    code = value;
    return true;
}

// Builds the value by shifting bytes, so the result does not depend on the byte order of the
// machine. Going through the unsigned type keeps the sign bits: FE FF read as int16_t is 0xFFFE,
// that is -2.
template <class T>
T LoadLittle(const char* p)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, p, sizeof(T));
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    T out;
    if constexpr (sizeof(T) == 8) {
        std::memcpy(&out, &v, 8);
    } else {
        using U = std::make_unsigned_t<T>;
        U u = static_cast<U>(v);
        std::memcpy(&out, &u, sizeof(T));
    }
    return out;
}

} // namespace

namespace {

// Codes outside the listed ranges count as strings. 1071 stands alone as Int32 next to the Int16
// range that ends at 1070.
constexpr ValueKind KindOfCodeByRange(int code) noexcept
{
    if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
        (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
        return ValueKind::Double;
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
        (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070))
        return ValueKind::Int16;
    if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 449) || code == 1071)
        return ValueKind::Int32;
    if (code >= 160 && code <= 169)
        return ValueKind::Int64;
    if (code >= 290 && code <= 299)
        return ValueKind::Bool;
    if ((code >= 310 && code <= 319) || code == 1004)
        return ValueKind::Binary;
    return ValueKind::String;
}

// Every group of a file asks for its kind: the ranges are looked up once, here.
constexpr auto kKinds = [] {
    std::array<ValueKind, kLastCode + 1> kinds{};
    for (int code = 0; code <= kLastCode; ++code)
        kinds[static_cast<std::size_t>(code)] = KindOfCodeByRange(code);
    return kinds;
}();

} // namespace

ValueKind KindOfCode(int code) noexcept
{
    // The table covers 0 to kLastCode only; other codes, negative ones included, go through the
    // ranges instead of indexing past it.
    return code >= 0 && code <= kLastCode ? kKinds[static_cast<std::size_t>(code)] : KindOfCodeByRange(code);
}

bool Tag::ToDouble(double& value) const
{
    if (binaryNumber) {
        value = number;
        return std::isfinite(value);
    }
    std::string_view t = text;
    // from_chars does not accept a leading plus sign.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be a number: "1.5x" is refused, although value may have been changed by
    // then.
    if (ec != std::errc() || end != t.data() + t.size())
        return false;
    return std::isfinite(value);
}

bool Tag::ToHandle(std::uint64_t& value) const
{
    // Sixteen hexadecimal digits fill 64 bits, so a longer text is refused before conversion.
    if (text.empty() || text.size() > 16)
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

CDxfTokenizer::CDxfTokenizer(std::string_view file) : m_data(file)
{
    if (m_data.starts_with(kBinarySentinel)) {
        m_binary = true;
        m_pos = kBinarySentinel.size();
        // Version 12 files code groups in one byte, later ones in two: "0 SECTION" tells them apart.
        const std::string_view rest = m_data.substr(m_pos);
        // After the signature, a two-byte code 0 is 00 00, while a one-byte code 0 is followed at
        // once by the "S" of "SECTION".
        m_twoByteCodes = rest.size() >= 2 && rest[0] == 0 && rest[1] == 0;
    } else if (m_data.starts_with("\xEF\xBB\xBF")) {
        m_pos = 3;
    }
}

bool CDxfTokenizer::Fail(DrawingReadError why, std::uint64_t where)
{
    // Only the first error is kept, with its place. Returning false lets the readers end with
    // "return Fail(...)".
    if (!m_error) {
        m_error = why;
        m_errorWhere = where;
    }
    return false;
}

bool CDxfTokenizer::Next(Tag& tag)
{
    // Comes before the error check, so a group pushed back is still delivered after a failure.
    if (m_hasPushed) {
        m_hasPushed = false;
        tag = m_pushed;
        return true;
    }
    if (m_error)
        return false;
    return m_binary ? NextBinary(tag) : NextAscii(tag);
}

bool CDxfTokenizer::ReadLine(std::string_view& line)
{
    if (m_pos >= m_data.size())
        return false;
    const std::size_t eol = m_data.find('\n', m_pos);
    // A last line without a line break is still a line.
    const std::size_t end = eol == std::string_view::npos ? m_data.size() : eol;
    line = m_data.substr(m_pos, end - m_pos);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    m_pos = eol == std::string_view::npos ? m_data.size() : eol + 1;
    // Counted after reading, so m_line is the one-based number of the line just read: with 100
    // lines before a piece, its first line is 101.
    ++m_line;
    return true;
}

bool CDxfTokenizer::NextAscii(Tag& tag)
{
    std::string_view codeLine;
    // Blank lines between groups are tolerated at the very end only.
    if (!ReadLine(codeLine))
        return false;
    const std::uint64_t where = m_line;
    int code = 0;
    if (!ReadCode(codeLine, code)) {
        const std::string_view c = Trim(codeLine);
        // A blank last line ends the data quietly. A blank line earlier on fails below as a bad
        // group code, since from_chars finds no digits.
        if (c.empty() && m_pos >= m_data.size())
            return false;
        // Takes the rarer forms ReadCode declines: "00010" has five digits but is still code 10.
        const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), code);
        if (ec != std::errc() || end != c.data() + c.size() || code < 0 || code > kLastCode)
            return Fail(DrawingReadError::BadGroupCode, where);
    }
    std::string_view value;
    if (!ReadLine(value))
        return Fail(DrawingReadError::MissingValue, where);
    tag = Tag{};
    tag.code = code;
    tag.where = where;
    // Strings keep their inner and trailing blanks; numbers do not care.
    tag.text = KindOfCode(code) == ValueKind::String ? value : Trim(value);
    return true;
}

bool CDxfTokenizer::NextBinary(Tag& tag)
{
    const std::size_t size = m_data.size();
    if (m_pos >= size)
        return false;
    const std::uint64_t where = m_pos;
    int code = 0;
    if (m_twoByteCodes) {
        if (size - m_pos < 2)
            return Fail(DrawingReadError::BinaryTruncated, where);
        code = LoadLittle<std::uint16_t>(m_data.data() + m_pos);
        m_pos += 2;
    } else {
        code = static_cast<unsigned char>(m_data[m_pos++]);
        // In the one-byte form 255 announces a two-byte code: FF 2F 04 is 0x042F, or 1071.
        if (code == 255) {
            if (size - m_pos < 2)
                return Fail(DrawingReadError::BinaryTruncated, where);
            code = LoadLittle<std::uint16_t>(m_data.data() + m_pos);
            m_pos += 2;
        }
    }
    if (code > kLastCode)
        return Fail(DrawingReadError::BadGroupCode, where);
    tag = Tag{};
    tag.code = code;
    tag.where = where;
    // Compares with the bytes left rather than adding to m_pos, so the sum cannot overflow.
    auto need = [&](std::size_t n) { return size - m_pos >= n; };
    switch (KindOfCode(code)) {
    case ValueKind::String: {
        const std::size_t nul = m_data.find('\0', m_pos);
        if (nul == std::string_view::npos)
            return Fail(DrawingReadError::BinaryTruncated, where);
        tag.text = m_data.substr(m_pos, nul - m_pos);
        // Steps over the terminating zero, which is not part of the text.
        m_pos = nul + 1;
        return true;
    }
    case ValueKind::Binary: {
        if (!need(1))
            return Fail(DrawingReadError::BinaryTruncated, where);
        // One byte gives the length, so a chunk has 0 to 255 bytes, and they stay raw in text.
        const std::size_t n = static_cast<unsigned char>(m_data[m_pos++]);
        if (!need(n))
            return Fail(DrawingReadError::BinaryTruncated, where);
        tag.text = m_data.substr(m_pos, n);
        m_pos += n;
        return true;
    }
    case ValueKind::Double:
        if (!need(8))
            return Fail(DrawingReadError::BinaryTruncated, where);
        tag.number = LoadLittle<double>(m_data.data() + m_pos);
        m_pos += 8;
        break;
    case ValueKind::Int16:
        if (!need(2))
            return Fail(DrawingReadError::BinaryTruncated, where);
        tag.number = LoadLittle<std::int16_t>(m_data.data() + m_pos);
        m_pos += 2;
        break;
    case ValueKind::Int32:
        if (!need(4))
            return Fail(DrawingReadError::BinaryTruncated, where);
        tag.number = LoadLittle<std::int32_t>(m_data.data() + m_pos);
        m_pos += 4;
        break;
    case ValueKind::Int64:
        if (!need(8))
            return Fail(DrawingReadError::BinaryTruncated, where);
        tag.number = static_cast<double>(LoadLittle<std::int64_t>(m_data.data() + m_pos));
        m_pos += 8;
        break;
    case ValueKind::Bool:
        if (!need(1))
            return Fail(DrawingReadError::BinaryTruncated, where);
        tag.number = static_cast<unsigned char>(m_data[m_pos++]);
        break;
    }
    tag.binaryNumber = true;
    return true;
}

} // namespace qor::dxf
