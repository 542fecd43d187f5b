#pragma once
#include "operations/base/IOperation.h"

// Each view's own fallback operation (number -1): the arrow cursor, the document's marks cleared as the mouse
// moves over the view, typed characters passed to a visible prompt; buttons and the wheel do nothing.
class COperationIdle final : public IOperation
{
public:
    explicit COperationIdle(CQUOR* quor);

    void OnEnter() override {}
    void OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message) override;
    void OnMouseMove(std::uint32_t flags, TViewPixel point) override;
    void OnLButtonDown(std::uint32_t, TViewPixel) override {}
    void OnRButtonDown(std::uint32_t, TViewPixel) override {}
    void OnMButtonDown(std::uint32_t, TViewPixel) override {}
    void OnLButtonUp(std::uint32_t, TViewPixel) override {}
    void OnRButtonUp(std::uint32_t, TViewPixel) override {}
    void OnMButtonUp(std::uint32_t, TViewPixel) override {}
    void OnMouseWheel(std::uint32_t, short, TViewPixel) override {}
    // Without the base's Esc handling.
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    std::uint32_t GetCursorType() const override { return static_cast<std::uint32_t>(CursorType::None); }

protected:
    void doLButtonDown(IOperationAdjustment) override {}
};
