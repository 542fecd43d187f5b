#pragma once

#include "platform/kit/Fault.h"
#include "platform/kit/String.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace qor {

// Why a drawing file was refused or not read. The fault's name carries the detail some codes have.
enum class DrawingReadError : std::uint8_t
{
    Unreadable,        // the file could not be read; the fault's reason says why
    NotOpenForReading, // the file was not opened to read
    NoMemory,
    BadGroupCode,
    MissingValue, // a group code without its value at the end of the file
    BinaryTruncated,
    BadNumber,  // name: the group code
    OutOfRange, // name: the group code of an integer beyond 64 bits
    Truncated,  // name: what is missing ("ENDSEC", "SEQEND")
    Expected0,  // name: what was expected there, when it is known
    ExpectedSection,
    UnnamedSection,
    UnexpectedHeaderGroup,
    EndsecBeforeEndblk,
    NoDwgCodec, // no DWG codec is registered
};

// A drawing file refused: the code, the line of an ASCII file (0 when the fault concerns the whole file), the
// byte offset of a binary one, and the detail.
struct DrawingReadFault : krt::Fault<DrawingReadError>
{
    std::optional<std::uint64_t> byte; // where a binary file was refused; line is then 0

    friend bool operator==(const DrawingReadFault&, const DrawingReadFault&) = default;
};

// A fault of the whole file: the code, the file, and the system's reason when there is one.
inline DrawingReadFault FileReadFault(DrawingReadError code, krt::String path, krt::String reason = {})
{
    DrawingReadFault fault;
    fault.code = code;
    fault.path = std::move(path);
    fault.reason = std::move(reason);
    return fault;
}

// What a drawing-file reader tells whoever watches the read (the load progress dialog): the file's version,
// how far it has got, and its messages. The library's own readers hand a failure up as a fault in the error
// description instead, which the engine words and tells.
class IFileReaderMessageLogger
{
public:
    enum class MessageKind : std::uint32_t
    {
        Info = 0,
        Warning = 1,
        Error = 2,
    };

    virtual ~IFileReaderMessageLogger() = default;
    virtual void OnVersion(const krt::String& version) = 0;
    virtual void OnProgress(std::uint32_t done, std::uint32_t total) = 0;
    virtual void OnMessage(MessageKind kind, const krt::String& text) = 0;
};

// A logger that listens to nothing (imports nobody watches).
class CFileReaderMessageLoggerEmpty final : public IFileReaderMessageLogger
{
public:
    void OnVersion(const krt::String&) override {}
    void OnProgress(std::uint32_t, std::uint32_t) override {}
    void OnMessage(MessageKind, const krt::String&) override {}
};

// How a reader of protected drawings asks for the password, and whether to try again after a wrong one.
class IFileReaderPasswordRequest
{
public:
    virtual ~IFileReaderPasswordRequest() = default;
    // True and the password when the user gave one; false when the user declined.
    virtual bool RequestPassword(krt::String& password) = 0;
    virtual bool AskRetryPassword() = 0;
};

// What a read left out or approximated, counted by the kind of thing ("SPLINE", "MTEXT", "paper space"...),
// so the host knows that the document is not the whole file.
class CFileReaderReport
{
public:
    void Count(const krt::String& kind, std::uint32_t n = 1) { m_counts[kind] += n; }
    std::uint32_t GetCount(std::string_view kind) const
    {
        auto it = m_counts.find(krt::String(kind));
        return it == m_counts.end() ? 0 : it->second;
    }
    const std::map<krt::String, std::uint32_t>& GetCounts() const noexcept { return m_counts; }
    bool IsEmpty() const noexcept { return m_counts.empty(); }
    void Clear() { m_counts.clear(); }

private:
    std::map<krt::String, std::uint32_t> m_counts;
};

// The outcome of a read for the host: on failure, the line (or byte offset, for binary files) where the
// reader stopped and why; on success and failure alike, what the reader approximated or left out. The
// library's own readers hand up a fault, which the engine words (core/io/FaultMessages); an outside codec,
// and the engine itself, give their reason in their own words.
class CFileReaderErrorDesc
{
public:
    bool HasError() const noexcept { return m_fault.has_value() || !m_reason.IsEmpty(); }
    // The line of the file (1-based) the error was found at; 0 when it concerns the whole file.
    std::uint64_t GetLine() const noexcept { return m_fault ? m_fault->line : m_line; }
    // The reason given in words; empty for a fault.
    const krt::String& GetReason() const noexcept { return m_reason; }
    const std::optional<DrawingReadFault>& GetFault() const noexcept { return m_fault; }
    void SetError(std::uint64_t line, const krt::String& reason)
    {
        m_fault.reset();
        m_line = line;
        m_reason = reason;
    }
    void SetFault(DrawingReadFault fault)
    {
        m_line = 0;
        m_reason = {};
        m_fault = std::move(fault);
    }
    CFileReaderReport& Report() noexcept { return m_report; }
    const CFileReaderReport& Report() const noexcept { return m_report; }
    void Clear()
    {
        m_line = 0;
        m_reason = {};
        m_fault.reset();
        m_report.Clear();
    }

private:
    std::uint64_t m_line = 0;
    krt::String m_reason;
    std::optional<DrawingReadFault> m_fault;
    CFileReaderReport m_report;
};

class CFileDXFReaderErrorDesc final : public CFileReaderErrorDesc
{};
class CFileDWGReaderErrorDesc final : public CFileReaderErrorDesc
{};

} // namespace qor
