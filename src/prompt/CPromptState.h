#pragma once
#include "platform/kit/String.h"

#include <cstdint>
#include <vector>

class CQUOR;
class IDlgPromptUserPreParser;

// A typed alias of a command: what the user types and what it stands for.
struct TAliasItem
{
    krt::String alias;
    krt::String command;
};

// Reads the host's commands typed in the command line before the library does.
class IDlgPromptUserPreParser
{
public:
    virtual ~IDlgPromptUserPreParser() = default;
    // True when the host took the text.
    virtual bool PreParse(const krt::String& text) = 0;
};

// The prompt state of one document: where its commands came from (execute mode), the default prompt, the
// aliases of the command names and the host's pre-parser. Held by value by the controller.
class CPromptState
{
public:
    // The string id of the prompt shown when no command runs ("Comando").
    static constexpr std::uint32_t kDefaultPrompt = 11197;

    CPromptState(CQUOR* quor, int flags, std::uint32_t defaultPrompt);
    CPromptState(const CPromptState&) = delete;
    CPromptState& operator=(const CPromptState&) = delete;
    ~CPromptState();

    CQUOR* GetQUOR() const noexcept { return m_quor; }
    std::uint32_t GetDefaultPrompt() const noexcept { return m_defaultPrompt; }
    // -1 for the command line and the menus, 0 for user commands and the digitizer.
    int GetExecuteMode() const noexcept { return m_executeMode; }
    void SetExecuteMode(int mode) noexcept { m_executeMode = mode; }
    const std::vector<TAliasItem>& GetAliases() const noexcept { return m_aliases; }
    void SetAliases(std::vector<TAliasItem> aliases) { m_aliases = std::move(aliases); }
    IDlgPromptUserPreParser* GetPreParser() const noexcept { return m_preParser; }
    void SetPreParser(IDlgPromptUserPreParser* parser) noexcept { m_preParser = parser; }

private:
    CQUOR* m_quor;
    std::uint32_t m_defaultPrompt;
    int m_executeMode = -1;
    std::vector<TAliasItem> m_aliases;
    IDlgPromptUserPreParser* m_preParser = nullptr;
};
