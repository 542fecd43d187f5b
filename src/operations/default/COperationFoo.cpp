#include "operations/default/COperationFoo.h"

namespace {
constexpr long kPlaceholderNumber = 0;
}

COperationFoo::COperationFoo(CQUOR* quor) : IOperation(quor, kPlaceholderNumber, 0, 0, 0, 0) {}

void COperationFoo::OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message)
{
    (void)wnd, (void)hitTest, (void)message;
}
