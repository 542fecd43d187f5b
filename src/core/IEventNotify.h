#pragma once
#include "platform/geometry/Rect.h"

#include <cstdint>

class CQUORView;
class CQuorViewDrawMgr;
class IOperation;
namespace krt {
class GWnd;
}
namespace qor {
class CEnt;
}

// A point in the client pixels of a view, as the window layer delivers mouse positions.
struct TViewPixel
{
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// How the host watches, and may veto, what happens in a document: every view input before the current
// operation sees it, the paint phases, the life of operations, accepted points and the entities that
// operations create, select, delete or modify. Every handler has a default that lets everything through, so a
// host overrides only what it needs. The controller's sink is given to CreateQUOR; a view may carry its own.
class IEventNotify
{
public:
    // --- view input: false stops the event before the operation
    virtual bool OnActivateView(CQUORView* view, IOperation* op, int state);
    virtual void OnMouseMove(double x, double y, double z);
    virtual bool OnMouseMove(CQUORView* view, IOperation* op, std::uint32_t keys, TViewPixel point);
    virtual bool OnMouseWheel(CQUORView* view, IOperation* op, std::uint32_t keys, short delta, TViewPixel point);
    virtual bool OnLButtonDown(CQUORView* view, IOperation* op, std::uint32_t keys, TViewPixel point);
    virtual bool OnLButtonUp(CQUORView* view, IOperation* op, std::uint32_t keys, TViewPixel point);
    virtual bool OnLButtonDblClk(CQUORView* view, IOperation* op, std::uint32_t keys, TViewPixel point);
    virtual bool OnRButtonDown(CQUORView* view, IOperation* op, std::uint32_t keys, TViewPixel point);
    virtual bool OnRButtonUp(CQUORView* view, IOperation* op, std::uint32_t keys, TViewPixel point);
    virtual bool OnRButtonDblClk(CQUORView* view, IOperation* op, std::uint32_t keys, TViewPixel point);
    virtual bool OnMButtonDown(CQUORView* view, IOperation* op, std::uint32_t keys, TViewPixel point);
    virtual bool OnMButtonUp(CQUORView* view, IOperation* op, std::uint32_t keys, TViewPixel point);
    virtual bool OnMButtonDblClk(CQUORView* view, IOperation* op, std::uint32_t keys, TViewPixel point);
    virtual bool OnKeyDown(CQUORView* view, IOperation* op, std::uint32_t key, std::uint32_t repeat,
                           std::uint32_t flags);
    virtual bool OnKeyUp(CQUORView* view, IOperation* op, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnChar(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    virtual bool OnChar(CQUORView* view, IOperation* op, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    virtual bool OnSysKeyDown(CQUORView* view, IOperation* op, std::uint32_t key, std::uint32_t repeat,
                              std::uint32_t flags);
    virtual bool OnSysKeyUp(CQUORView* view, IOperation* op, std::uint32_t key, std::uint32_t repeat,
                            std::uint32_t flags);
    virtual bool OnSysChar(CQUORView* view, IOperation* op, std::uint32_t key, std::uint32_t repeat,
                           std::uint32_t flags);
    virtual void OnCaptureChanged(CQUORView* view, IOperation* op, krt::GWnd* newCapture);

    // --- paint phases of a view, in the order they run
    virtual bool OnPaint(CQUORView* view, IOperation* op);
    virtual void OnEraseBackGround();
    virtual void OnPaintBegin(CQUORView* view, CQuorViewDrawMgr& drawer);
    virtual void OnPaintPreEnd(CQUORView* view, CQuorViewDrawMgr& drawer);
    virtual void OnPaintEnd(CQUORView* view, CQuorViewDrawMgr& drawer);
    virtual void OnPaintTerminated(CQUORView* view);
    // True when the host filled the clip rectangle of the view.
    virtual bool OnQueryClipRect(const CQUORView* view, krt::geom::RECT_2D& clip);

    // --- operations
    virtual void operationInit(IOperation& op);
    virtual bool operationProgress(IOperation& op, std::uint32_t state);
    virtual void operationEnd(IOperation& op);
    virtual void operationTerminated();
    virtual void OnMouseRButtonDown(IOperation& op);
    // False refuses the point.
    virtual bool OnAcceptPoint(IOperation& op, double x, double y, double z);

    // --- entities: false refuses the creation, selection, deletion or change
    virtual bool entityCreate(IOperation& op, qor::CEnt& ent);
    virtual bool entitySelect(IOperation& op, qor::CEnt& ent);
    virtual bool entityDelete(IOperation& op, qor::CEnt& ent);
    virtual bool entityModify(IOperation& op, qor::CEnt& ent);
    virtual void entityModified(IOperation& op, qor::CEnt& ent);

    // --- views that follow a master view
    virtual void DoResetSlaveView(CQUORView* view);
    virtual void DoRedrawSlaveView(CQUORView* view);
    virtual double GetDetailsZoomFactor();

    virtual ~IEventNotify() = default;
};
