#pragma once
#include "platform/kit/ISingleton.h"
#include "platform/kit/String.h"

#include <cstdint>
#include <limits>
#include <vector>

class CPromptState;
struct TAliasItem;
class IDlgPromptUserPreParser;

// One option of a prompt: its action id and the text that names it.
struct TAction
{
    long id = 0;
    krt::String text;
};
// The integer and real ranges a prompt accepts.
struct TShortRange
{
    bool active = false;
    short low = 0;
    short high = 0;
};
struct TDoubleRange
{
    double low = std::numeric_limits<double>::lowest();
    double high = std::numeric_limits<double>::max();
};

// A prompt window (the command line, the dynamic-input fields) as the prompt interface drives it.
class ICommandPrompt
{
public:
    virtual ~ICommandPrompt() = default;
    virtual void StartCommand(std::uint32_t commandId) = 0;
    virtual void ShowUserCommand(const krt::String& text, bool echo) = 0;
    virtual void SetNextState(const std::vector<TAction>& options, const TShortRange& shorts,
                              const TDoubleRange& doubles, bool keywords, bool input) = 0;
    // Shows the current state again; shown tells whether this prompt is the one that shows it.
    virtual void UpdatePrompt(bool shown) = 0;
    virtual void ShowText(const krt::String& text, bool endLine) = 0;
    // Submits the typed text as Enter would; false when it could not be.
    virtual bool SubmitTypedInput(bool execute) = 0;
    virtual bool HasFocus() const = 0;
};

// The process's prompt: routes a document's prompts to the command line or to the floating dynamic-input
// fields, whichever is active. The members here are those the controller calls.
class CPromptInterface : public krt::TSingleton<CPromptInterface>
{
public:
    static CPromptInterface* GetInstancePtr() { return &GetInstance(); }

    void SetExecuteMode(CPromptState* state, int mode);
    int GetExecuteMode(const CPromptState* state) const;
    // Starts the prompt of the command on the active prompt.
    void NotifyDlgPrompt(std::uint32_t commandId);
    void NotifyDlgPromptUserCommand(const char* text, bool echo);
    // Writes the command's name after the prompt.
    void EchoCommand(std::uint32_t commandId);
    void SetNextState(const std::vector<TAction>& options, const TShortRange& shorts, const TDoubleRange& doubles,
                      bool keywords, bool input);
    void UpdatePrompt(bool shown);
    void ShowText(const krt::String& text, bool endLine);
    void ShowMessage(std::uint32_t stringId);
    // "Ripresa del comando " with the command's name, then the resumed prompt.
    void ShowResumeMessage(std::uint32_t operationNumber);
    // Submits text typed after the prompt as if Enter were pressed; false when it could not be.
    bool SubmitTypedInput(bool execute);
    std::vector<TAliasItem> GetAliasList(const CPromptState* state) const;
    void SetAliasList(CPromptState* state, const std::vector<TAliasItem>& aliases);
    void SetPreParser(CPromptState* state, IDlgPromptUserPreParser* parser);
    bool HasDynInputFocus() const;

    // The prompt windows; the dynamic input, when attached and focused, takes the prompts first.
    void AttachCommandLine(ICommandPrompt* prompt) noexcept { m_commandLine = prompt; }
    void AttachDynInput(ICommandPrompt* prompt) noexcept { m_dynInput = prompt; }
    bool HasPrompt() const noexcept { return m_commandLine || m_dynInput; }

private:
    friend class krt::TSingleton<CPromptInterface>;
    CPromptInterface() = default;
    ICommandPrompt* Active() const noexcept;

    ICommandPrompt* m_commandLine = nullptr;
    ICommandPrompt* m_dynInput = nullptr;
};
