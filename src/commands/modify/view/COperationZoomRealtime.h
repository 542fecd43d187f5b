#pragma once
#include "operations/base/IOperation.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"

#include <memory>

class QMenu;

// The factors of a real-time zoom drag from screen row y0 on a screen of height h: divisors at least 1, so the
// top and bottom rows and a second monitor below give finite, positive factors.
struct TZoomDragFactors
{
    double upward;   // 3.0 / max(y0, 1)
    double downward; // 0.75 / max(h - y0, 1)
};
TZoomDragFactors ZoomDragFactors(int y0, int screenHeight) noexcept;
// The zoom factor of a drag from y0 to y, kept within 0.25 to 4.
double ZoomDragScale(const TZoomDragFactors& factors, int y0, int y) noexcept;

// Pans or zooms the view continuously while the left button is dragged, zooms by steps with the wheel, and
// offers a menu on the right button (pan, zoom, back to the start view, extents, leave) ("_panrt" 20 starts in
// pan mode, "_zoomrt" 21 in zoom mode). Transparent; one run gives the zoom-previous history one entry.
class COperationZoomRealtime final : public IOperation
{
public:
    static constexpr long kPanNumber = 20;
    static constexpr long kZoomNumber = 21;
    enum class State : short
    {
        Pan = 1,
        Zoom = 2,
    };

    COperationZoomRealtime(CQUOR* quor, long number);
    ~COperationZoomRealtime() override;

    void DisplayFirstMsgOnDlgPrompt() override;
    std::uint32_t AcceptTemporayOSnapper(std::uint32_t) const override { return 0; }
    std::uint32_t AcceptGlobalOSnapper(std::uint32_t) const override { return 0; }
    void OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message) override;
    void OnMouseMove(std::uint32_t flags, TViewPixel point) override;
    void OnLButtonDown(std::uint32_t flags, TViewPixel point) override;
    void OnRButtonDown(std::uint32_t flags, TViewPixel point) override;
    void OnLButtonUp(std::uint32_t flags, TViewPixel point) override;
    void OnMouseWheel(std::uint32_t flags, short delta, TViewPixel screenPoint) override;
    // Bound to its first view: attaching to another one finishes the command.
    void Attach(CQUORView* view) override;
    void OperationReplaced() override;
    void NotifyViewDestroy(CQUORView* view) override;
    // Turns the view's memento recording on again and files the run's one zoom-previous entry.
    void Finish() override;

private:
    // The end of the run: the start view goes on the zoom-previous stack when the view changed, and the view
    // records its own changes again.
    void FileRun();

    double m_previousFactor = 1.0;
    TZoomDragFactors m_factors{};
    TViewPixel m_last;
    TViewPixel m_dragStart;
    int m_dragStartScreenX = 0;
    int m_dragStartScreenY = 0;
    krt::Ref<krt::IMemento> m_startMemento;
    std::unique_ptr<QMenu> m_menu;
    bool m_dragging = false;
    bool m_viewDestroyed = false;
};
