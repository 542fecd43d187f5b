#include "platform/kit/CIniFile.h"

#include "platform/kit/Numbers.h"
#include "platform/kit/SpecialFolders.h"

#include <charconv>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace krt {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxIniBytes = 16u << 20;

std::string_view TrimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text)
{
    return String(text).ToLower().str();
}

// One line of the file: a key with its value, or anything else kept as it was written.
struct Line
{
    std::string raw;
    std::string key;   // empty for comments and unreadable lines
    std::string value; // as read: unquoted
    bool removed = false;
};

struct Section
{
    std::string name;
    std::string header; // the line as written; empty for the lines before the first section
    std::vector<Line> lines;
    std::unordered_map<std::string, std::size_t> index; // lower-case key -> line
};

// The parsed file: sections in file order.
class IniLines
{
public:
    IniLines() { m_sections.push_back({}); }

    void Parse(std::string_view text)
    {
        m_sections.clear();
        m_index.clear();
        m_sections.push_back({});
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            ParseLine(line);
        }
    }

    std::string Serialize() const
    {
        std::string out;
        for (const Section& section : m_sections) {
            if (!section.header.empty())
                out.append(section.header).append("\n");
            for (const Line& line : section.lines)
                if (!line.removed)
                    out.append(line.raw).append("\n");
        }
        return out;
    }

    const Line* Find(std::string_view section, std::string_view key) const
    {
        const auto s = m_index.find(Lower(section));
        if (s == m_index.end())
            return nullptr;
        const Section& found = m_sections[s->second];
        const auto k = found.index.find(Lower(key));
        return k == found.index.end() ? nullptr : &found.lines[k->second];
    }

    void Set(std::string_view section, std::string_view key, std::string_view value)
    {
        Section& s = SectionFor(section);
        const std::string lowerKey = Lower(key);
        const auto k = s.index.find(lowerKey);
        Line* line = nullptr;
        if (k != s.index.end()) {
            line = &s.lines[k->second];
        } else {
            // After the section's last key, before any blank or comment lines that end it.
            std::size_t at = s.lines.size();
            while (at > 0 && s.lines[at - 1].key.empty())
                --at;
            s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at), Line{});
            Reindex(s);
            line = &s.lines[at];
            line->key = std::string(key);
            s.index[lowerKey] = at;
        }
        line->value = std::string(value);
        line->removed = false;
        line->raw = line->key + "=" + Quote(value);
    }

    void Remove(std::string_view section, std::string_view key)
    {
        const auto s = m_index.find(Lower(section));
        if (s == m_index.end())
            return;
        Section& found = m_sections[s->second];
        const auto k = found.index.find(Lower(key));
        if (k != found.index.end()) {
            found.lines[k->second].removed = true;
            found.index.erase(k);
        }
    }

private:
    static std::string Quote(std::string_view value)
    {
        std::string text(value);
        for (char& c : text)
            if (c == '\n' || c == '\r')
                c = ' ';
        const bool needs = !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                             text.back() == '\t' || text.front() == '"');
        return needs ? "\"" + text + "\"" : text;
    }

    static std::string Unquote(std::string_view value)
    {
        value = TrimBlanks(value);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return std::string(value);
    }

    void ParseLine(std::string_view line)
    {
        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed.starts_with('[')) {
            const std::size_t close = trimmed.find(']');
            if (close != std::string_view::npos) {
                const std::string name(TrimBlanks(trimmed.substr(1, close - 1)));
                const std::string lower = Lower(name);
                if (const auto known = m_index.find(lower); known != m_index.end()) {
                    // A section written twice: its keys join the first one's, the repeated header is kept.
                    Section& s = m_sections[known->second];
                    s.lines.push_back(Line{std::string(line), {}, {}, false});
                    m_current = known->second;
                } else {
                    m_sections.push_back(Section{name, std::string(line), {}, {}});
                    m_current = m_sections.size() - 1;
                    m_index[lower] = m_current;
                }
                return;
            }
        }
        Section& s = m_sections[m_current];
        Line parsed{std::string(line), {}, {}, false};
        const std::size_t equals = trimmed.find('=');
        const bool comment = trimmed.starts_with(';') || trimmed.starts_with('#');
        if (!comment && equals != std::string_view::npos && equals > 0) {
            const std::string key(TrimBlanks(trimmed.substr(0, equals)));
            const std::string lower = Lower(key);
            // A key written twice: the first one counts, as readers of such files do.
            if (!s.index.contains(lower)) {
                parsed.key = key;
                parsed.value = Unquote(trimmed.substr(equals + 1));
                s.index[lower] = s.lines.size();
            }
        }
        s.lines.push_back(std::move(parsed));
    }

    Section& SectionFor(std::string_view name)
    {
        const std::string lower = Lower(name);
        if (const auto found = m_index.find(lower); found != m_index.end())
            return m_sections[found->second];
        Section& last = m_sections.back();
        if (!last.lines.empty() && !last.lines.back().raw.empty())
            last.lines.push_back(Line{}); // a blank line between sections
        m_sections.push_back(Section{std::string(name), "[" + std::string(name) + "]", {}, {}});
        m_index[lower] = m_sections.size() - 1;
        return m_sections.back();
    }

    static void Reindex(Section& s)
    {
        s.index.clear();
        for (std::size_t i = 0; i < s.lines.size(); ++i)
            if (!s.lines[i].key.empty() && !s.lines[i].removed)
                s.index.emplace(Lower(s.lines[i].key), i);
    }

    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_index;
    std::size_t m_current = 0;
};

std::optional<std::int64_t> ReadInteger(std::string_view text)
{
    text = TrimBlanks(text);
    if (text.starts_with("0x") || text.starts_with("0X")) {
        std::uint64_t value = 0;
        const auto digits = text.substr(2);
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() ||
            value > 0xFFFFFFFFull)
            return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    return ParseInteger(text);
}

template <class T>
T ReadRanged(const std::optional<std::int64_t>& value, T fallback)
{
    if (!value || *value < std::numeric_limits<T>::min() || *value > std::numeric_limits<T>::max())
        return fallback;
    return static_cast<T>(*value);
}

} // namespace

// The shared state of every CIniFile open on one file.
class IniDocument
{
public:
    explicit IniDocument(fs::path path) : path(std::move(path)) { Load(); }

    void Load()
    {
        FileResult failure;
        if (const auto bytes = ReadWholeFile(path, &failure, kMaxIniBytes))
            text.Parse(String::FromUtf8OrCodePage(*bytes).view());
        else
            text.Parse({});
    }

    void Write(std::string_view section, std::string_view key, std::optional<std::string> value)
    {
        if (value)
            text.Set(section, key, *value);
        else
            text.Remove(section, key);
        const std::string id = Lower(section) + '\n' + Lower(key);
        if (const auto known = changeIndex.find(id); known != changeIndex.end()) {
            changes[known->second].value = std::move(value);
        } else {
            changeIndex[id] = changes.size();
            changes.push_back({std::string(section), std::string(key), std::move(value)});
        }
    }

    FileResult Flush()
    {
        if (changes.empty())
            return lastResult = {};
        // Merge into what is on the disk now: another program, or this one through another path, may have
        // written the file since it was read.
        IniLines merged;
        if (const auto bytes = ReadWholeFile(path, nullptr, kMaxIniBytes))
            merged.Parse(String::FromUtf8OrCodePage(*bytes).view());
        for (const Change& change : changes) {
            if (change.value)
                merged.Set(change.section, change.key, *change.value);
            else
                merged.Remove(change.section, change.key);
        }
        std::error_code ignored;
        fs::create_directories(path.parent_path(), ignored);
        lastResult = WriteFileAtomically(path, merged.Serialize());
        if (lastResult) {
            text = std::move(merged);
            changes.clear();
            changeIndex.clear();
        }
        return lastResult;
    }

    struct Change
    {
        std::string section;
        std::string key;
        std::optional<std::string> value; // none: removed
    };

    const fs::path path;
    IniLines text;
    std::vector<Change> changes;
    std::unordered_map<std::string, std::size_t> changeIndex;
    FileResult lastResult;
};

namespace {

fs::path IniPath(std::string_view fileName)
{
    const String name = NormalizeSeparators(fileName);
    fs::path path(name.str());
    if (!path.has_parent_path())
        path = GetSpecialFolder(SpecialFolder::Settings) / path;
    std::error_code ignored;
    const fs::path canonical = fs::weakly_canonical(path, ignored);
    return ignored ? path : canonical;
}

// The documents open now, by path. The GUI thread is the only user.
std::map<fs::path, std::weak_ptr<IniDocument>>& OpenDocuments()
{
    static std::map<fs::path, std::weak_ptr<IniDocument>> open;
    return open;
}

} // namespace

CIniFile::CIniFile(std::string_view fileName)
{
    const fs::path path = IniPath(fileName);
    auto& open = OpenDocuments();
    if (const auto found = open.find(path); found != open.end())
        m_document = found->second.lock();
    if (!m_document) {
        m_document = std::make_shared<IniDocument>(path);
        open[path] = m_document;
    }
}

CIniFile::~CIniFile()
{
    m_document->Flush();
    if (m_document.use_count() == 1) {
        auto& open = OpenDocuments();
        if (const auto found = open.find(m_document->path); found != open.end() && found->second.lock() == m_document)
            open.erase(found);
    }
}

const fs::path& CIniFile::GetPath() const noexcept
{
    return m_document->path;
}

bool CIniFile::HasKey(std::string_view section, std::string_view key) const
{
    return m_document->text.Find(section, key) != nullptr;
}

String CIniFile::GetString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const Line* line = m_document->text.Find(section, key);
    return String(line ? std::string_view(line->value) : fallback);
}

std::int32_t CIniFile::GetLong(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    const Line* line = m_document->text.Find(section, key);
    return line ? ReadRanged<std::int32_t>(ReadInteger(line->value), fallback) : fallback;
}

std::uint32_t CIniFile::GetDWORD(std::string_view section, std::string_view key, std::uint32_t fallback) const
{
    const Line* line = m_document->text.Find(section, key);
    return line ? ReadRanged<std::uint32_t>(ReadInteger(line->value), fallback) : fallback;
}

std::int16_t CIniFile::GetShort(std::string_view section, std::string_view key, std::int16_t fallback) const
{
    const Line* line = m_document->text.Find(section, key);
    return line ? ReadRanged<std::int16_t>(ReadInteger(line->value), fallback) : fallback;
}

bool CIniFile::GetBool(std::string_view section, std::string_view key, bool fallback) const
{
    const Line* line = m_document->text.Find(section, key);
    if (!line)
        return fallback;
    const String value = String(line->value).ToLower();
    if (value == "1" || value == "true" || value == "yes" || value == "on")
        return true;
    if (value == "0" || value == "false" || value == "no" || value == "off")
        return false;
    return fallback;
}

double CIniFile::GetDouble(std::string_view section, std::string_view key, double fallback) const
{
    const Line* line = m_document->text.Find(section, key);
    if (!line)
        return fallback;
    return ParseDouble(line->value).value_or(fallback);
}

std::uint32_t CIniFile::GetColor(std::string_view section, std::string_view key, std::uint32_t fallback) const
{
    const Line* line = m_document->text.Find(section, key);
    if (!line)
        return fallback;
    std::string_view rest = line->value;
    std::uint32_t parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        const auto value = ParseInteger(part);
        if (!value || *value < 0 || *value > 255 || (i < 2) == (comma == std::string_view::npos)) {
            // Not "R,G,B": perhaps the colour as one number.
            return i == 0 && comma == std::string_view::npos
                       ? ReadRanged<std::uint32_t>(ReadInteger(line->value), fallback) & 0xFFFFFFu
                       : fallback;
        }
        parts[i] = static_cast<std::uint32_t>(*value);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return parts[0] | (parts[1] << 8) | (parts[2] << 16);
}

String CIniFile::GetLastFile(std::string_view section, std::string_view key, std::string_view fallback1,
                             std::string_view fallback2, std::string_view fallback3) const
{
    for (const std::string_view candidate : {key, fallback1, fallback2, fallback3}) {
        if (candidate.empty())
            continue;
        const Line* line = m_document->text.Find(section, candidate);
        if (line && !line->value.empty())
            return String(line->value);
    }
    return {};
}

void CIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    m_document->Write(section, key, std::string(value));
}

void CIniFile::WriteLong(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, String::ValueOf(static_cast<long long>(value)).view());
}

void CIniFile::WriteDWORD(std::string_view section, std::string_view key, std::uint32_t value)
{
    WriteString(section, key, String::ValueOf(static_cast<long long>(value)).view());
}

void CIniFile::WriteShort(std::string_view section, std::string_view key, std::int16_t value)
{
    WriteString(section, key, String::ValueOf(static_cast<long long>(value)).view());
}

void CIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void CIniFile::WriteDouble(std::string_view section, std::string_view key, double value)
{
    WriteString(section, key, ExactDoubleText(value).view());
}

void CIniFile::WriteColor(std::string_view section, std::string_view key, std::uint32_t color)
{
    WriteString(section, key,
                krt_sprintf("%u,%u,%u", color & 0xFFu, (color >> 8) & 0xFFu, (color >> 16) & 0xFFu).view());
}

void CIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    m_document->Write(section, key, std::nullopt);
}

FileResult CIniFile::Flush()
{
    return m_document->Flush();
}

const FileResult& CIniFile::GetLastResult() const noexcept
{
    return m_document->lastResult;
}

} // namespace krt
