#pragma once
#include "view/strategy/CQUORViewDefStrategy.h"

// The library's one concrete strategy, for plan and 3D views alike (a plan view looks down Z): a 3D setter, a
// 3D projector and a 3D picker on the drawing manager's projection, and the shade-mode switch with its support
// check. Document events go to the default strategy's handlers, then to the drawing manager.
class CQUORView3DStrategy final : public CQUORViewDefStrategy
{
public:
    // Runs the shade-mode support check once (it passes: there is no view yet).
    CQUORView3DStrategy(bool directDrawing, std::uint16_t shadeMode);

    krt::Ref<IQUORViewSetterPtr> CreateSetter(CQUORView* view, bool store) override;
    // A C3DProjector on the drawing manager's projection system.
    krt::Ref<IProjector> CreateProjector() override;
    void ScreenToUcsPoint(int x, int y, double elevation, krt::geom::PNT_3D& ucsPoint,
                          krt::geom::PNT_3D& worldPoint) override;
    // A C3DEntPicker for the view, the strategy, the mode and the drawing manager's projection system.
    krt::Ref<IEntPicker> CreatePicker(IEntPickerStrategy* strategy,
                                      qor::enumSelectLayersLockedStatus layerLockMode) override;
    // The interface's own, inside a change that saves nothing.
    void OnViewSize(std::uint32_t cx, std::uint32_t cy) override;

    // Nothing when a check was done with the same OpenGL setting and the same mode. Otherwise, inside a change
    // that saves: stores the mode and runs the support check. A refused mode shows string 10470 and falls back
    // to wireframe, so that "_shadegourand" on a painted view warns and leaves the view drawable.
    void SetViewShadeMode(std::uint16_t mode);

    // krt::IMementable: the base state and the projection system (set through ChangeProjSys, which also
    // recomputes the grip positions of the view and its slaves).
    krt::Ref<krt::IMemento> CreateMemento() const override;
    bool HasChanged(const krt::IMemento& memento) const override;

    // Default strategy first, then the drawing manager.
    void OnBegin(krt::CSourceEvent* source) override;
    void OnEnd(krt::CSourceEvent* source) override;

protected:
    void OnSetMemento(const krt::IMemento& memento) override;
    void ApplyShadeModeOf(std::uint16_t mode) override { SetViewShadeMode(mode); }

private:
    ~CQUORView3DStrategy() override = default;

    // CQuorViewDrawMgr::ApplyShadeMode; on refusal the warning and mode 0.
    void CheckShadeModeSupport();

    bool m_shadeTestDone = false;
    bool m_openGLAtLastCheck = false;
};
