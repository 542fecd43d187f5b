// The polyline editor as the user runs it: typed on the command line and clicked in a real view.
#include "commands/create/CTrasformLineDialog.h"
#include "core/CQUOR.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/window/GDlg.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "support/Matchers.h"
#include "support/ModelEntities.h"

#include <gmock/gmock.h>

#include <QtWidgets/QRadioButton>

#include <numbers>

namespace {

using krt::geom::PNT_3D;
using qor::test::IsLine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

constexpr double kDeg = std::numbers::pi / 180.0;

struct V
{
    double x, y, bulge = 0.0;
};

class PolylineEditor : public qor::test::Drafting
{
protected:
    template <class T>
    T* Add()
    {
        qor::CData& data = *Doc().GetData();
        return qor::test::AddNewEnt<T>(data, *data.GetDrawingManager().GetActiveDrawing(0));
    }
    qor::CEntLine* AddLine(PNT_3D a, PNT_3D b)
    {
        auto* line = Add<qor::CEntLine>();
        line->SetLine(a, b);
        return line;
    }
    qor::CEntArc* AddArc(PNT_3D centre, double radius, double a0, double a1)
    {
        auto* arc = Add<qor::CEntArc>();
        arc->SetArc(centre, radius, a0 * kDeg, a1 * kDeg);
        return arc;
    }
    // The conversion dialog answered "Si" with the kind given (0 2D, 1 3D), counting the dialogs.
    void AnswerConversion(int kind)
    {
        m_seam.reset();
        m_seam = std::make_unique<krt::ModalSeam::Scope>([this, kind](krt::ModalRequest& request) -> int {
            if (request.kind != krt::ModalRequest::Kind::Dialog || request.type != CTrasformLineDialog::kTemplate)
                return krt::id::Cancel;
            ++conversions;
            auto* dialog = static_cast<krt::GDlg*>(request.widget);
            dialog
                ->Control<QRadioButton>(kind == 0 ? CTrasformLineDialog::kPolyline2D : CTrasformLineDialog::kPolyline3D)
                ->setChecked(true);
            return krt::id::Ok;
        });
    }
    void TearDown() override
    {
        m_seam.reset();
        Drafting::TearDown();
    }
    static void ExpectVertices(const qor::CEnt* ent, std::initializer_list<V> expected)
    {
        const auto* poly = dynamic_cast<const qor::CEntPolyline2D*>(ent);
        ASSERT_TRUE(poly);
        ASSERT_EQ(poly->GetNoCtrlPnts(), expected.size());
        std::uint32_t i = 0;
        for (const V& v : expected) {
            EXPECT_NEAR(poly->GetCtrlPnt(i).pos.x, v.x, 1e-9) << "vertex " << i;
            EXPECT_NEAR(poly->GetCtrlPnt(i).pos.y, v.y, 1e-9) << "vertex " << i;
            EXPECT_NEAR(poly->GetCtrlPnt(i).bulge, v.bulge, 1e-6) << "vertex " << i;
            ++i;
        }
    }

    int conversions = 0;

private:
    std::unique_ptr<krt::ModalSeam::Scope> m_seam;
};

TEST_F(PolylineEditor, ConvertedLineJoinsTwoPiecesAndReversesInOneUndoStep)
{
    qor::CEntLine* first = AddLine({0, 0, 0}, {10, 0, 0});
    qor::CEntLine* upper = AddLine({0, 10, 0}, {10, 10, 0});
    qor::CEntLine* apart = AddLine({20, 0, 0}, {25, 0, 0});
    qor::CEntArc* arc = AddArc({10, 5, 0}, 5, 270, 90);
    AnswerConversion(0);
    Type("_editpline⏎");
    Click({5, 0, 0});
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(Line(), "Digitare un'opzione [Chiudi/Larghezza/Aggiunge/Esplode/Inverte/Spline/CUrva/Tipolinea "
                      "gen./EDita vertici]: ");
    Type("a⏎");
    Click({5, 10, 0});
    Click({22, 0, 0});
    Click({15, 5, 0});
    RightClick({15, 5, 0});
    EXPECT_THAT(History(), HasSubstr("2 segmenti aggiunti alla polilinea."));
    Type("i⏎");
    RightClick({15, 5, 0});
    const auto ents = Entities();
    ASSERT_EQ(ents.size(), 2u);
    EXPECT_EQ(ents[0], apart);
    ExpectVertices(ents[1], {{0, 10}, {10, 10, -1}, {10, 0}, {0, 0}});
    EXPECT_TRUE(Undo());
    EXPECT_THAT(Entities(), UnorderedElementsAre(first, upper, apart, arc));
}

} // namespace
