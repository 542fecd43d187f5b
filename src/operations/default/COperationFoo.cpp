/*
 * Builds a base operation numbered 0 that adds one thing itself: the arrow cursor on the window,
 * skipping a null pointer.
 */
#include "operations/default/COperationFoo.h"

#include "platform/window/GWnd.h"

namespace {
constexpr long kPlaceholderNumber = 0;
}

COperationFoo::COperationFoo(CQUOR* quor) : IOperation(quor, kPlaceholderNumber, 0, 0, 0, 0) {}

void COperationFoo::OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message)
{
    (void)hitTest, (void)message;
    if (wnd)
        wnd->setCursor(Qt::ArrowCursor);
}
