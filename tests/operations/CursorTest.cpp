#include "commands/create/COperationLine.h"
#include "core/ControllerFixture.h"
#include "operations/default/COperationFoo.h"
#include "operations/default/COperationIdle.h"
#include "platform/window/GWnd.h"
#include "support/QtApplication.h"

#include <gtest/gtest.h>

namespace {

using OperationCursor = Document;

// The system cursor hides while the views draw the operation's own, except over its popup menu; the idle and
// placeholder operations show the arrow.
TEST_F(OperationCursor, HiddenForCommandsArrowForIdleAndPlaceholder)
{
    krt::GWnd wnd;
    const auto line = krt::MakeRef<COperationLine>(quor.get());
    line->OnSetCursor(&wnd, 0, 0);
    EXPECT_EQ(wnd.cursor().shape(), Qt::BlankCursor);

    wnd.setCursor(Qt::CrossCursor);
    line->SetMenuVisible(true);
    line->OnSetCursor(&wnd, 0, 0);
    EXPECT_EQ(wnd.cursor().shape(), Qt::CrossCursor);

    krt::MakeRef<COperationIdle>(quor.get())->OnSetCursor(&wnd, 0, 0);
    EXPECT_EQ(wnd.cursor().shape(), Qt::ArrowCursor);
    wnd.setCursor(Qt::BlankCursor);
    krt::MakeRef<COperationFoo>(quor.get())->OnSetCursor(&wnd, 0, 0);
    EXPECT_EQ(wnd.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
