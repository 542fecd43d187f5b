// The 2D adaptation as the user runs it: pairs typed or clicked, the dialog's list, read-outs and switches, and
// what OK, Annulla, Esc and another command leave in the drawing.
#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "imagecalib/adapt2d/COperationAdapt2D.h"
#include "platform/geometry/PntCld.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "support/Matchers.h"
#include "support/ModelEntities.h"

#include <gmock/gmock.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace qor::test {
namespace {

using krt::geom::PNT_3D;
using testing::ElementsAre;

// Drives the command through the keyboard, the mouse and its dialog, as inherited from Drafting,
// and adds scripted answers to message boxes. Tests usually call StartOnLine, enter pairs, then
// end the command and look at the drawing and the undo count.
class Adapt2D : public Drafting
{
protected:
    void SetUp() override
    {
        // The base comes first, since the angle setting needs its document. The rotation
        // read-outs, such as 90.000° for a quarter turn, depend on this setting.
        Drafting::SetUp();
        SetAngleSystem(Doc(), IAngleConverter::Degrees, 0.0, false); // degrees counter-clockwise from +X
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is removed before the base part is torn down.
        m_seam.reset();
        Drafting::TearDown();
    }
    // Message boxes get this answer from now on; their texts are kept.
    void AnswerMessages(int answer)
    {
        // Without the reset, the assignment would build the new scope while the old one still
        // stood and destroy the old one afterwards. The texts already collected are not cleared.
        m_seam.reset();
        m_seam = std::make_unique<krt::ModalSeam::Scope>([this, answer](krt::ModalRequest& request) {
            questions.push_back(request.text.str());
            return answer;
        });
    }
    // A line drawn and selected, then the command started as the host starts it.
    void StartOnLine(const PNT_3D& a, const PNT_3D& b, std::int64_t preview = 1)
    {
        // The last, empty Enter ends the line command after its second point.
        Type("_line⏎" + Coords(a) + "⏎" + Coords(b) + "⏎⏎");
        // Each time somewhere else along the line: two clicks on one spot in a row would be a double click.
        const double t = 0.3 + 0.05 * (m_starts++ % 8);
        // The fraction goes from 0.30 to 0.65 and starts over after eight starts. On a line from
        // 0,0 to 10,10 the first click falls at 3,3 and the next start clicks at 3.5,3.5.
        Click({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0});
        // A failed assertion leaves only this helper, not the calling test, so tests that depend
        // on the command check it again themselves.
        ASSERT_EQ(GetNoSelectedEnts(Doc()), 1u);
        // A preview of 1 shows the entities moving as pairs come in; 0 leaves them in place until
        // OK.
        Doc().execute(COperationAdapt2D::kNumber, preview, -1);
    }
    // Writes six decimals and drops z, so typed points have only x and y.
    static std::string Coords(const PNT_3D& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    // Null when no operation is active or when the active one is of another kind, which is how the
    // tests see that the command has ended.
    COperationAdapt2D* Command() const { return dynamic_cast<COperationAdapt2D*>(Doc().GetActiveOperation()); }
    // To be called only while the command is active: once OK or a confirmed cancel has ended it,
    // there is no dialog to reach.
    CDlgAdapt2D& Dialog() const
    {
        EXPECT_NE(Command(), nullptr);
        return *Command()->GetDialog();
    }
    QString Text(std::uint32_t id) const { return Dialog().Control<QLabel>(id)->text(); }
    QTreeWidget& Pairs() const { return *Dialog().Control<QTreeWidget>(CDlgAdapt2D::Pairs); }
    QStringList Row(int row) const
    {
        QStringList texts;
        for (int c = 0; c < CDlgAdapt2D::ColumnCount; ++c)
            texts << Pairs().topLevelItem(row)->text(c);
        return texts;
    }
    // The order matters: the command takes a source point first, then its target.
    void Pair(const char* source, const char* target) { Type(std::string(source) + "⏎" + target + "⏎"); }
    void ClickButton(std::uint32_t id) { Dialog().Control<QPushButton>(id)->click(); }

    // Texts of the message boxes answered so far, oldest first, kept across changes of answer.
    std::vector<std::string> questions;

private:
    // Empty until a test calls AnswerMessages.
    std::unique_ptr<krt::ModalSeam::Scope> m_seam;
    int m_starts = 0;
};

TEST_F(Adapt2D, TheWorkedExampleFitsFourPairsOnTheMovingPreviewAndIsOneUndoStep)
{
    StartOnLine({0, 0, 0}, {10, 10, 0});
    ASSERT_NE(Command(), nullptr);
    // With the preview on, a source is typed where the moved line now stands and is carried back
    // through the current fit. The first pair shifts by (100, 50), so 110,50 means the original
    // 10,0. The first two pairs give a quarter turn at scale 2, x' = 100 - 2y and y' = 50 + 2x, so
    // 80,70 means 10,10 and 80,50 means 0,10.
    Pair("0,0", "100,50");
    Pair("110,50", "100,70");
    Pair("80,70", "80,70");
    Pair("80,50", "80,54");

    ASSERT_EQ(Pairs().topLevelItemCount(), 4);
    const char* sources[][2] = {
        {"0.0000", "0.0000"}, {"10.0000", "0.0000"}, {"10.0000", "10.0000"}, {"0.0000", "10.0000"}};
    // A delta is the fitted point minus the target: the source 0,0 lands on 99,51 while its target
    // is 100,50, hence -1 and 1. The fourth target disagrees with the other three, and the fit
    // spreads that error over the pairs.
    const char* deltas[][2] = {{"-1.000", "1.000"}, {"0.000", "0.000"}, {"1.000", "1.000"}, {"0.000", "-2.000"}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Row(r)[CDlgAdapt2D::ColSourceX], sources[r][0]);
        EXPECT_EQ(Row(r)[CDlgAdapt2D::ColSourceY], sources[r][1]);
        EXPECT_EQ(Row(r)[CDlgAdapt2D::ColDeltaX], deltas[r][0]);
        EXPECT_EQ(Row(r)[CDlgAdapt2D::ColDeltaY], deltas[r][1]);
    }
    // The fit is x' = 99 + 0.1x - 1.9y and y' = 51 + 1.9x + 0.1y. Its scale is the root of 0.1² +
    // 1.9², about 1.903, and its angle is that of (0.1, 1.9), about 86.987°.
    EXPECT_EQ(Text(CDlgAdapt2D::Scale), "1.903");
    EXPECT_EQ(Text(CDlgAdapt2D::Rotation), "86.987°");
    // The preview shows the fitted line in place of the original.
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D(99, 51, 0), PNT_3D(81, 71, 0))));

    // Counted while the preview is showing, so the single step added below is the one that OK
    // makes.
    const std::size_t steps = Transactions().GetNoUndo();
    Dialog().RunOk();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D(99, 51, 0), PNT_3D(81, 71, 0))));
    EXPECT_EQ(Transactions().GetNoUndo(), steps + 1);
    ASSERT_TRUE(Undo());
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D(0, 0, 0), PNT_3D(10, 10, 0))));
}

TEST_F(Adapt2D, SwitchingAPairOffRefitsAndDropsAPendingSource)
{
    StartOnLine({0, 0, 0}, {10, 10, 0});
    Pair("0,0", "100,50");
    Pair("110,50", "100,70");
    Pair("80,70", "80,70");
    Pair("80,50", "80,54");
    Type("5,5⏎"); // a source waiting for its target
    // The three pairs left agree exactly, so the fit returns to scale 2 and a quarter turn with
    // nothing to spread.
    Pairs().topLevelItem(3)->setCheckState(CDlgAdapt2D::ColActive, Qt::Unchecked);

    EXPECT_EQ(Text(CDlgAdapt2D::Scale), "2.000");
    EXPECT_EQ(Text(CDlgAdapt2D::Rotation), "90.000°");
    // A pair that is off takes no part in the fit and shows no delta.
    EXPECT_EQ(Row(3)[CDlgAdapt2D::ColDeltaX], "");
    // The point 5,5 has been given up: the command waits for a source again, and the next point
    // typed would not be taken as the target of 5,5.
    EXPECT_EQ(Doc().GetActiveOperation()->GetNoState(), static_cast<short>(COperationAdapt2D::State::Source));
    Dialog().RunOk();
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D(100, 50, 0), PNT_3D(80, 70, 0))));
}

TEST_F(Adapt2D, EveryEndingButOkLeavesTheEntitiesWhereTheyWere)
{
    // Annulla answered yes, Esc answered yes, and another command: with and without the live preview.
    const std::function<void()> endings[] = {
        [this] {
            AnswerMessages(krt::id::Yes);
            Dialog().RunCancel();
        },
        [this] {
            AnswerMessages(krt::id::Yes);
            Esc();
        },
        [this] { Doc().execute(2, 0, -1); }, // another command
    };
    // The order of the endings matters: the yes installed by the first two is still in force when
    // the third one runs.
    for (std::int64_t preview : {1, 0})
        for (std::size_t k = 0; k < std::size(endings); ++k) {
            SCOPED_TRACE(testing::Message() << "preview " << preview << ", ending " << k);
            StartOnLine({0, 0, 0}, {10, 10, 0}, preview);
            // Without the preview both pairs mean the same shift of (20, 5). With it, 10,10 is
            // read on the shifted line and means the original -10,5, so the fit differs, but no
            // ending here may leave a trace of either.
            Pair("0,0", "20,5");
            Pair("10,10", "30,15");
            const std::size_t steps = Transactions().GetNoUndo();
            endings[k]();
            EXPECT_EQ(Command(), nullptr);
            // The third ending leaves the other command running, so it is stopped before the
            // drawing is examined.
            Doc().stopExecute();
            EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D(0, 0, 0), PNT_3D(10, 10, 0))));
            EXPECT_EQ(Transactions().GetNoUndo(), steps);
            ASSERT_TRUE(Undo()); // the line itself goes, so the next round starts afresh
            AnswerMessages(krt::id::Yes);
        }
}

TEST_F(Adapt2D, AnswerNoToTheCancelQuestionKeepsTheCommand)
{
    StartOnLine({0, 0, 0}, {10, 10, 0});
    Pair("0,0", "20,5");
    AnswerMessages(krt::id::No);
    Dialog().RunCancel();
    // One cancel asks exactly one question.
    EXPECT_THAT(questions, ElementsAre("Annullare l'operazione?"));
    ASSERT_NE(Command(), nullptr);
    // The pair entered before the refused cancel still counts: OK shifts the line by (20, 5).
    Dialog().RunOk();
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D(20, 5, 0), PNT_3D(30, 15, 0))));
}

TEST_F(Adapt2D, WithoutPreviewOkAppliesTheFitAsOneUndoStep)
{
    // The typed command passes no preview: the pairs are picked on the entities where they stand.
    StartOnLine({0, 0, 0}, {10, 10, 0}, 0);
    Pair("0,0", "100,50");
    // The source is typed as 10,0, where the entity really stands; with the preview on, the same
    // point would have been typed as 110,50.
    Pair("10,0", "100,70");
    // Two complete pairs are in, yet nothing has moved before OK.
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D(0, 0, 0), PNT_3D(10, 10, 0))));
    const std::size_t steps = Transactions().GetNoUndo();
    Dialog().RunOk();
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D(100, 50, 0), PNT_3D(80, 70, 0))));
    EXPECT_EQ(Transactions().GetNoUndo(), steps + 1);
    ASSERT_TRUE(Undo());
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D(0, 0, 0), PNT_3D(10, 10, 0))));
}

TEST_F(Adapt2D, PairsAreTakenAndAppliedInTheCurrentUcsInEveryBranch)
{
    // A UCS far out on the map sheet, turned or only shifted: typed points are UCS points, and each branch (move,
    // scale about a fixed point, the general one, the one that keeps the elevation) lands the sources on the targets.
    struct Case
    {
        const char* name;
        int mode;
        bool keepElevation;
        krt::geom::VECTOR_3D xAxis;
    };
    // The number is the index set in the mode box. An x axis of (0, 1, 0) gives a UCS turned by a
    // quarter, while (1, 0, 0) gives one that is only shifted.
    const Case cases[] = {{"translation", 0, true, {0, 1, 0}},
                          {"scale about a fixed point", 1, false, {1, 0, 0}},
                          {"similarity", 3, false, {0, 1, 0}},
                          {"keep elevation", 3, true, {0, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type("_line⏎0,0⏎10,10⏎⏎");
        // The position in the table gives clicks at 1, 3, 5 and 7 along the diagonal. Line and
        // click come before the UCS is set, so both are in world coordinates.
        const double along = 1.0 + 2.0 * static_cast<double>(&c - cases); // no double click
        Click({along, along, 0});
        // The y axis is the x axis turned a quarter counter-clockwise: (0, 1, 0) gives (-1, 0, 0).
        SetCurUcs(Doc(), PNT_3D(1000, 5000000, 0), c.xAxis, krt::geom::VECTOR_3D(-c.xAxis.y, c.xAxis.x, 0));
        const krt::geom::CRightRefSys ucs = GetCurUcsRefSys(Doc());
        Doc().execute(COperationAdapt2D::kNumber, 0, -1); // sources where the entities stand
        ASSERT_NE(Command(), nullptr);
        QComboBox* mode = Dialog().Control<QComboBox>(CDlgAdapt2D::Mode);
        mode->setCurrentIndex(c.mode);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to let the dialog react.
        emit mode->activated(c.mode);
        // Relies on the box being checked at the start, so that one click switches it off.
        if (!c.keepElevation)
            Dialog().Control<QCheckBox>(CDlgAdapt2D::KeepElevation)->click();
        Pair("0,0", "4,6");
        // The targets suit the mode: a pure shift by (4, 6) takes 10,10 to 14,16, while doubling
        // first takes it to 24,26.
        Pair("10,10", c.mode == 0 ? "14,16" : "24,26");
        Dialog().RunOk();
        // The fit in user coordinates: q -> q + (4, 6), or 2 q + (4, 6).
        const double s = c.mode == 0 ? 1.0 : 2.0;
        // Goes from world to UCS, applies the fit there and returns. In the turned UCS at scale 2
        // the world origin is (-5000000, 1000), becomes (-9999996, 2006) and ends at world (-1006,
        // -4999996).
        const auto fitted = [&](const PNT_3D& world) {
            const PNT_3D q = ucs.ToRefSys(world);
            return ucs.ToWorld(PNT_3D(s * q.x + 4, s * q.y + 6, q.z));
        };
        EXPECT_THAT(Entities(), ElementsAre(IsLine(fitted({0, 0, 0}), fitted({10, 10, 0}))));
        // Back to the world axes, or the next round would draw its line in this UCS.
        SetCurUcs(Doc(), PNT_3D(0, 0, 0), {1, 0, 0}, {0, 1, 0});
        // The first undo takes back the fit, the second the line, so each case starts with an
        // empty drawing.
        ASSERT_TRUE(Undo());
        ASSERT_TRUE(Undo());
    }
}

TEST_F(Adapt2D, TargetsAtOnePointAreRefusedRatherThanCollapsingTheEntities)
{
    StartOnLine({0, 0, 0}, {10, 10, 0});
    Pair("0,0", "50,50");
    Pair("10,10", "50,50");
    // Two different sources with one common target would need a scale of zero. No fit is accepted,
    // the read-out stays blank, and OK then changes neither the line nor the undo count.
    EXPECT_EQ(Text(CDlgAdapt2D::Scale), "");
    const std::size_t steps = Transactions().GetNoUndo();
    Dialog().RunOk();
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D(0, 0, 0), PNT_3D(10, 10, 0))));
    EXPECT_EQ(Transactions().GetNoUndo(), steps);
}

TEST_F(Adapt2D, StartedWithASelectionItAsksForTheFirstPoint)
{
    StartOnLine({0, 0, 0}, {10, 10, 0});
    // The entities were selected beforehand, so the first prompt is already for a point; after one
    // source the prompt changes to the following point.
    EXPECT_THAT(Line(), testing::StartsWith("Specificare primo punto"));
    Type("0,0⏎");
    EXPECT_THAT(Line(), testing::StartsWith("Specificare punto successivo"));
}

TEST_F(Adapt2D, DeletingACheckedRowRefitsAndAnUncheckedOneChangesNothing)
{
    StartOnLine({0, 0, 0}, {10, 10, 0});
    Pair("0,0", "100,50");
    Pair("110,50", "100,70");
    Pair("80,70", "80,74");
    Pairs().topLevelItem(2)->setCheckState(CDlgAdapt2D::ColActive, Qt::Unchecked);
    // Taken after the third pair was switched off, so the comparison below shows the effect of the
    // deletion alone.
    const QString scale = Text(CDlgAdapt2D::Scale);
    Pairs().topLevelItem(2)->setSelected(true);
    EXPECT_TRUE(Dialog().Control<QPushButton>(CDlgAdapt2D::DeleteRow)->isEnabled());
    ClickButton(CDlgAdapt2D::DeleteRow);
    EXPECT_EQ(Pairs().topLevelItemCount(), 2);
    EXPECT_EQ(Text(CDlgAdapt2D::Scale), scale);
    // The remaining rows are the two checked ones. Deleting the second leaves 0,0 to 100,50, a
    // shift that takes the far end 10,10 to 110,60.
    Pairs().topLevelItem(1)->setSelected(true);
    ClickButton(CDlgAdapt2D::DeleteRow);
    EXPECT_EQ(Text(CDlgAdapt2D::Scale), "1.000"); // one pair: a translation
    Dialog().RunOk();
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D(100, 50, 0), PNT_3D(110, 60, 0))));
}

TEST_F(Adapt2D, OkWarnsOnceAboutEntitiesOffTheUserPlaneOnlyWhenScaling)
{
    Type("_circle⏎5,5⏎2⏎");
    // Picks the circle on its edge: centre 5,5 and radius 2 put 7,5 on the curve.
    Click({7, 5, 0});
    auto* circle = dynamic_cast<CEntCircle*>(Entities().front());
    ASSERT_NE(circle, nullptr);
    // A normal of (0, 1, 0) lies within the user plane, so the circle stands upright on it.
    circle->SetExtrusion({0, 1, 0});
    Doc().execute(COperationAdapt2D::kNumber, 1, -1);
    ASSERT_NE(Command(), nullptr);
    AnswerMessages(krt::id::No);
    // No pair has been entered; the warning about the plane comes all the same.
    Dialog().RunOk();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_THAT(questions[0], testing::StartsWith("Alcune delle entità selezionate non sono complanari"));
    ASSERT_NE(Command(), nullptr); // no: the dialog stays
    // Index 0 is the mode that only shifts, where a tilted entity cannot be distorted. The
    // question count therefore stays at 1 and OK ends the command.
    Dialog().Control<QComboBox>(CDlgAdapt2D::Mode)->setCurrentIndex(0);
    emit Dialog().Control<QComboBox>(CDlgAdapt2D::Mode)->activated(0);
    EXPECT_FALSE(Dialog().Control<QCheckBox>(CDlgAdapt2D::KeepElevation)->isEnabled());
    Dialog().RunOk();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(Command(), nullptr);
}

TEST_F(Adapt2D, CloudImageAndTiltedHatchFollowTheFitAndComeBackWithUndo)
{
    // At map coordinates: a point cloud (its points stay within a millimetre), an image already turned by its own
    // angle (it keeps that angle and turns further), a hatch on a tilted plane (its boundary stays on its plane).
    CData& data = *Doc().GetData();
    CDrawing& drawing = *data.GetDrawingManager().GetActiveDrawing(0);
    constexpr double kE = 512345.678, kN = 5012345.678;
    // Adopt takes over the reference that comes with new, so no release by hand is needed. The
    // point given to the constructor is near the data, in keeping with the large coordinates.
    auto cloud = krt::Ref<krt::CPntCld>::Adopt(new krt::CPntCld(PNT_3D(kE, kN, 100)));
    for (int i = 0; i < 10; ++i)
        cloud->AddPnt({kE + 3.1 * i, kN + 0.7 * i, 100 + 0.1 * i});
    cloud->ComputeTree();
    auto* points = AddNewEnt<CEntPntCld>(data, drawing);
    points->SetPntCld(cloud);
    auto* image = AddNewEnt<CEntImage>(data, drawing);
    TImagePlacement placement;
    placement.insertPnt = {kE + 10, kN + 10, 0};
    placement.scaleX = placement.scaleY = 0.5;
    placement.rotation = 0.3;
    image->SetImageInfo(CRasterImage::Create("ortofoto.tif", 40, 30).get(), placement);
    auto* hatch = AddNewEnt<CEntHatch>(data, drawing);
    const krt::geom::VECTOR_3D tilted(0, 0.6, 0.8);
    hatch->SetExtrusion(tilted);
    THatchDef def;
    THatchBdry loop;
    loop.flags = 1 | 2;
    // The world point is expressed in the hatch's own axes. Its z, here 0.6 times kN or about
    // 3007407.4, is the distance of the plane along the normal and must become the elevation, or
    // the boundary would lie on another parallel plane.
    const PNT_3D corner = krt::geom::CEcs(tilted).ToRefSys({kE, kN, 0});
    loop.vertices = {{corner.x, corner.y}, {corner.x + 5, corner.y}, {corner.x + 5, corner.y + 4}};
    loop.bulges = {0, 0, 0};
    def.boundaries.Add(loop);
    def.elevation = corner.z;
    hatch->SetDef(def, data.GetObjectFactory());
    // Reads definition and normal afresh at each call, because the fit turns the normal along with
    // the boundary; an old normal would give wrong world points.
    const auto hatchWorld = [&] {
        const THatchDef& d = hatch->GetDef();
        const krt::geom::CEcs ecs(hatch->GetExtrusion());
        std::vector<PNT_3D> world;
        for (const krt::geom::PNT_2D& v : d.boundaries.GetBdry(0).vertices)
            world.push_back(ecs.ToWorld({v.x, v.y, d.elevation}));
        return world;
    };
    const std::vector<PNT_3D> hatchBefore = hatchWorld();
    // Expected values come from the points as the cloud stores them, not from the numbers passed
    // in, so rounding in storage does not count as movement.
    std::vector<PNT_3D> cloudBefore;
    for (std::uint32_t i = 0; i < cloud->GetNumPnts(); ++i)
        cloudBefore.push_back(points->GetPntCld()->GetPnt(i));
    for (CEnt* ent : std::initializer_list<CEnt*>{points, image, hatch})
        DoSelectEnt(Doc(), ent, true);
    ASSERT_EQ(GetNoSelectedEnts(Doc()), 3u);

    // A quarter turn about (kE, kN) and a move of (10, 20), scale 1: every kind turns rigidly.
    Doc().execute(COperationAdapt2D::kNumber, 0, -1);
    ASSERT_NE(Command(), nullptr);
    ASSERT_NE(Command()->GetDialog(), nullptr) << GetNoSelectedEnts(Doc());
    const auto typed = [](double x, double y) { return std::to_string(x) + "," + std::to_string(y); };
    // The sources are 100 apart along x and the targets 100 apart along y, which gives a quarter
    // turn at scale 1. The preview is off, so the second source too is typed at its original
    // place.
    Pair(typed(kE, kN).c_str(), typed(kE + 10, kN + 20).c_str());
    Pair(typed(kE + 100, kN).c_str(), typed(kE + 10, kN + 120).c_str());
    ASSERT_EQ(Pairs().topLevelItemCount(), 2) << History();
    EXPECT_EQ(Text(CDlgAdapt2D::Scale), "1.000");
    AnswerMessages(krt::id::Yes); // the tilted hatch does not lie in the user plane: go on all the same
    Dialog().RunOk();
    EXPECT_EQ(questions.size(), 1u);
    // An offset (dx, dy) from the turning point becomes (-dy, dx), then (10, 20) is added. The
    // image, at an offset of (10, 10), thus goes to (0, 30).
    const auto fitted = [&](const PNT_3D& p) { return PNT_3D(kE + 10 - (p.y - kN), kN + 20 + (p.x - kE), p.z); };
    // The points are read through the entity, so the check holds for whichever cloud object it has
    // after the fit.
    for (std::uint32_t i = 0; i < cloud->GetNumPnts(); ++i)
        EXPECT_LT(points->GetPntCld()->GetPnt(i).dist(fitted(cloudBefore[i])), 1e-3);
    EXPECT_LT(image->GetImageParams().insertPnt.dist(fitted(placement.insertPnt)), 1e-6);
    EXPECT_NEAR(image->GetImageParams().rotation, 0.3 + krt::geom::kPi / 2, 1e-9);
    const std::vector<PNT_3D> hatchAfter = hatchWorld();
    for (std::size_t i = 0; i < hatchBefore.size(); ++i)
        EXPECT_LT(hatchAfter[i].dist(fitted(hatchBefore[i])), 1e-6);

    // One undo restores all three kinds. Cloud points and image placement must match exactly,
    // while the hatch corners are recomputed from its plane and get a tiny tolerance.
    ASSERT_TRUE(Undo());
    for (std::uint32_t i = 0; i < cloud->GetNumPnts(); ++i)
        EXPECT_EQ(points->GetPntCld()->GetPnt(i), cloudBefore[i]);
    EXPECT_EQ(image->GetImageParams().insertPnt, placement.insertPnt);
    EXPECT_EQ(image->GetImageParams().rotation, 0.3);
    const std::vector<PNT_3D> hatchUndone = hatchWorld();
    for (std::size_t i = 0; i < hatchBefore.size(); ++i)
        EXPECT_LT(hatchUndone[i].dist(hatchBefore[i]), 1e-9);
}

} // namespace
} // namespace qor::test
