#pragma once
#include "operations/base/IOperation.h"

// The placeholder that stands while a dialog command runs, so that any running command has ended: the arrow
// cursor, otherwise the base behaviour.
class COperationFoo final : public IOperation
{
public:
    explicit COperationFoo(CQUOR* quor);
    void OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message) override;
};
