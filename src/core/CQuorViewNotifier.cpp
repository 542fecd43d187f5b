/*
 * Carries the controller's messages to the views in two ways. The notification objects are applied
 * to one view at a time and call it directly, while CQuorViewNotifier repeats an operation's
 * marker, cursor and preview to its registered listeners.
 */
#include "core/CQuorViewNotifier.h"

#include "view/CQUORView.h"

void CMarkNotification::Notify(CQUORView* view)
{
    // The flags matter for adding alone; removal identifies the mark by its pointer.
    if (m_add)
        view->AddMark(m_mark, m_flags);
    else
        view->RemoveMark(m_mark);
}

void CInvalidateNotification::Notify(CQUORView* view)
{
    view->RedrawView();
}

void CQuorViewNotifier::ShowSnapMark(IMark* marker)
{
    m_listeners.ForEach([&](IEvent& listener) { listener.ShowSnapMark(marker); });
}

void CQuorViewNotifier::ShowMouseCursor(IOperation* op, std::uint32_t cursorType, const krt::geom::PNT_3D& cursor)
{
    m_listeners.ForEach([&](IEvent& listener) { listener.ShowMouseCursor(op, cursorType, cursor); });
}

void CQuorViewNotifier::ShowSkeleton(COperationSkeletonMark* preview)
{
    m_listeners.ForEach([&](IEvent& listener) { listener.ShowSkeleton(preview); });
}

void CQuorViewNotifier::ClearOperationMarks()
{
    m_listeners.ForEach([&](IEvent& listener) { listener.ClearOperationMarks(); });
}
