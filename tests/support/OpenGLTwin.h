#pragma once
// A drafting fixture with a second view of the same document, of the same size and window, that draws with
// OpenGL; the fixture's own view draws raster. Where the display has no OpenGL context the test is skipped.

#include "core/CSystemVars.h"
#include "core/api/ViewApi.h"
#include "platform/window/GWnd.h"
#include "support/Drafting.h"
#include "support/OpenGLTesting.h"
#include "view/CQUORView.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <utility>

namespace qor::test {

class OpenGLTwin : public Drafting
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        if (!EnableOpenGL())
            GTEST_SKIP() << "no OpenGL 3.3 context on this display";
        CSystemVars::GetInstance().SetUseOpenGL(true);
        auto* frame = dynamic_cast<krt::GWnd*>(View().parentWidget());
        ASSERT_NE(frame, nullptr);
        m_openGL = CreateNewView(Doc(), nullptr, nullptr, false, frame, nullptr, 0, true, false);
        ASSERT_NE(m_openGL, nullptr);
        m_openGL->setGeometry(View().geometry());
        m_openGL->show();
        ShowSheet(*m_openGL);
    }
    void TearDown() override
    {
        delete std::exchange(m_openGL, nullptr);
        Drafting::TearDown();
    }
    // The fixture's window, without the UCS icon.
    static void ShowSheet(CQUORView& view)
    {
        SetViewWindowRect(
            view, krt::geom::RECT_2D(0.0, 0.0, (kViewWidth - 1) / kPixelsPerUnit, (kViewHeight - 1) / kPixelsPerUnit));
        SetViewUcsOn(view, false);
    }
    static QImage Picture(CQUORView& view)
    {
        view.RedrawView();
        view.UpdateWindow();
        return view.Surface().Front().copy();
    }

    CQUORView* m_openGL = nullptr;
};

} // namespace qor::test
