#pragma once
#include "platform/geometry/Point.h"
#include "platform/kit/TListenerList.h"

#include <cstdint>

class COperationSkeletonMark;
class CQUORView;
class IMark;
class IOperation;

// Something the controller hands to each attached view in turn (CQUOR::Notify).
class IViewNotification
{
public:
    virtual ~IViewNotification() = default;
    virtual void Notify(CQUORView* view) = 0;
};

// Adds a mark to each view's mark drawer, or removes it.
class CMarkNotification final : public IViewNotification
{
public:
    CMarkNotification(IMark* mark, std::uint32_t flags, bool add) : m_mark(mark), m_flags(flags), m_add(add) {}
    void Notify(CQUORView* view) override;

private:
    IMark* m_mark;
    std::uint32_t m_flags;
    bool m_add;
};

// Redraws each view.
class CInvalidateNotification final : public IViewNotification
{
public:
    void Notify(CQUORView* view) override;
};

// The channel through which an operation reaches every view of its document: its snap marker, cursor and
// preview. It lives as long as the controller (GetViewNotifier); the view strategies listen to it.
class CQuorViewNotifier
{
public:
    class IEvent
    {
    public:
        virtual ~IEvent() = default;
        virtual void ShowSnapMark(IMark* marker) = 0;
        virtual void ShowMouseCursor(IOperation* op, std::uint32_t cursorType, const krt::geom::PNT_3D& cursor) = 0;
        virtual void ShowSkeleton(COperationSkeletonMark* preview) = 0;
        virtual void ClearOperationMarks() = 0;
    };

    void AddListener(IEvent* listener) { m_listeners.Add(listener); }
    // A listener that is not registered leaves the list as it is.
    void RemoveListener(IEvent* listener) { m_listeners.Remove(listener); }

    void ShowSnapMark(IMark* marker);
    void ShowMouseCursor(IOperation* op, std::uint32_t cursorType, const krt::geom::PNT_3D& cursor);
    void ShowSkeleton(COperationSkeletonMark* preview);
    void ClearOperationMarks();

private:
    krt::TListenerList<IEvent> m_listeners;
};
