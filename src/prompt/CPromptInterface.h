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

private:
    friend class krt::TSingleton<CPromptInterface>;
    CPromptInterface() = default;
};
