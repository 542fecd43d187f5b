// The property command: the dialog of each kind, the pick of a point in the view between two dialogs, and one
// memento covering everything from the first dialog on (OK one undo step, any other end restores).
#include "PropertyFixture.h"
#include "commands/properties/COperationProperty.h"
#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/hatch/CDlgEditHatch.h"
#include "operations/base/IOperation.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/model/tables/CColors.h"
#include "support/Matchers.h"

#include <gmock/gmock.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLineEdit>

namespace qor::test {
namespace {

using krt::geom::PNT_3D;
using testing::ElementsAre;

constexpr std::uint32_t kLineDialog = 10247;
constexpr std::uint32_t kCircleDialog = 10249;
constexpr std::uint32_t kPointDialog = 10248;
constexpr std::uint32_t kPickStart = 2209;
constexpr std::uint32_t kPickEnd = 2213;

class PropertyCommand : public PropertyDialogs
{
protected:
    void SetUp() override
    {
        PropertyDialogs::SetUp();
        SetAngleSystem(Doc(), 0, 0, false);
    }
    // A line drawn as the user draws it.
    qor::CEntLine* DrawLine()
    {
        Drafting::Type("_line⏎0,0⏎6,8⏎");
        Esc();
        return static_cast<qor::CEntLine*>(Entities().back());
    }
    // The view gets its focus back once the dialog has gone; the user moves into it and clicks.
    void PickAt(const PNT_3D& point)
    {
        QCoreApplication::processEvents();
        MoveTo(point + PNT_3D(1, 1, 0));
        Click(point);
    }
    short State() const { return Doc().GetActiveOperation()->GetPhysicalState(); }
    // A hatch of the first legacy pattern over the square (0, 0) to (10, 10).
    qor::CEntHatch* AddSquareHatch()
    {
        auto* hatch = Add<qor::CEntHatch>();
        qor::THatchDef def;
        def.boundaries.AddNewBdry();
        for (const krt::geom::PNT_2D& p : {krt::geom::PNT_2D{0, 0}, {10, 0}, {10, 10}, {0, 10}})
            def.boundaries.AddPolylinePntToCurBdry(p);
        def.pattern = *qor::CHatchTypeProvider::GetInstance().GetLegacyHatchType(1);
        hatch->SetDef(def, DrawingData()->GetObjectFactory());
        return hatch;
    }
};

// The example: a start typed, the end picked, the reopened dialog's derived values, then Cancel and OK.
TEST_F(PropertyCommand, PickedEndReopensTheDialogAndCancelTakesEverythingBack)
{
    for (const int end : {krt::id::Cancel, krt::id::Ok}) {
        SCOPED_TRACE(end);
        qor::CEntLine* line = DrawLine();
        const std::size_t steps = UndoSteps();
        QString length;
        Answer(kLineDialog, [&](krt::GDlg& dialog) {
            length = Text(dialog, 2220);
            TypeInto(dialog, 2210, "3");
            Press(dialog, kPickEnd);
            return krt::id::Ok; // the dialog has ended with the pick already
        });
        QStringList shown;
        Answer(kLineDialog, [&](krt::GDlg& dialog) {
            for (std::uint32_t id : {2217u, 2218u, 2219u, 2220u, 2221u})
                shown << Text(dialog, id);
            return end;
        });
        Run("_property", {line});
        EXPECT_EQ(length, "10");
        ASSERT_EQ(State(), 11);
        EXPECT_THAT(Doc().GetActiveOperation()->GetPntSelected(0), Near(PNT_3D(3, 0, 0)));
        PickAt({8, 12});
        EXPECT_EQ(shown, (QStringList{"5", "12", "0", "13", "67.380135"}));
        if (end == krt::id::Cancel) {
            EXPECT_THAT(line, IsLine(PNT_3D(0, 0, 0), PNT_3D(6, 8, 0)));
            EXPECT_EQ(UndoSteps(), steps);
        } else {
            EXPECT_THAT(line, IsLine(PNT_3D(3, 0, 0), PNT_3D(8, 12, 0)));
            ASSERT_EQ(UndoSteps(), steps + 1);
            Undo();
            EXPECT_THAT(line, IsLine(PNT_3D(0, 0, 0), PNT_3D(6, 8, 0)));
        }
    }
}

// Esc or another command while the point is awaited ends the command as Cancel does: what the pick committed
// is taken back.
TEST_F(PropertyCommand, LeavingThePickRestoresTheEntity)
{
    for (const bool otherCommand : {false, true}) {
        SCOPED_TRACE(otherCommand ? "another command" : "Esc");
        qor::CEntLine* line = DrawLine();
        const std::size_t steps = UndoSteps();
        Answer(kLineDialog, [](krt::GDlg& dialog) {
            TypeInto(dialog, 2214, "20");
            Press(dialog, kPickStart);
            return krt::id::Ok;
        });
        Run("_property", {line});
        ASSERT_EQ(State(), 11);
        EXPECT_THAT(line, IsLine(PNT_3D(0, 0, 0), PNT_3D(20, 8, 0)));
        if (otherCommand) {
            Doc().execute(2, 0, -1); // the line command from the menu
            EXPECT_NE(Doc().GetActiveOperation()->GetNoOperation(), 30);
        } else {
            Esc();
        }
        EXPECT_THAT(line, IsLine(PNT_3D(0, 0, 0), PNT_3D(6, 8, 0)));
        EXPECT_EQ(UndoSteps(), steps);
        Esc();
    }
}

// A pick checks the fields first: a refused radius keeps the dialog open and reaches no entity.
TEST_F(PropertyCommand, PickWithAnInvalidValueIsRefused)
{
    auto* circle = Add<qor::CEntCircle>();
    circle->SetCircle({5, 5, 0}, 2);
    int endedWith = -1;
    Answer(kCircleDialog, [&](krt::GDlg& dialog) {
        TypeInto(dialog, 2280, "-5");
        Press(dialog, kPickStart);
        endedWith = dialog.EndCode();
        return krt::id::Cancel;
    });
    Run("_property", {circle});
    EXPECT_THAT(messages, ElementsAre("Il valore deve essere positivo."));
    EXPECT_EQ(circle->GetRadius(), 2);
    EXPECT_EQ(endedWith, 0); // still open after the refusal
}

// The host refuses the commit before the pick: neither the edited values nor the picked point are written.
TEST_F(PropertyCommand, RefusedCommitKeepsThePickedPointOut)
{
    auto* point = Add<qor::CEntPnt>();
    point->SetPnt({1, 1, 0});
    Sink().RefuseModify(point);
    Answer(kPointDialog, [](krt::GDlg& dialog) {
        Press(dialog, kPickStart);
        return krt::id::Ok;
    });
    Answer(kPointDialog, [](krt::GDlg&) { return krt::id::Ok; });
    Run("_property", {point});
    PickAt({9, 9});
    EXPECT_EQ(point->GetPnt(), PNT_3D(1, 1, 0));
}

// Passing through an edit does not replace the value by its rounded display, so OK finds nothing changed.
TEST_F(PropertyCommand, OkWithoutChangesLeavesNoUndoStep)
{
    auto* circle = Add<qor::CEntCircle>();
    circle->SetCircle({5, 5, 0}, 1.0 / 3.0);
    const std::size_t steps = UndoSteps();
    Answer(kCircleDialog, [](krt::GDlg& dialog) {
        auto* radius = dialog.Control<QLineEdit>(2280);
        Q_EMIT radius->editingFinished();
        TypeInto(dialog, 2210, Text(dialog, 2210));
        return krt::id::Ok;
    });
    Run("_property", {circle});
    EXPECT_EQ(circle->GetRadius(), 1.0 / 3.0);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_THAT(Sink().modified, testing::Contains(circle));
}

// Started with nothing selected, the command asks for the entities; Enter then opens the dialog.
TEST_F(PropertyCommand, EnterAfterSelectingOpensTheDialog)
{
    DrawLine();
    Drafting::Type("_property⏎");
    ASSERT_EQ(State(), 1);
    Click({3, 4});
    Enter();
    EXPECT_THAT(opened, ElementsAre(kLineDialog));
    EXPECT_NE(Doc().GetActiveOperation()->GetNoOperation(), COperationProperty::kNumber);
}

// Two selected entities open the multiple-selection dialog, one the dialog of its kind.
TEST_F(PropertyCommand, SelectionChoosesTheDialog)
{
    auto* a = Add<qor::CEntLine>();
    auto* b = Add<qor::CEntLine>();
    Run("_property", {a, b});
    Run("_property", {a});
    EXPECT_THAT(opened, ElementsAre(10255u, kLineDialog));
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// "Edita Hatch" hands over to the pattern dialog and reopens; Cancel then takes the redefinition back, OK keeps
// it as one undo step.
TEST_F(PropertyCommand, HatchEditIsCoveredByTheMemento)
{
    for (const int end : {krt::id::Cancel, krt::id::Ok}) {
        SCOPED_TRACE(end);
        qor::CEntHatch* hatch = AddSquareHatch();
        const std::size_t steps = UndoSteps();
        Answer(10269, [](krt::GDlg& dialog) {
            Press(dialog, 3080);
            return krt::id::Ok;
        });
        Answer(CDlgEditHatch::kFullTemplate, [](krt::GDlg& dialog) {
            dialog.Control<QLineEdit>(CDlgEditHatch::kScale)->setText("3");
            return krt::id::Ok;
        });
        Answer(10269, [end](krt::GDlg&) { return end; });
        Run("_property", {hatch});
        EXPECT_EQ(hatch->GetScale(), end == krt::id::Ok ? 3 : 1);
        EXPECT_EQ(UndoSteps(), steps + (end == krt::id::Ok ? 1 : 0));
    }
}

// Handing over to the pattern or style editor first writes what the dialog holds, so that the dialog opened
// again shows the colour chosen (and the dimension's text) instead of losing them.
TEST_F(PropertyCommand, HandingOverKeepsWhatWasEdited)
{
    qor::CEntHatch* hatch = AddSquareHatch();
    auto* dimension = Add<qor::CEntDimensionLinear>();
    dimension->SetDimension({0, 0, 0}, {4, 0, 0}, {0, 2, 0}, 0.0);
    const struct
    {
        qor::CEnt* ent;
        std::uint32_t dialog;
        std::uint32_t handOver;
    } cases[] = {{hatch, 10269, 3080}, {dimension, 10306, 4582}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        const bool isDimension = c.ent == dimension;
        Answer(c.dialog, [&](krt::GDlg& dialog) {
            Answer(CQUORColorDialog::kTemplate, [](krt::GDlg& colours) {
                static_cast<CQUORColorDialog&>(colours).SetColor(3);
                return krt::id::Ok;
            });
            Press(dialog, 2200);
            if (isDimension)
                TypeInto(dialog, 4580, "<> m");
            Press(dialog, c.handOver);
            return krt::id::Ok; // ended by the hand-over already
        });
        QString colourShown, textShown;
        Answer(c.dialog, [&](krt::GDlg& dialog) {
            colourShown = Text(dialog, 2204);
            if (isDimension)
                textShown = Text(dialog, 4580);
            return krt::id::Ok;
        });
        Run("_property", {c.ent}); // the other editor is cancelled
        EXPECT_EQ(colourShown, QStr(qor::CColors::GetInstance()[3]));
        EXPECT_EQ(c.ent->GetColor(), 3);
        EXPECT_EQ(textShown, isDimension ? "<> m" : "");
    }
}

} // namespace
} // namespace qor::test
