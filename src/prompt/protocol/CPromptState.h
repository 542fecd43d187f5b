#pragma once
#include "platform/kit/CPolyValue.h"
#include "platform/kit/String.h"
#include "prompt/protocol/PromptTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CQUOR;

// A typed alias of a command: what the user types and what it stands for.
struct TAliasItem
{
    krt::String alias;
    krt::String command;
};

// The pairs of an alias file's text: white-space separated words, alias then command, in file order. A word
// longer than 255 characters drops its pair; an odd last word has no partner and is ignored.
std::vector<TAliasItem> ParseAliasText(std::string_view text);

// The host's reader of typed input, given to CQUOR::SetPreParser: true when it turned the text into a point.
class IDlgPromptUserPreParser
{
public:
    virtual bool PreParse(const char* text, double& x, double& y, double& z) = 0;

protected:
    ~IDlgPromptUserPreParser() = default;
};

// Everything of the command line that belongs to one document, held by value by its controller, so that
// switching documents switches the whole context: the aliases, the current actions and ranges, the typed-text
// history, the current line, the history window's text, the defaults and the answer flags. The prompts reach
// it only through CPromptInterface. The history window's text is appended to, never set whole.
class CPromptState
{
public:
    // The string id of the prompt shown when no command runs ("Comando").
    static constexpr std::uint32_t kDefaultPrompt = 11197;
    // Recall keeps at most this many typed texts, oldest first.
    static constexpr std::size_t kMaxCommandHistory = 1000;

    // Reads the alias file.
    CPromptState(CQUOR* owner, std::uint32_t idleCommand, std::uint32_t promptStringId);
    CPromptState(const CPromptState&) = delete;
    CPromptState& operator=(const CPromptState&) = delete;
    ~CPromptState();

    CQUOR* GetQUOR() const noexcept { return m_owner; }
    std::uint32_t GetDefaultPrompt() const noexcept { return promptStringId; }
    // -1 for the command line and the menus, 0 for user commands and the digitizer.
    int GetExecuteMode() const noexcept { return executeMode; }
    void SetExecuteMode(int mode) noexcept { executeMode = mode; }
    const std::vector<TAliasItem>& GetAliases() const noexcept { return aliases; }
    // Replaces the list and writes the alias file.
    void SetAliases(std::vector<TAliasItem> list);
    IDlgPromptUserPreParser* GetPreParser() const noexcept { return preParser; }
    void SetPreParser(IDlgPromptUserPreParser* parser) noexcept { preParser = parser; }
    // A command runs while the prompt shows another number than the idle one.
    bool IsCommandRunning() const noexcept { return currentCommand != idleCommand; }

    // The alias file "Support\utente.alias": one "alias command" pair a line; a word longer than 255
    // characters is refused without overrunning anything.
    void LoadAliases();
    bool SaveAliases() const;

    // Appends a typed text for recall: no two neighbours equal, at most kMaxCommandHistory kept.
    void AddToCommandHistory(const krt::String& text);

    // The fields, named as the protocol names them.
    std::vector<TAliasItem> aliases;
    std::vector<TAction> actions;
    std::vector<krt::String> commandHistory;
    krt::String lineText;
    krt::String messageText;
    krt::String historyText;
    krt::String savedLineText;
    TDoubleRange valueRange;
    TShortRange countRange;
    krt::CPolyValue pointValue;
    krt::CPolyValue numberValue;
    // Counted in characters, not bytes: prompts hold "à".
    std::uint32_t promptLength = 0;
    std::uint32_t currentCommand = 0;
    std::uint32_t idleCommand;
    std::uint32_t promptStringId;
    std::int32_t historyIndex = -1;
    std::int32_t defaultOption = -1;
    std::int32_t executeMode = -1;
    bool acceptEmpty = false;
    bool zeroAllowed = false;
    bool inputEnabled = true;
    bool messageShown = false;
    bool newState = false;
    bool valueReady = false;
    bool lineInHistory = true;
    bool defaultOptionFresh = false;
    bool commandTyped = false;
    IDlgPromptUserPreParser* preParser = nullptr;
    // The line shows a state that a running command asked after its last answer, and no answer (a submitted
    // line, a click) has come since: when the command ends now, that prompt was never answered and stays out
    // of the history.
    bool stateUnanswered = false;

private:
    CQUOR* m_owner;
};
