#include "prompt/protocol/CPromptState.h"

#include "platform/exchange/linetypes/SupportFiles.h"
#include "platform/kit/AtomicFile.h"

#include <filesystem>
#include <string>

namespace {

// The words of the alias file are at most this long; a longer one is skipped whole, with its pair.
constexpr std::size_t kMaxAliasWord = 255;

std::filesystem::path AliasFilePath()
{
    return std::filesystem::path(qor::GetSpecialFolderSubDirPath(1, qor::kAliasFile).str());
}

bool IsBlank(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The white-space separated words of a text, in order; a word longer than the limit stands as an empty word,
// so that the pairing of the others is kept and the pair it belongs to is dropped.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        if (i > start)
            words.push_back(i - start <= kMaxAliasWord ? text.substr(start, i - start) : std::string_view{});
    }
    return words;
}

} // namespace

std::vector<TAliasItem> ParseAliasText(std::string_view text)
{
    const std::vector<std::string_view> words = Words(text);
    std::vector<TAliasItem> aliases;
    for (std::size_t i = 0; i + 1 < words.size(); i += 2)
        if (!words[i].empty() && !words[i + 1].empty())
            aliases.push_back({krt::String(words[i]), krt::String(words[i + 1])});
    return aliases;
}

CPromptState::CPromptState(CQUOR* owner, std::uint32_t idle, std::uint32_t promptId)
    : currentCommand(idle), idleCommand(idle), promptStringId(promptId), m_owner(owner)
{
    LoadAliases();
}

CPromptState::~CPromptState() = default;

void CPromptState::SetAliases(std::vector<TAliasItem> list)
{
    aliases = std::move(list);
    SaveAliases();
}

void CPromptState::LoadAliases()
{
    aliases.clear();
    if (const std::optional<std::string> text = krt::ReadWholeFile(AliasFilePath(), nullptr, std::size_t(1) << 24))
        aliases = ParseAliasText(*text);
}

bool CPromptState::SaveAliases() const
{
    std::string text;
    for (const TAliasItem& item : aliases)
        text += item.alias.str() + ' ' + item.command.str() + '\n';
    const std::filesystem::path path = AliasFilePath();
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    return krt::WriteFileAtomically(path, text).IsOk();
}

void CPromptState::AddToCommandHistory(const krt::String& text)
{
    if (text.IsEmpty())
        return;
    if (commandHistory.size() >= kMaxCommandHistory)
        commandHistory.erase(commandHistory.begin());
    if (commandHistory.empty() || commandHistory.back() != text)
        commandHistory.push_back(text);
}
