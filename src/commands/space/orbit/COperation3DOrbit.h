#pragma once
#include "operations/base/IOperation.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"

#include <cstdint>
#include <memory>
#include <span>

class QMenu;

// Turns, pans, zooms and walks through a 3D view interactively ("_3dorbit", op 66). Transparent: the running
// command waits. The view's input goes to one mode at a time, chosen from the right-button menu, which also
// switches projection and fill, sets preset views, goes back to the start view and opens the view parameters.
// One run gives the view's zoom-previous history at most one entry. A view without the 3D strategy cannot be
// orbited: the command ends as soon as it is attached to one.
class COperation3DOrbit final : public IOperation
{
public:
    static constexpr long kNumber = 66;

    // The operation's states, as the host sees them through operationProgress.
    enum class State : short
    {
        Pan = 20,
        Zoom = 21,
        Orbit = 22,
        TurnX = 23,  // dragging a top or bottom handle
        TurnY = 24,  // dragging a left or right handle
        Roll = 25,   // dragging outside the arcball
        TurnXY = 26, // dragging inside the arcball
        Orient = 27,
        Navigate = 32,
        Distance = 33,
    };

    // The items of the right-button menu.
    enum MenuItem : std::uint32_t
    {
        Exit = 40090,
        PanItem = 40091,
        ZoomItem = 40092,
        OrbitItem = 40093,
        OrientItem = 40094,
        NavigateItem = 40095,
        Parallel = 40096,
        Perspective = 40097,
        Wireframe = 40098,
        Shaded = 40099,
        RestoreView = 40100,
        FirstPreset = 40101,
        LastPreset = 40110,
        SpecifyPosition = 40111,
    };

    class IOperationState;
    class IOperation3DOribtState;
    class COperationOrbitState;
    class COperationRollState;
    class COperationPanState;
    class COperationZoomState;
    class COperationDistanceState;
    class COperationNavigateState;

    COperation3DOrbit(CQUOR* quor, long number);
    ~COperation3DOrbit() override;

    void DisplayFirstMsgOnDlgPrompt() override;
    std::uint32_t AcceptTemporayOSnapper(std::uint32_t) const override { return 0; }
    std::uint32_t AcceptGlobalOSnapper(std::uint32_t) const override { return 0; }
    void OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message) override;
    void OnMouseMove(std::uint32_t flags, TViewPixel point) override;
    void OnLButtonDown(std::uint32_t flags, TViewPixel point) override;
    void OnRButtonDown(std::uint32_t flags, TViewPixel point) override;
    void OnMButtonDown(std::uint32_t flags, TViewPixel point) override;
    void OnLButtonUp(std::uint32_t flags, TViewPixel point) override;
    void OnMButtonUp(std::uint32_t flags, TViewPixel point) override;
    void OnMouseWheel(std::uint32_t flags, short delta, TViewPixel screenPoint) override;
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void Attach(CQUORView* view) override;
    void Detach(CQUORView* view) override;
    void OperationReplaced() override;
    void NotifyViewDestroy(CQUORView* view) override;
    void Finish() override;
    void OnPaint(CQUORView* view) override;

    // The modes change the operation's state through this while they are bound to a view.
    void SetModeState(short state) { SetState(state); }
    // The last mode item chosen from the menu (OrbitItem at start).
    std::uint32_t GetMenuChoice() const noexcept { return m_menuChoice; }

private:
    void SwitchMode(IOperationState* mode, std::uint32_t item, State state);
    void SwitchToParallel(CQUORView& view);
    void SwitchToPerspective(CQUORView& view);
    void RunViewDialog(CQUORView& view);
    // Leave and Enter of the current mode on the view: the arcball follows a changed projection.
    void ReenterMode(CQUORView& view);
    // The end of the run: the start view goes on the zoom-previous stack when the view changed, and the view
    // records its own changes again.
    void FileRun();

    CQUORView* m_startView = nullptr;
    krt::Ref<krt::IMemento> m_startMemento;
    std::unique_ptr<QMenu> m_menu;
    std::uint32_t m_menuChoice = OrbitItem;
    IOperationState* m_mode = nullptr;
    std::unique_ptr<COperationRollState> m_roll;
    std::unique_ptr<COperationOrbitState> m_orbit;
    std::unique_ptr<COperationPanState> m_pan;
    std::unique_ptr<COperationZoomState> m_zoom;
    std::unique_ptr<COperationDistanceState> m_distance;
    std::unique_ptr<COperationNavigateState> m_navigate;
    bool m_viewDestroyed = false;
    bool m_middlePan = false; // a middle-button pan runs: the moves are the base's
};
