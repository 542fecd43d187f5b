#pragma once

#include "platform/kit/String.h"

#include <cstdint>
#include <map>

namespace qor {

// What a drawing-file reader tells whoever watches the read (the load progress dialog): the file's version,
// how far it has got, and its messages.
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
// reader stopped and why; on success and failure alike, what the reader approximated or left out.
class CFileReaderErrorDesc
{
public:
    bool HasError() const noexcept { return !m_reason.IsEmpty(); }
    // The line of the file (1-based) the error was found at; 0 when it concerns the whole file.
    std::uint64_t GetLine() const noexcept { return m_line; }
    const krt::String& GetReason() const noexcept { return m_reason; }
    // "riga N: reason", or the reason alone.
    krt::String GetMessage() const;
    void SetError(std::uint64_t line, const krt::String& reason)
    {
        m_line = line;
        m_reason = reason;
    }
    CFileReaderReport& Report() noexcept { return m_report; }
    const CFileReaderReport& Report() const noexcept { return m_report; }
    void Clear()
    {
        m_line = 0;
        m_reason = {};
        m_report.Clear();
    }

private:
    std::uint64_t m_line = 0;
    krt::String m_reason;
    CFileReaderReport m_report;
};

class CFileDXFReaderErrorDesc final : public CFileReaderErrorDesc
{};
class CFileDWGReaderErrorDesc final : public CFileReaderErrorDesc
{};

} // namespace qor
