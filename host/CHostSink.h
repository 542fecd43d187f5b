#pragma once

#include <core/IEventNotify.h>

#include <functional>

namespace host {

class CHostDocument;

// The host's sink on one document. It makes a view that takes the keyboard the document's active view (no
// click reaches a command before that), shows where the cursor is, and repeats the last command when Enter or
// the right button is pressed at the idle prompt. Everything else goes through as the library's defaults let it.
class CHostSink final : public IEventNotify
{
public:
    explicit CHostSink(CHostDocument& document) : m_document(document) {}

    // Where the cursor positions go (the status bar).
    void SetCursorListener(std::function<void(double x, double y, double z)> listener)
    {
        m_cursor = std::move(listener);
    }

    bool OnActivateView(CQUORView* view, IOperation* op, int state) override;
    void OnMouseMove(double x, double y, double z) override;
    using IEventNotify::OnMouseMove;
    void OnMouseRButtonDown(IOperation& op) override;
    void OnPaintBegin(CQUORView* view, CQuorViewDrawMgr& drawer) override;

private:
    CHostDocument& m_document;
    std::function<void(double, double, double)> m_cursor;
};

} // namespace host
