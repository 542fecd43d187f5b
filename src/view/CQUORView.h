#pragma once
#include <cstdint>

class CQUOR;
class IEventNotify;
class IMark;
class IOperation;
struct QUOR_VIEW_DIGIT_INFO;

// A window that shows a document: it offers every input to the host's sink and then to the current operation,
// keeps its own view state and draws through its drawing manager. Its constructor attaches it to the controller
// and its destructor reports and detaches it. The members here are those the controller calls.
class CQUORView
{
public:
    CQUOR& GetQUOR() const noexcept { return *m_quor; }
    // The view's own sink, else its controller's default sink.
    IEventNotify& GetEventNotify() const;
    // The operation the view hands its input to (null: none).
    void SetOperation(IOperation* op);
    IOperation* GetOperation() const noexcept { return m_operation; }
    void AddMark(IMark* mark, std::uint32_t flags);
    void RemoveMark(IMark* mark);
    void RedrawView();
    void RegenView();
    // The previous views.
    std::uint32_t GetNoMementos() const;
    void PopMemento();
    void SetKeyboardFocus();
    // The digitizer messages: a move, a button.
    void OnDigitMove(const QUOR_VIEW_DIGIT_INFO& info);
    void OnDigitButton(const QUOR_VIEW_DIGIT_INFO& info);
    // A right-button press at the cursor, as the digitizer's Enter button gives it.
    void PostRightButtonDown();

protected:
    CQUOR* m_quor = nullptr;
    IOperation* m_operation = nullptr;
};
