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

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using testing::HasSubstr;
using testing::IsEmpty;

// The boundary hatch through the view and the command line; the pattern dialog is answered here.
class BoundaryHatch : public qor::test::Drafting
{
protected:
    // The next pattern dialogs get this answer, with the scale typed first when one is given.
    void AnswerDialog(int answer, const char* scale = nullptr)
    {
        m_seam.reset(); // a scope gives back the answerer it found, so the old one goes first
        m_seam = std::make_unique<krt::ModalSeam::Scope>([this, answer, scale](krt::ModalRequest& request) -> int {
            if (request.kind != krt::ModalRequest::Kind::Dialog || request.type != CDlgEditHatch::kFullTemplate)
                return krt::id::Cancel;
            ++dialogs;
            if (scale)
                static_cast<krt::GDlg*>(request.widget)->Control<QLineEdit>(CDlgEditHatch::kScale)->setText(scale);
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
