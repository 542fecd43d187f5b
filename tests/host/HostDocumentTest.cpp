#include "CHostDocument.h"
#include "CMainFrame.h"
#include "HostTestApp.h"

#include <core/CQUOR.h>
#include <core/api/DocumentSettings.h>
#include <core/api/EntityCreation.h>
#include <platform/model/data/CData.h>
#include <platform/model/data/CDrawingManager.h>
#include <platform/model/data/CDrawingType.h>
#include <platform/model/entities/CEntLine.h>
#include <platform/model/tables/CLayer.h>
#include <platform/model/tables/TableFunctions.h>
#include <platform/window/Messages.h>
#include <platform/window/ModalSeam.h>

#include <gtest/gtest.h>

#include <QtWidgets/QTabWidget>

namespace {

using namespace host;

void AddLine(CHostDocument& document)
{
    const krt::Ref<qor::CEntLine> line = CreateEntLine(document.Cad(), {{0, 0, 0}, {10, 0, 0}});
    qor::AddEnt(*document.Cad().GetData(), line.get());
}

TEST(HostDocument, AChangeMarksTheTitleUntilTheDocumentIsWritten)
{
    EXPECT_EQ(MarkedTitle("rilievo.dxf", false), "rilievo.dxf");
    EXPECT_EQ(MarkedTitle("rilievo.dxf", true), "rilievo.dxf *");

    CHostDocument document("/tmp/rilievo.dxf");
    EXPECT_EQ(document.DisplayName(), "rilievo.dxf");
    EXPECT_FALSE(document.IsModified());
    AddLine(document);
    EXPECT_TRUE(document.IsModified());
    document.SetWritten("/tmp/rilievo.dxf");
    EXPECT_FALSE(document.IsModified());
}

TEST(HostDocument, TheReadersApproximationIsWarnedOnceAtTheFirstSaveOverThatFile)
{
    CHostDocument document;
    EXPECT_TRUE(document.DisplayName().startsWith("Disegno "));
    document.SetRead("/tmp/a.dxf", "SPLINE: 2");
    EXPECT_TRUE(document.NeedsApproximationWarning("/tmp/a.dxf"));
    EXPECT_FALSE(document.NeedsApproximationWarning("/tmp/b.dxf")); // another name loses nothing
    document.SetWritten("/tmp/a.dxf");
    EXPECT_FALSE(document.NeedsApproximationWarning("/tmp/a.dxf"));

    document.SetRead("/tmp/a.dxf", "MTEXT: 1");
    document.SetWritten("/tmp/c.dxf"); // saved elsewhere: the document is now that file, whole
    EXPECT_FALSE(document.NeedsApproximationWarning("/tmp/c.dxf"));
    document.SetRead("/tmp/d.dxf", {});
    EXPECT_FALSE(document.NeedsApproximationWarning("/tmp/d.dxf"));
}

// The layer manager (27) and the text styles (28): Cancel leaves the document as it was; OK that changes a
// table marks it.
TEST(HostDocument, ATableDialogMarksTheDocumentOnlyWhenItChangesSomething)
{
    test::App();
    CMainFrame frame;
    frame.OpenAtStart({"/tmp/strati-rilievo.dxf"});
    CHostDocument& document = *frame.ActiveDocument();
    for (const long command : {27L, 28L}) {
        SCOPED_TRACE(command);
        int runs = 0;
        {
            krt::ModalSeam::Scope answer([&](krt::ModalRequest& request) {
                runs += request.kind == krt::ModalRequest::Kind::Dialog;
                return krt::id::Cancel;
            });
            frame.OnCommand(CommandIdOfNumber(command));
        }
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(document.IsModified());
    }
    qor::CLayer* layer = qor::FindLayer(*document.Cad().GetData(), "0");
    ASSERT_NE(layer, nullptr);
    layer->SetColor(3);
    EXPECT_TRUE(document.IsModified());
}

TEST(HostDocument, RegistersTheFourDrawingTypes)
{
    CHostDocument document;
    const qor::CDrawingManager& drawings = document.Cad().GetData()->GetDrawingManager();
    ASSERT_EQ(drawings.GetNoDrawingTypes(), 4u);
    for (std::uint32_t id : {0u, 1u, 2u, 4u})
        EXPECT_NE(drawings.FindDrawingType(id), nullptr) << id;
}

TEST(HostDocument, ClosingAChangedDocumentAsksAndCancelKeepsIt)
{
    test::App();
    CMainFrame frame;
    frame.OpenAtStart({"/tmp/nuovo-rilievo.dxf"});
    ASSERT_EQ(frame.DocumentCount(), 1);
    CHostDocument& document = *frame.ActiveDocument();
    EXPECT_EQ(document.Path(), "/tmp/nuovo-rilievo.dxf");
    AddLine(document);
    EXPECT_EQ(frame.windowTitle(), "nuovo-rilievo.dxf * — quor");
    EXPECT_EQ(frame.findChild<QTabWidget*>()->tabText(0), "nuovo-rilievo.dxf *");

    int asked = 0;
    {
        krt::ModalSeam::Scope answer([&](krt::ModalRequest& request) {
            ++asked;
            EXPECT_EQ(request.kind, krt::ModalRequest::Kind::MessageBox);
            return krt::id::Cancel;
        });
        frame.OnCommand(CommandIdOfAction(Action::Close));
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(frame.DocumentCount(), 1);
    {
        krt::ModalSeam::Scope answer([](krt::ModalRequest&) { return krt::id::No; });
        frame.OnCommand(CommandIdOfAction(Action::Close));
    }
    EXPECT_EQ(frame.DocumentCount(), 0);
}

TEST(HostDocument, SwitchesFollowTheActiveDocument)
{
    test::App();
    CMainFrame frame;
    frame.OpenAtStart({});
    CQUOR& cad = frame.ActiveDocument()->Cad();
    ASSERT_FALSE(cad.IsOSnapperOn());
    frame.OnCommand(CommandIdOfAction(Action::RunningSnap));
    EXPECT_TRUE(cad.IsOSnapperOn());
    EXPECT_EQ(cad.GetOSnapperMask(), 0x1u | 0x2u | 0x4u | 0x10u | 0x200u); // none chosen yet: the usual five
    EXPECT_TRUE(frame.ActionOf(CommandIdOfAction(Action::RunningSnap))->isChecked());
    frame.OnCommand(CommandIdOfAction(Action::RunningSnap));
    EXPECT_FALSE(cad.IsOSnapperOn());

    frame.OnCommand(CommandIdOfAction(Action::Ortho));
    EXPECT_TRUE(IsOrtho(cad));
    EXPECT_TRUE(frame.ActionOf(CommandIdOfAction(Action::Ortho))->isChecked());
    // A one-shot snap is for a command that asks for a point; at the idle prompt there is none.
    EXPECT_FALSE(frame.IsCommandEnabled(CommandIdOfAction(Action::SnapEnd)));
}

} // namespace
