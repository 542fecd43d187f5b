#include "core/IEventNotify.h"

// Every default lets the event through, refuses nothing and reports no clip rectangle.

bool IEventNotify::OnActivateView(CQUORView*, IOperation*, int)
{
    return true;
}

void IEventNotify::OnMouseMove(double, double, double) {}

bool IEventNotify::OnMouseMove(CQUORView*, IOperation*, std::uint32_t, TViewPixel)
{
    return true;
}

bool IEventNotify::OnMouseWheel(CQUORView*, IOperation*, std::uint32_t, short, TViewPixel)
{
    return true;
}

bool IEventNotify::OnLButtonDown(CQUORView*, IOperation*, std::uint32_t, TViewPixel)
{
    return true;
}

bool IEventNotify::OnLButtonUp(CQUORView*, IOperation*, std::uint32_t, TViewPixel)
{
    return true;
}

bool IEventNotify::OnLButtonDblClk(CQUORView*, IOperation*, std::uint32_t, TViewPixel)
{
    return true;
}

bool IEventNotify::OnRButtonDown(CQUORView*, IOperation*, std::uint32_t, TViewPixel)
{
    return true;
}

bool IEventNotify::OnRButtonUp(CQUORView*, IOperation*, std::uint32_t, TViewPixel)
{
    return true;
}

bool IEventNotify::OnRButtonDblClk(CQUORView*, IOperation*, std::uint32_t, TViewPixel)
{
    return true;
}

bool IEventNotify::OnMButtonDown(CQUORView*, IOperation*, std::uint32_t, TViewPixel)
{
    return true;
}

bool IEventNotify::OnMButtonUp(CQUORView*, IOperation*, std::uint32_t, TViewPixel)
{
    return true;
}

bool IEventNotify::OnMButtonDblClk(CQUORView*, IOperation*, std::uint32_t, TViewPixel)
{
    return true;
}

bool IEventNotify::OnKeyDown(CQUORView*, IOperation*, std::uint32_t, std::uint32_t, std::uint32_t)
{
    return true;
}

bool IEventNotify::OnKeyUp(CQUORView*, IOperation*, std::uint32_t, std::uint32_t, std::uint32_t)
{
    return true;
}

void IEventNotify::OnChar(std::uint32_t, std::uint32_t, std::uint32_t) {}

bool IEventNotify::OnChar(CQUORView*, IOperation*, std::uint32_t, std::uint32_t, std::uint32_t)
{
    return true;
}

bool IEventNotify::OnSysKeyDown(CQUORView*, IOperation*, std::uint32_t, std::uint32_t, std::uint32_t)
{
    return true;
}

bool IEventNotify::OnSysKeyUp(CQUORView*, IOperation*, std::uint32_t, std::uint32_t, std::uint32_t)
{
    return true;
}

bool IEventNotify::OnSysChar(CQUORView*, IOperation*, std::uint32_t, std::uint32_t, std::uint32_t)
{
    return true;
}

void IEventNotify::OnCaptureChanged(CQUORView*, IOperation*, krt::GWnd*) {}

bool IEventNotify::OnPaint(CQUORView*, IOperation*)
{
    return true;
}

void IEventNotify::OnEraseBackGround() {}

void IEventNotify::OnPaintBegin(CQUORView*, CQuorViewDrawMgr&) {}

void IEventNotify::OnPaintPreEnd(CQUORView*, CQuorViewDrawMgr&) {}

void IEventNotify::OnPaintEnd(CQUORView*, CQuorViewDrawMgr&) {}

void IEventNotify::OnPaintTerminated(CQUORView*) {}

bool IEventNotify::OnQueryClipRect(const CQUORView*, krt::geom::RECT_2D&)
{
    return false;
}

void IEventNotify::operationInit(IOperation&) {}

bool IEventNotify::operationProgress(IOperation&, std::uint32_t)
{
    return true;
}

void IEventNotify::operationEnd(IOperation&) {}

void IEventNotify::operationTerminated() {}

void IEventNotify::OnMouseRButtonDown(IOperation&) {}

bool IEventNotify::OnAcceptPoint(IOperation&, double, double, double)
{
    return true;
}

bool IEventNotify::entityCreate(IOperation&, qor::CEnt&)
{
    return true;
}

bool IEventNotify::entitySelect(IOperation&, qor::CEnt&)
{
    return true;
}

bool IEventNotify::entityDelete(IOperation&, qor::CEnt&)
{
    return true;
}

bool IEventNotify::entityModify(IOperation&, qor::CEnt&)
{
    return true;
}

void IEventNotify::entityModified(IOperation&, qor::CEnt&) {}

void IEventNotify::DoResetSlaveView(CQUORView*) {}

void IEventNotify::DoRedrawSlaveView(CQUORView*) {}

double IEventNotify::GetDetailsZoomFactor()
{
    return 1.0;
}
