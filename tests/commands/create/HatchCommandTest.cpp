#include "commands/create/COperationHatchCreate.h"
#include "core/CQUOR.h"
#include "dialogs/hatch/CDlgEditHatch.h"
#include "operations/base/IOperation.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"

#include <gmock/gmock.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using testing::HasSubstr;
using testing::IsEmpty;

// The boundary hatch through the view and the command line; the pattern dialog is answered here.
class BoundaryHatch : public qor::test::Drafting
{
protected:
    // The next pattern dialogs get this answer, with the pattern of the first tab chosen and the scale typed
    // first when they are given.
    void AnswerDialog(int answer, const char* scale = nullptr, const char* pattern = nullptr)
    {
        m_seam.reset(); // a scope gives back the answerer it found, so the old one goes first
        m_seam =
            std::make_unique<krt::ModalSeam::Scope>([this, answer, scale, pattern](krt::ModalRequest& request) -> int {
                if (request.kind != krt::ModalRequest::Kind::Dialog || request.type != CDlgEditHatch::kFullTemplate)
                    return krt::id::Cancel;
                ++dialogs;
                auto* dialog = static_cast<krt::GDlg*>(request.widget);
                if (pattern)
                    for (QListWidgetItem* item : dialog->Control<QListWidget>(CDlgEditHatch::kList)
                                                     ->findItems(QString::fromUtf8(pattern), Qt::MatchExactly))
                        item->setSelected(true);
                if (scale)
                    dialog->Control<QLineEdit>(CDlgEditHatch::kScale)->setText(scale);
                return answer;
            });
    }
    void TearDown() override
    {
        m_seam.reset();
        Drafting::TearDown();
    }
    const qor::CEntHatch* OnlyHatch() const
    {
        const auto entities = Entities();
        return entities.size() == 1 ? dynamic_cast<const qor::CEntHatch*>(entities.front()) : nullptr;
    }

    int dialogs = 0;

private:
    std::unique_ptr<krt::ModalSeam::Scope> m_seam;
};

TEST_F(BoundaryHatch, SquareOfFourPointsIsOneHatchAndOneUndoStep)
{
    AnswerDialog(krt::id::Ok, "2");
    Type("_hatchpoly⏎");
    for (const PNT_3D& corner : {PNT_3D{5, 5, 0}, PNT_3D{15, 5, 0}, PNT_3D{15, 15, 0}, PNT_3D{5, 15, 0}})
        Click(corner);
    Type("Tratteggia⏎");

    EXPECT_EQ(dialogs, 1);
    const qor::CEntHatch* hatch = OnlyHatch();
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->GetHatchType()->GetName(), "Linea");
    EXPECT_EQ(hatch->GetScale(), 2.0);
    ASSERT_EQ(hatch->GetBdrys().GetNoBdrys(), 1u);
    const auto& vertices = hatch->GetBdrys().GetBdry(0).vertices;
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_NEAR(vertices[2].x, 15.0, 1e-6);
    EXPECT_NEAR(vertices[2].y, 15.0, 1e-6);
    EXPECT_NE(Doc().GetActiveOperation()->GetNoOperation(), COperationHatchCreate::kNumber);

    ASSERT_TRUE(Undo());
    EXPECT_THAT(Entities(), IsEmpty());
}

// A click on the area of a solid fill picks the hatch; a patterned one is picked on its lines, not in the gaps
// between them.
TEST_F(BoundaryHatch, ASolidFillIsPickedInsideAPatternOnItsLines)
{
    struct Case
    {
        const char* pattern;
        PNT_3D click;
        bool picked;
    };
    // "Linea" at scale 2 lays lines at y = 6, 8, 10, 12 and 14 over the square.
    for (const Case& c :
         {Case{"Solido", {7, 7, 0}, true}, Case{"Solido", {12, 13, 0}, true}, Case{"Linea", {10, 10, 0}, true},
          Case{"Linea", {7, 7, 0}, false}, Case{"Solido", {16, 10, 0}, false}}) {
        AnswerDialog(krt::id::Ok, "2", c.pattern);
        Type("_hatchpoly⏎");
        for (const PNT_3D& corner : {PNT_3D{5, 5, 0}, PNT_3D{15, 5, 0}, PNT_3D{15, 15, 0}, PNT_3D{5, 15, 0}})
            Click(corner);
        Type("Tratteggia⏎");
        const qor::CEntHatch* hatch = OnlyHatch();
        ASSERT_NE(hatch, nullptr) << c.pattern;
        ASSERT_EQ(hatch->GetHatchType()->GetName() == "SOLID", std::string_view(c.pattern) == "Solido");
        Click(c.click);
        EXPECT_EQ(Selection() == std::vector<qor::CEnt*>{const_cast<qor::CEntHatch*>(hatch)}, c.picked)
            << c.pattern << " at " << c.click.x << "," << c.click.y;
        Esc();
        Esc();
        ASSERT_TRUE(Undo());
    }
}

TEST_F(BoundaryHatch, FewerThanThreePointsAskForMoreAndWait)
{
    AnswerDialog(krt::id::Ok);
    Type("_hatchpoly⏎");
    Click({5, 5, 0});
    Click({15, 5, 0});
    Enter();
    EXPECT_EQ(dialogs, 0);
    EXPECT_THAT(History(), HasSubstr("Specificare almeno tre punti..."));
    EXPECT_THAT(Line(), HasSubstr("Specificare punto successivo"));
    EXPECT_THAT(Entities(), IsEmpty());

    // The command goes on: a third point and Enter make the hatch.
    Click({10, 12, 0});
    Enter();
    EXPECT_EQ(dialogs, 1);
    EXPECT_NE(OnlyHatch(), nullptr);
}

TEST_F(BoundaryHatch, CancelledDialogEndsWithoutHatch)
{
    AnswerDialog(krt::id::Cancel);
    Type("_hatchpoly⏎");
    for (const PNT_3D& corner : {PNT_3D{5, 5, 0}, PNT_3D{15, 5, 0}, PNT_3D{10, 12, 0}})
        Click(corner);
    Enter();
    EXPECT_EQ(dialogs, 1);
    EXPECT_THAT(Entities(), IsEmpty());
    EXPECT_NE(Doc().GetActiveOperation()->GetNoOperation(), COperationHatchCreate::kNumber);
}

} // namespace
