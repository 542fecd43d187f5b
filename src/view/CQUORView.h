#pragma once
#include <cstdint>

class CQUOR;
class IEventNotify;
class IMark;
class IOperation;
struct QUOR_VIEW_DIGIT_INFO;

// A window that shows a document: it offers every input to the host's sink and then to the current operation,
// keeps its own view state and draws through its drawing manager. Its constructor attaches it to the controller
// (CQUOR::Attach) and its destructor reports (CQUOR::NotifyViewDestroy) and detaches it. The members here are
// those the controller calls; the view window implements them.
class CQUORView
{
public:
    virtual ~CQUORView() = default;

    virtual CQUOR& GetQUOR() const = 0;
    // The view's own sink, else its controller's default sink.
    virtual IEventNotify& GetEventNotify() const = 0;
    // The operation the view hands its input to (null: none).
    virtual void SetOperation(IOperation* op) = 0;
    virtual IOperation* GetOperation() const = 0;
    virtual void AddMark(IMark* mark, std::uint32_t flags) = 0;
    virtual void RemoveMark(IMark* mark) = 0;
    virtual void RedrawView() = 0;
    virtual void RegenView() = 0;
    // The previous views.
    virtual std::uint32_t GetNoMementos() const = 0;
    virtual void PopMemento() = 0;
    virtual void SetKeyboardFocus() = 0;
    // The digitizer messages: a move, a button.
    virtual void OnDigitMove(const QUOR_VIEW_DIGIT_INFO& info) = 0;
    virtual void OnDigitButton(const QUOR_VIEW_DIGIT_INFO& info) = 0;
    // A right-button press at the cursor, as the digitizer's Enter button gives it.
    virtual void PostRightButtonDown() = 0;

protected:
    // The view's constructor joins the document's views; its destructor reports the view going and leaves.
    void AttachToDocument(CQUOR& quor);
    void DetachFromDocument(CQUOR& quor);
};
