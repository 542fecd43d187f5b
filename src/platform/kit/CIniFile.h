#pragma once

#include "platform/kit/AtomicFile.h"
#include "platform/kit/String.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace krt {

class IniDocument;

// A sectioned settings file ("[section]", "key=value"). Sections and keys are found ignoring case. Objects
// opened on the same file share what they read and write, so an object opened inside another one's lifetime
// sees its writes and the outer one never overwrites the inner one's. Each object writes the file when it
// goes (or at Flush), merging only the keys written since the file was read into what is on the disk now:
// unknown keys, comments and other programs' changes survive. A missing, truncated or garbled file gives the
// defaults for what cannot be read; a file that cannot be written is reported by Flush and GetLastResult.
class CIniFile
{
public:
    // A bare file name ("quor.gei") lies in the settings folder (special folder 1); a path is taken as given.
    explicit CIniFile(std::string_view fileName);
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;
    ~CIniFile();

    const std::filesystem::path& GetPath() const noexcept;

    bool HasKey(std::string_view section, std::string_view key) const;
    String GetString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    std::int32_t GetLong(std::string_view section, std::string_view key, std::int32_t fallback) const;
    std::uint32_t GetDWORD(std::string_view section, std::string_view key, std::uint32_t fallback) const;
    std::int16_t GetShort(std::string_view section, std::string_view key, std::int16_t fallback) const;
    bool GetBool(std::string_view section, std::string_view key, bool fallback) const;
    double GetDouble(std::string_view section, std::string_view key, double fallback) const;
    // A colour 0x00BBGGRR, stored as "R,G,B".
    std::uint32_t GetColor(std::string_view section, std::string_view key, std::uint32_t fallback) const;
    // The first non-empty value among the key and its fallback keys (the most recent file of several lists).
    String GetLastFile(std::string_view section, std::string_view key, std::string_view fallback1 = {},
                       std::string_view fallback2 = {}, std::string_view fallback3 = {}) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteLong(std::string_view section, std::string_view key, std::int32_t value);
    void WriteDWORD(std::string_view section, std::string_view key, std::uint32_t value);
    void WriteShort(std::string_view section, std::string_view key, std::int16_t value);
    // Written as 0 or 1.
    void WriteBool(std::string_view section, std::string_view key, bool value);
    // Written so that it reads back exactly.
    void WriteDouble(std::string_view section, std::string_view key, double value);
    void WriteColor(std::string_view section, std::string_view key, std::uint32_t color);
    void DeleteKey(std::string_view section, std::string_view key);

    // Writes the changes now; the result says why when the file could not be written.
    FileResult Flush();
    const FileResult& GetLastResult() const noexcept;

private:
    std::shared_ptr<IniDocument> m_document;
};

} // namespace krt
