/*
 * Gives a view minimal input handling: a cursor request sets the arrow, and a mouse move calls
 * Seen() whatever its position.
 */
#include "operations/default/COperationIdle.h"

#include "core/CQUOR.h"
#include "platform/window/GWnd.h"
#include "prompt/protocol/CPromptInterface.h"

namespace {
constexpr long kIdleNumber = -1;
}

COperationIdle::COperationIdle(CQUOR* quor) : IOperation(quor, kIdleNumber, 0, 0, 0, 0) {}

void COperationIdle::OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message)
{
    (void)hitTest, (void)message;
    if (wnd)
        wnd->setCursor(Qt::ArrowCursor);
}

void COperationIdle::OnMouseMove(std::uint32_t flags, TViewPixel point)
{
    (void)flags, (void)point;
    Seen();
}

// While the prompt is hidden the character is dropped, since the base's OnChar is not called
// either.
void COperationIdle::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (prompt.IsPromptVisible())
        prompt.OnChar(ch, repeat, flags);
}
