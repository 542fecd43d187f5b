#pragma once

#include "platform/exchange/FileReaderInterfaces.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qor::dxf {

// One group of a DXF file: its code and value. ASCII values are the raw text of the line (trimmed); binary
// values of numeric codes arrive already as numbers.
struct Tag
{
    int code = 0;
    std::string_view text; // ASCII value, or the string of a binary string group
    double number = 0.0;   // binary numeric value
    bool binaryNumber = false;
    std::uint64_t where = 0; // line of the code (ASCII) or byte offset (binary)

    bool Is(int c, std::string_view value) const { return code == c && text == value; }
    // The value as a number; false when the text is not one (or is NaN / infinite).
    bool ToDouble(double& value) const;
    bool ToHandle(std::uint64_t& value) const;
};

// Reads the groups of a DXF file held whole in memory, ASCII (CRLF or LF) or binary, one at a time, with
// one group of look-back. Nothing is copied: text values point into the buffer.
class CDxfTokenizer
{
public:
    explicit CDxfTokenizer(std::string_view file);
    // A piece of an ASCII file cut at the start of a line, with the number of lines before it, so that the
    // groups read from it carry the lines of the whole file.
    CDxfTokenizer(std::string_view piece, std::uint64_t linesBefore) : m_data(piece), m_line(linesBefore) {}

    bool IsBinary() const noexcept { return m_binary; }
    // The next group; false at the end of the data or when the data are damaged (then Error() says why).
    bool Next(Tag& tag);
    // Makes the next Next() return this tag again.
    void PushBack(const Tag& tag)
    {
        m_pushed = tag;
        m_hasPushed = true;
    }
    const std::optional<DrawingReadError>& Error() const noexcept { return m_error; }
    std::uint64_t ErrorWhere() const noexcept { return m_errorWhere; }
    // How far the reading got, 0 to the size of the file (for progress).
    std::size_t Position() const noexcept { return m_pos; }
    std::size_t Size() const noexcept { return m_data.size(); }
    // The lines read so far (ASCII).
    std::uint64_t Line() const noexcept { return m_line; }
    bool HasPushedBack() const noexcept { return m_hasPushed; }
    // Goes on reading an ASCII file at the start of a line, with the lines before it.
    void Seek(std::size_t pos, std::uint64_t linesBefore)
    {
        m_pos = pos;
        m_line = linesBefore;
        m_hasPushed = false;
    }

private:
    bool NextAscii(Tag& tag);
    bool NextBinary(Tag& tag);
    bool ReadLine(std::string_view& line);
    bool Fail(DrawingReadError why, std::uint64_t where);

    std::string_view m_data;
    std::size_t m_pos = 0;
    std::uint64_t m_line = 0;
    bool m_binary = false;
    bool m_twoByteCodes = true;
    Tag m_pushed;
    bool m_hasPushed = false;
    std::optional<DrawingReadError> m_error;
    std::uint64_t m_errorWhere = 0;
};

// The kind of value a group code carries.
enum class ValueKind
{
    String,
    Double,
    Int16,
    Int32,
    Int64,
    Bool,
    Binary,
};
ValueKind KindOfCode(int code) noexcept;

} // namespace qor::dxf
