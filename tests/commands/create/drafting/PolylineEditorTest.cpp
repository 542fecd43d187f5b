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
#include "support/UcsCases.h"
#include "view/CQUORView.h"
#include "view/marks/IMarkDrawer.h"
#include "view/marks/Marks.h"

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
    double x, y, bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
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
            EXPECT_EQ(poly->GetCtrlPnt(i).startWidth, v.startWidth) << "vertex " << i;
            EXPECT_EQ(poly->GetCtrlPnt(i).endWidth, v.endWidth) << "vertex " << i;
            ++i;
        }
    }

    qor::CEntPolyline2D* AddPolyline(std::initializer_list<V> vertices)
    {
        auto* poly = Add<qor::CEntPolyline2D>();
        std::vector<qor::CVertex2D> ctrl;
        for (const V& v : vertices)
            ctrl.push_back(qor::CVertex2D::Create({v.x, v.y}, v.bulge, v.startWidth, v.endWidth));
        poly->SetCtrlPnts(std::move(ctrl));
        return poly;
    }
    // The cross marks of the view: the current vertex's while the vertex menu works.
    int CrossMarks() const
    {
        int n = 0;
        const IMarkDrawer& marks = View().GetMarkDrawer();
        for (std::size_t i = 0; i < marks.GetNoMarks(); ++i)
            n += dynamic_cast<const CCrossMark*>(marks.GetMark(i).mark.get()) != nullptr;
        return n;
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

constexpr const char* kMainMenu =
    "Digitare un'opzione [Chiudi/Larghezza/Aggiunge/Esplode/Inverte/Spline/CUrva/Tipolinea gen./EDita vertici]: ";

TEST_F(PolylineEditor, VertexWalkMovesInsertsAppendsAndDeletesInOneUndoStep)
{
    qor::CEntPolyline2D* poly = AddPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Type("_editpline⏎");
    Click({5, 0, 0});
    Type("ed⏎");
    EXPECT_EQ(Line(), "Digitare un'opzione [Seguente/Cancella/Larghezza/Inserisci/Aggiunge/SPosta/Esci] <S>: ");
    EXPECT_EQ(CrossMarks(), 1);
    Type("⏎"); // the default: on to vertex 1
    EXPECT_EQ(Line(),
              "Digitare un'opzione [Seguente/Precedente/Cancella/Larghezza/Inserisci/Aggiunge/SPosta/Esci] <S>: ");

    Type("sp⏎");
    EXPECT_EQ(Line(), "Specificare la nuova posizione del vertice contrassegnato: ");
    Click({12, 2, 0});
    ExpectVertices(poly, {{0, 0}, {12, 2}, {10, 10}, {0, 10}});
    Type("sp⏎12,5⏎");
    ExpectVertices(poly, {{0, 0}, {12, 5}, {10, 10}, {0, 10}});

    // Inserted before the current vertex, which the new one becomes; appended after it, likewise.
    Type("i⏎");
    EXPECT_EQ(Line(), "Specificare la posizione del nuovo vertice: ");
    Click({6, 1, 0});
    ExpectVertices(poly, {{0, 0}, {6, 1}, {12, 5}, {10, 10}, {0, 10}});
    Type("a⏎");
    EXPECT_EQ(Line(), "Aggiunge: ");
    Click({8, 3, 0});
    ExpectVertices(poly, {{0, 0}, {6, 1}, {8, 3}, {12, 5}, {10, 10}, {0, 10}});
    Type("sp⏎9,2⏎");
    ExpectVertices(poly, {{0, 0}, {6, 1}, {9, 2}, {12, 5}, {10, 10}, {0, 10}});

    // Deleted: the walk goes on at the vertex that followed.
    Type("c⏎");
    ExpectVertices(poly, {{0, 0}, {6, 1}, {12, 5}, {10, 10}, {0, 10}});
    Type("sp⏎13,5⏎");
    ExpectVertices(poly, {{0, 0}, {6, 1}, {13, 5}, {10, 10}, {0, 10}});

    Type("e⏎");
    EXPECT_EQ(Line(), kMainMenu);
    EXPECT_EQ(CrossMarks(), 0);
    RightClick({30, 20, 0});
    EXPECT_EQ(Transactions().GetNoUndo(), 1u);
    EXPECT_TRUE(Undo());
    ExpectVertices(poly, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

TEST_F(PolylineEditor, VertexWidthsAndTheWidthsOfNewVertices)
{
    qor::CEntPolyline2D* poly = AddPolyline({{0, 0, 0, 1, 2}, {10, 0, 0.5, 3, 4}, {20, 0, 0, 5, 6}});
    Type("_editpline⏎");
    Click({5, 0, 0});
    Type("ed⏎l⏎");
    EXPECT_EQ(Line(), "Specificare larghezza iniziale <1.000000>: ");
    Type("7⏎");
    // The end width offers the start width just given.
    EXPECT_EQ(Line(), "Specificare larghezza finale <7.000000>: ");
    Type("⏎");
    ExpectVertices(poly, {{0, 0, 0, 7, 7}, {10, 0, 0.5, 3, 4}, {20, 0, 0, 5, 6}});

    // A vertex inserted before the first has no bulge and no widths.
    Type("i⏎");
    Click({0, 5, 0});
    ExpectVertices(poly, {{0, 5}, {0, 0, 0, 7, 7}, {10, 0, 0.5, 3, 4}, {20, 0, 0, 5, 6}});
    // Inserted within: the bulge and start width of the vertex before, the end width of the one after.
    Type("s⏎s⏎s⏎i⏎");
    Click({15, 2, 0});
    ExpectVertices(poly, {{0, 5}, {0, 0, 0, 7, 7}, {10, 0, 0.5, 3, 4}, {15, 2, 0.5, 3, 6}, {20, 0, 0, 5, 6}});
    // Appended after the last: its start width twice.
    Type("s⏎a⏎");
    Click({25, 2, 0});
    ExpectVertices(
        poly, {{0, 5}, {0, 0, 0, 7, 7}, {10, 0, 0.5, 3, 4}, {15, 2, 0.5, 3, 6}, {20, 0, 0, 5, 6}, {25, 2, 0, 5, 5}});
    // The last vertex offers only the way back, and that stays the default on the way.
    EXPECT_EQ(Line(), "Digitare un'opzione [Precedente/Cancella/Larghezza/Inserisci/Aggiunge/Sposta/Esci] <P>: ");
    Type("p⏎");
    EXPECT_THAT(Line(), testing::EndsWith("<P>: "));
}

TEST_F(PolylineEditor, EnterAndTheRightButtonStepBackOneMenu)
{
    qor::CEntPolyline2D* poly = AddPolyline({{0, 0}, {10, 0}, {10, 10}});
    Type("_editpline⏎");
    Click({5, 0, 0});
    Type("ed⏎sp⏎");
    // Moving given up: back to the vertex menu, the vertex where it was.
    RightClick({20, 20, 0});
    EXPECT_THAT(Line(), testing::StartsWith("Digitare un'opzione [Seguente/"));
    EXPECT_EQ(CrossMarks(), 1);
    Type("i⏎⏎");
    EXPECT_THAT(Line(), testing::StartsWith("Digitare un'opzione [Seguente/"));
    // Out of the vertex menu: the main menu, without the mark; its keywords answer again.
    RightClick({20, 20, 0});
    EXPECT_EQ(Line(), kMainMenu);
    EXPECT_EQ(CrossMarks(), 0);
    Type("ch⏎");
    EXPECT_TRUE(poly->IsClosed());
    ExpectVertices(poly, {{0, 0}, {10, 0}, {10, 10}});
    RightClick({20, 20, 0});
    EXPECT_EQ(Line(), "Comando: ");
    EXPECT_EQ(Transactions().GetNoUndo(), 1u);

    // A vertex moved onto itself changes nothing and leaves no undo step.
    Transactions().FreeUndoList();
    Type("_editpline⏎");
    Click({5, 0, 0});
    Type("ed⏎sp⏎");
    Click({0, 0, 0});
    Type("e⏎");
    RightClick({20, 20, 0});
    EXPECT_EQ(Transactions().GetNoUndo(), 0u);
}

TEST_F(PolylineEditor, TheWalkStepsOverVerticesOutOfTheView)
{
    // The view shows (0, 0) to (40, 30).
    qor::CEntPolyline2D* poly = AddPolyline({{5, 5}, {100, 5}, {15, 5}, {15, 15}});
    Type("_editpline⏎");
    Click({10, 15, 0}); // nothing there
    Click({15, 10, 0});
    Type("ed⏎⏎sp⏎16,6⏎");
    ExpectVertices(poly, {{5, 5}, {100, 5}, {16, 6}, {15, 15}});
    Type("p⏎sp⏎6,6⏎");
    ExpectVertices(poly, {{6, 6}, {100, 5}, {16, 6}, {15, 15}});
}

TEST_F(PolylineEditor, DeletingTheLastVisibleVertexReturnsToTheMainMenu)
{
    qor::CEntPolyline2D* poly = AddPolyline({{5, 5}, {100, 100}, {200, 0}});
    Type("_editpline⏎");
    Click({10, 10, 0});
    Type("ed⏎");
    // A lone vertex in the view: no way to walk, so no default either.
    EXPECT_EQ(Line(), "Digitare un'opzione [Cancella/Larghezza/Inserisci/Aggiunge/Sposta/Esci]: ");
    Type("c⏎");
    ExpectVertices(poly, {{100, 100}, {200, 0}});
    EXPECT_EQ(Line(), kMainMenu);
    EXPECT_EQ(CrossMarks(), 0);
    // No vertex left in the view to walk to: the main menu is asked again.
    Type("ed⏎");
    EXPECT_EQ(Line(), kMainMenu);
    Type("ch⏎");
    RightClick({20, 20, 0});
    EXPECT_TRUE(poly->IsClosed());
    EXPECT_TRUE(Undo());
    ExpectVertices(poly, {{5, 5}, {100, 100}, {200, 0}});
    EXPECT_FALSE(poly->IsClosed());
}

TEST_F(PolylineEditor, CurveOnTooFewVerticesSaysSoAndAsksAgain)
{
    qor::CEntPolyline2D* poly = AddPolyline({{0, 0}, {10, 0}, {10, 10}});
    Type("_editpline⏎");
    Click({5, 0, 0});
    Type("s⏎");
    EXPECT_THAT(History(), HasSubstr("Non è possibile curvare la polilinea."));
    EXPECT_EQ(Line(), kMainMenu);
    EXPECT_EQ(poly->GetCurve(), qor::PolyCurve::None);
    Type("ed⏎");
    EXPECT_THAT(Line(), testing::StartsWith("Digitare un'opzione [Seguente/"));
}

// The examples under moved and turned systems and at map coordinates: the same figures, placed by the UCS.
class PolylineEditorUnderUcs : public PolylineEditor, public testing::WithParamInterface<qor::test::UcsCase>
{
protected:
    void SetUp() override
    {
        PolylineEditor::SetUp();
        m_ucs = qor::test::UseUcs(Doc(), View(), GetParam());
    }
    PNT_3D W(double x, double y) const { return m_ucs.ToWorld({x, y, 0}); }
    // An arc of the UCS plane, counter-clockwise from one UCS point to another about a UCS centre.
    qor::CEntArc* AddUcsArc(V centre, V from, V to)
    {
        const krt::geom::CEcs ecs(m_ucs.GetZAxis());
        const PNT_3D c = ecs.ToRefSys(W(centre.x, centre.y));
        const PNT_3D a = ecs.ToRefSys(W(from.x, from.y));
        const PNT_3D b = ecs.ToRefSys(W(to.x, to.y));
        auto* arc = Add<qor::CEntArc>();
        arc->SetExtrusion(m_ucs.GetZAxis());
        arc->SetArc(c, a.xy().dist(c.xy()), std::atan2(a.y - c.y, a.x - c.x), std::atan2(b.y - c.y, b.x - c.x));
        return arc;
    }
    void ExpectWorldVertices(const qor::CEnt* ent, std::initializer_list<V> expected)
    {
        const auto* poly = dynamic_cast<const qor::CEntPolyline2D*>(ent);
        ASSERT_TRUE(poly);
        ASSERT_EQ(poly->GetNoCtrlPnts(), expected.size());
        const qor::CEntPolyline2DWorldConverter world(*poly);
        std::uint32_t i = 0;
        for (const V& v : expected) {
            EXPECT_LT(world.GetCtrlPntWorldPos(i).dist(W(v.x, v.y)), 1e-6) << "vertex " << i;
            EXPECT_NEAR(poly->GetCtrlPnt(i).bulge, v.bulge, 1e-6) << "vertex " << i;
            ++i;
        }
    }

    krt::geom::CRightRefSys m_ucs;
};

TEST_P(PolylineEditorUnderUcs, ConvertedLineJoinsTwoPiecesAndReverses)
{
    qor::CEntLine* first = AddLine(W(0, 0), W(10, 0));
    qor::CEntLine* upper = AddLine(W(0, 10), W(10, 10));
    qor::CEntLine* apart = AddLine(W(20, 0), W(25, 0));
    qor::CEntArc* arc = AddUcsArc({10, 5}, {10, 0}, {10, 10});
    AnswerConversion(0);
    Type("_editpline⏎");
    Click(W(5, 0));
    Type("a⏎");
    Click(W(5, 10));
    Click(W(22, 0));
    Click(W(15, 5));
    RightClick(W(15, 5));
    EXPECT_THAT(History(), HasSubstr("2 segmenti aggiunti alla polilinea."));
    Type("i⏎");
    RightClick(W(15, 5));
    const auto ents = Entities();
    ASSERT_EQ(ents.size(), 2u);
    EXPECT_EQ(ents[0], apart);
    ExpectWorldVertices(ents[1], {{0, 10}, {10, 10, -1}, {10, 0}, {0, 0}});
    EXPECT_TRUE(Undo());
    EXPECT_THAT(Entities(), UnorderedElementsAre(first, upper, apart, arc));
}

INSTANTIATE_TEST_SUITE_P(Ucs, PolylineEditorUnderUcs, testing::ValuesIn(qor::test::ucs::kFlat), qor::test::UcsCaseName);

// In a tilted plane: a closing arc that continues the last one in the polyline's own plane, and vertices moved,
// inserted and appended where they are typed in the UCS.
TEST_F(PolylineEditor, PolylineInATiltedPlaneClosesAndTakesVerticesWhereTheyAreTyped)
{
    const krt::geom::CRightRefSys ucs = qor::test::UseUcs(Doc(), View(), qor::test::ucs::kTilted);
    const auto w = [&](double x, double y) { return ucs.ToWorld({x, y, 0}); };
    Type("_pline⏎0,0⏎10,0⏎a⏎10,10⏎⏎");
    ASSERT_EQ(Entities().size(), 1u);
    auto* poly = dynamic_cast<qor::CEntPolyline2D*>(Entities().front());
    ASSERT_TRUE(poly);
    const auto at = [&](std::uint32_t i) { return qor::CEntPolyline2DWorldConverter(*poly).GetCtrlPntWorldPos(i); };
    Type("_editpline⏎");
    Click(w(5, 0));
    Type("ch⏎");
    EXPECT_TRUE(poly->IsClosed());
    ASSERT_EQ(poly->GetNoCtrlPnts(), 3u);
    EXPECT_LT(at(2).dist(w(10, 10)), 1e-9);
    EXPECT_NEAR(poly->GetCtrlPnt(2).bulge, std::tan(std::numbers::pi / 8), 1e-9);

    Type("ed⏎s⏎sp⏎11,1⏎i⏎5,-1⏎s⏎s⏎a⏎8,12⏎e⏎");
    ASSERT_EQ(poly->GetNoCtrlPnts(), 5u);
    EXPECT_LT(at(0).dist(w(0, 0)), 1e-9);
    EXPECT_LT(at(1).dist(w(5, -1)), 1e-9);
    EXPECT_LT(at(2).dist(w(11, 1)), 1e-9);
    EXPECT_LT(at(3).dist(w(10, 10)), 1e-9);
    EXPECT_LT(at(4).dist(w(8, 12)), 1e-9);
    RightClick(w(20, 20));
    EXPECT_TRUE(Undo());
    ASSERT_EQ(poly->GetNoCtrlPnts(), 3u);
    EXPECT_FALSE(poly->IsClosed());
    EXPECT_EQ(poly->GetCtrlPnt(2).bulge, 0.0);
}

} // namespace
