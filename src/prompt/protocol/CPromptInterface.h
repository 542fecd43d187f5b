#pragma once
#include "platform/geometry/Point.h"
#include "platform/kit/CPolyValue.h"
#include "platform/kit/ISingleton.h"
#include "platform/kit/String.h"
#include "prompt/protocol/PromptTypes.h"

#include <cstdint>
#include <vector>

class CDlgPrompt;
class CEditCommandHistory;
class CDynInput;
class CPrompt;
class CPromptState;
class CQUOR;
struct TAliasItem;
class IDlgPromptUserPreParser;
namespace krt {
class GWnd;
}

// The process's prompt: routes every prompt call to the dynamic input while it accepts the current prompt, else
// to the command line. Operations and the controller go through GetInstance each time; nothing else keeps a
// prompt pointer. A routed call with no prompt does nothing and answers false, 0 or null (SubmitTypedInput:
// true).
class CPromptInterface : public krt::TSingleton<CPromptInterface>
{
public:
    static CPromptInterface* GetInstancePtr() { return &GetInstance(); }

    // Registration of the two windows; null clears.
    void SetCommandLine(CPrompt* commandLine) noexcept { m_commandLine = commandLine; }
    void SetDynamicInput(CPrompt* dynamicInput, CDynInput* owner) noexcept
    {
        m_dynamicInput = dynamicInput;
        m_dynOwner = owner;
    }
    bool HasCommandLine() const noexcept { return m_commandLine != nullptr; }
    CDynInput* GetDynamicInput() const noexcept { return m_dynOwner; }
    bool HasPrompt() const noexcept { return m_commandLine || m_dynamicInput; }
    // The prompt that takes the next state (forNewState) or any other call.
    CPrompt* GetActivePrompt(bool forNewState = false) const;
    // The weaker test the command line uses before rewriting its line.
    CPrompt* GetEnabledPrompt() const;
    CPrompt* FindPromptByEdit(const krt::GWnd* edit) const;
    // The command line's history edit, fetched at each use; null without a command line.
    CEditCommandHistory* GetHistoryWindow() const;
    CQUOR* GetController() const;

    // --- operation side
    void SetNextState(const std::vector<TAction>& actions, const TShortRange& counts, const TDoubleRange& range,
                      bool zeroAllowed, bool acceptEmpty);
    void NotifyDlgPrompt(std::uint32_t commandId);
    void UpdatePrompt(bool shown);
    void SetDefaultDouble(double value);
    void SetDefaultPoint(const krt::geom::PNT_3D& point, bool fromUcs);
    void SetDefaultOption(long actionId);
    bool GetInputValue(krt::CPolyValue& value);
    // The answer as one number: false after a rejected answer.
    bool GetInputDouble(double& value) const;
    bool IsInputRejected() const;
    // Submits text typed after the prompt as Enter would; false when there was such text.
    bool SubmitTypedInput(bool submit);
    bool IsPromptVisible() const;
    bool OnChar(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    void RecallHistory(std::int32_t step);
    void FocusView();
    void OnLineKey(krt::GWnd* edit, krt::String& text, bool cancel);
    bool UseLastPoint();
    void ShowInvalidInputMessage(bool noLastPoint);
    void ShowRangeMessage();

    // --- history and messages
    // Writes the command's name after the prompt.
    void EchoCommand(std::uint32_t commandId);
    // With endInput also empties and disables the input line.
    void ShowText(const krt::String& text, bool endInput);
    void AppendToPrompt(const krt::String& text, bool endInput);
    void ShowMessage(std::uint32_t stringId);
    // "Ripresa del comando " with the command's name and ".", then the resumed prompt.
    void ShowResumeMessage(std::uint32_t operationNumber);
    void NotifyDlgPromptUserCommand(const char* text, bool replacesPrompt);

    // --- the document's prompt state
    void SetExecuteMode(CPromptState* state, int mode);
    int GetExecuteMode(const CPromptState* state) const;
    std::vector<TAliasItem> GetAliasList(const CPromptState* state) const;
    // Replaces the aliases and writes the alias file.
    void SetAliasList(CPromptState* state, const std::vector<TAliasItem>& aliases);
    void SetPreParser(CPromptState* state, IDlgPromptUserPreParser* parser);
    bool HasDynInputFocus() const;

private:
    friend class krt::TSingleton<CPromptInterface>;
    CPromptInterface() = default;

    CPrompt* m_commandLine = nullptr;
    CPrompt* m_dynamicInput = nullptr;
    CDynInput* m_dynOwner = nullptr;
};
