#pragma once
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/IMementable.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/ModelTypes.h"
#include "view/grid/CGrid.h"

#include <cstdint>
#include <memory>

class CQUOR;
class CQUORView;
class CQuorViewDrawMgr;
class IEntPicker;
class IEntPickerStrategy;
class IProjector;
class IQUORViewSetterPtr;
class IQUORViewStrategyMemento;
namespace krt {
class GDC;
class GWnd;
} // namespace krt

// Shade modes of a view: wireframe and flat shaded; every other value is refused.
enum class ShadeMode : std::uint16_t
{
    Wireframe = 0,
    Flat = 3
};

// What a view delegates to its kind of view: the setter through which its window and projection change, the
// projector and the entity picker, the pixel-to-model conversion, the state kept for previous views, and the
// hooks by which the window's create, move, size, paint and destroy steps reach the drawing manager, which the
// strategy owns. A host may pass a strategy of its own to CreateNewView.
class IQUORViewStrategy : public krt::IRefCounter, public krt::IMementable, public krt::CSourceEvent::IEvent
{
public:
    IQUORViewStrategy(bool directDrawing, std::uint16_t shadeMode);

    virtual void Attach(CQUORView* view);
    virtual void Detach() {}

    // The setter of a view change scope (CQUORViewSetter); one reference for the caller.
    virtual krt::Ref<IQUORViewSetterPtr> CreateSetter(CQUORView* view, bool store) = 0;
    virtual krt::Ref<IProjector> CreateProjector() = 0;
    // The point under a client pixel on the plane z = elevation of the current UCS, in the UCS and in world.
    virtual void ScreenToUcsPoint(int x, int y, double elevation, krt::geom::PNT_3D& ucsPoint,
                                  krt::geom::PNT_3D& worldPoint) = 0;
    // A picker for the view; one reference for the caller.
    virtual krt::Ref<IEntPicker> CreatePicker(IEntPickerStrategy* strategy,
                                              qor::enumSelectLayersLockedStatus layerLockMode) = 0;

    // --- window steps, forwarded to the drawing manager
    virtual bool CreateRenderers(krt::GWnd& window);
    // WM_MOVE: the window position, which the drawing manager compares and stores (a change redraws in full).
    virtual void OnViewMove(int x, int y);
    // WM_SIZE: the viewport resized inside a change that saves nothing; nothing for a zero size.
    virtual void OnViewSize(std::uint32_t cx, std::uint32_t cy);
    virtual void BeginPaint(krt::GDC& dc);
    virtual void OnPaintBegin(CQuorViewDrawMgr* /*drawer*/) {}
    virtual void Paint(krt::GDC& dc);
    virtual void OnPaintPreEnd(CQuorViewDrawMgr* /*drawer*/) {}
    virtual void OnPaintEnd(CQuorViewDrawMgr* /*drawer*/) {}
    virtual void ReleaseViewDC();
    // The display lists follow the window, keeping their local-origin window when tryKeep allows; false when
    // they cannot keep it.
    virtual bool UpdateWindowRect(const krt::geom::RECT_2D& window, bool tryKeep);
    virtual void ChangeWindowRect(const krt::geom::RECT_2D& window, bool resync);
    virtual void SetPerspectiveMode(bool perspective);
    virtual void SetViewRefSys(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                               const krt::geom::VECTOR_3D& yAxis);

    // --- krt::IMementable: viewport, grid, shade mode and UCS-icon flags (a concrete strategy adds its own)
    bool HasChanged(const krt::IMemento& memento) const override;

    // --- the state of the view
    CQUORView* GetView() const noexcept { return m_view; }
    CQUOR* GetQUOR() const noexcept { return m_quor; }
    CQuorViewDrawMgr& GetDrawMgr() const noexcept { return *m_drawMgr; }
    const CGrid& GetGrid() const noexcept { return m_grid; }
    CGrid& GetGrid() noexcept { return m_grid; }
    std::uint16_t GetShadeMode() const noexcept { return m_shadeMode; }
    bool IsUcsIconOn() const noexcept { return m_ucsIconOn; }
    bool IsUcsIconAtOrigin() const noexcept { return m_ucsIconAtOrigin; }

protected:
    ~IQUORViewStrategy() override; // deletes the drawing manager

    // Restores viewport, grid, shade mode (applied through the strategy's shade-mode switch, so that the picture
    // follows) and the UCS-icon flags inside a change that saves nothing.
    void OnSetMemento(const krt::IMemento& memento) override;

    // The memento's own part, filled by the concrete strategy's CreateMemento.
    void FillMemento(IQUORViewStrategyMemento& memento) const;
    // The concrete strategy's shade-mode switch, which OnSetMemento goes through.
    virtual void ApplyShadeModeOf(std::uint16_t mode) = 0;

    CQUORView* m_view = nullptr;
    CQUOR* m_quor = nullptr;
    CGrid m_grid;
    std::uint16_t m_shadeMode;
    bool m_ucsIconOn = true;
    bool m_ucsIconAtOrigin = true;
    std::unique_ptr<CQuorViewDrawMgr> m_drawMgr;

    friend class CQUORViewSetterDefPtr;
    friend class CQUORView3DSetterPtr;
};
