#pragma once
#include "commands/modify/view/COperationZoomRealtime.h"
#include "commands/space/orbit/COperation3DOrbit.h"
#include "commands/space/orbit/OrbitGeometry.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"

#include <QtCore/QPoint>

#include <cstdint>

// The modes of the 3D orbit command. The command binds one to its view at a time and hands it the view's input;
// every change of the view goes through the exported view functions.
class COperation3DOrbit::IOperationState
{
public:
    IOperationState(COperation3DOrbit& owner, State state) noexcept : m_owner(owner), m_state(state) {}
    virtual ~IOperationState() = default;
    IOperationState(const IOperationState&) = delete;
    IOperationState& operator=(const IOperationState&) = delete;

    virtual void Enter(CQUORView* view) { m_view = view; }
    virtual void Leave(CQUORView* view) { (void)view; }
    // After each paint of the view.
    virtual void Draw(CQUORView* view) { (void)view; }
    virtual void OnSetCursor() {}
    virtual void OnMouseMove(std::uint32_t flags, TViewPixel point) { (void)flags, (void)point; }
    virtual void OnLButtonDown(std::uint32_t flags, TViewPixel point) { (void)flags, (void)point; }
    virtual void OnLButtonUp(std::uint32_t flags, TViewPixel point) { (void)flags, (void)point; }
    virtual void OnMouseWheel() {}
    virtual void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
    {
        (void)ch, (void)repeat, (void)flags;
    }
    virtual void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
    {
        (void)key, (void)repeat, (void)flags;
    }

    State GetState() const noexcept { return m_state; }
    // Releases the capture of a drag the command ends in the middle of.
    virtual void Abandon() {}

protected:
    // The state number changes through the operation only while the mode is bound to a view.
    void SetState(State state);

    COperation3DOrbit& m_owner;
    CQUORView* m_view = nullptr;
    State m_state;
};

// A mode that drags with the left button, holding the mouse capture for the drag.
class COperation3DOrbit::IOperation3DOribtState : public IOperationState
{
public:
    using IOperationState::IOperationState;
    void OnLButtonDown(std::uint32_t flags, TViewPixel point) override;
    void OnLButtonUp(std::uint32_t flags, TViewPixel point) override;
    void Abandon() override;

protected:
    bool m_dragging = false;
};

// What the orbit and orient modes share: the arcball over the view, its zones, and the drag that turns a copy of
// the view system taken at its start.
class CArcballState : public COperation3DOrbit::IOperation3DOribtState
{
public:
    using State = COperation3DOrbit::State;
    CArcballState(COperation3DOrbit& owner, bool throughDrawMgr);

    void Enter(CQUORView* view) override;
    void Leave(CQUORView* view) override;
    void Draw(CQUORView* view) override;
    void OnSetCursor() override;
    void OnMouseMove(std::uint32_t flags, TViewPixel point) override;
    void OnLButtonDown(std::uint32_t flags, TViewPixel point) override;
    void OnLButtonUp(std::uint32_t flags, TViewPixel point) override;

protected:
    // The depth (view z in the start system) of the point a drag turns about: the drawing's centre (orbit) or
    // the view plane (orient). The point itself lies on the line of sight through the window's centre.
    virtual double TurnDepth(const krt::geom::CLeftRefSys& start) const = 0;

private:
    void BeginDrag(TViewPixel point);
    TArcball Arcball() const;
    void SetZoneCursor(OrbitZone zone);

    bool m_throughDrawMgr;
    bool m_drawingSuppressed = true;
    krt::geom::CLeftRefSys m_start;
    TOrbitDrag m_drag;
    krt::geom::PNT_3D m_centre; // the point turned about, world
    krt::geom::PNT_3D m_offset; // the start origin from it, in the start system's axes
};

// Turns the view about the centre of the drawing.
class COperation3DOrbit::COperationOrbitState final : public CArcballState
{
public:
    explicit COperationOrbitState(COperation3DOrbit& owner);
    void Enter(CQUORView* view) override;

protected:
    double TurnDepth(const krt::geom::CLeftRefSys& start) const override { return start.ToRefSys(m_pivot).z; }

private:
    krt::geom::PNT_3D m_pivot; // the centre of the drawing's volume
};

// Turns the view about its own origin ("Orienta"): the point of the view plane in the middle of the window.
class COperation3DOrbit::COperationRollState final : public CArcballState
{
public:
    explicit COperationRollState(COperation3DOrbit& owner);

protected:
    double TurnDepth(const krt::geom::CLeftRefSys& start) const override
    {
        (void)start;
        return 0.0;
    }
};

// Moves the view system in its own plane with the drag.
class COperation3DOrbit::COperationPanState final : public IOperation3DOribtState
{
public:
    explicit COperationPanState(COperation3DOrbit& owner);
    void OnSetCursor() override;
    void OnMouseMove(std::uint32_t flags, TViewPixel point) override;
    void OnLButtonDown(std::uint32_t flags, TViewPixel point) override;

private:
    TViewPixel m_last;
};

// What the zoom and distance modes share: a press remembers its screen row and the factors of a drag from it.
class CRowDragState : public COperation3DOrbit::IOperation3DOribtState
{
public:
    using IOperation3DOribtState::IOperation3DOribtState;
    void OnSetCursor() override;
    void OnLButtonDown(std::uint32_t flags, TViewPixel point) override;

protected:
    int m_startY = 0; // screen row of the press
    double m_previous = 1.0;
    TZoomDragFactors m_factors{};
};

// Zooms about the window centre by the rows dragged, as the real-time zoom does.
class COperation3DOrbit::COperationZoomState final : public CRowDragState
{
public:
    explicit COperationZoomState(COperation3DOrbit& owner);
    void OnMouseMove(std::uint32_t flags, TViewPixel point) override;
};

// Takes the press as the zoom mode does; moving does nothing. No menu item selects it.
class COperation3DOrbit::COperationDistanceState final : public CRowDragState
{
public:
    explicit COperationDistanceState(COperation3DOrbit& owner);
};

// Walks through the view with the keyboard: characters move the origin in the view plane or change the focus
// distance; Page Up, Page Down and the arrows turn about a point in front of the view or move along its axis.
class COperation3DOrbit::COperationNavigateState final : public IOperation3DOribtState
{
public:
    explicit COperationNavigateState(COperation3DOrbit& owner);
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
};
