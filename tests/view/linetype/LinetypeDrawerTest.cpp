// The linetype drawer through the raster renderer: centred dashes that keep their world places on a pan,
// the short, dense, empty and off-window cases, patterns running on along polylines, and embedded texts.
#include "view/linetype/CLTypeDrawer.h"
#include "view/linetype/LtypeTraits.h"

#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <numbers>
#include <set>

using krt::geom::PNT_3D;
using krt::geom::RECT_2D;

namespace {

constexpr double kPi = std::numbers::pi;

// The drawing manager's side: the document's linetype scale, recording, and the texts it is asked to draw.
class RecordingOwner final : public view::CLTypeDrawer::IOwner
{
public:
    double GetLtypeScale() const override { return ltypeScale; }
    bool DoEnableDisplayList(bool on) override
    {
        const bool previous = recording;
        recording = on;
        return previous;
    }
    void DrawText(const qor::CEnt*, const qor::TEXT_3D& text, CDisplayListVisitor*, bool highlight) override
    {
        texts.push_back(text);
        highlighted = highlight;
    }

    double ltypeScale = 2.0;
    bool recording = false;
    bool highlighted = false;
    std::vector<qor::TEXT_3D> texts;
};

krt::Ref<qor::CLtype> Pattern(std::initializer_list<double> lengths)
{
    qor::CLtypeComplexDashSeq seq;
    for (double l : lengths)
        seq.AddDashDouble(l);
    return qor::CLtype::Create("Prova", {}, seq);
}

// A 101 x 101 top view whose projection origin is `origin`: world (origin + (x, y)) is pixel (x - panX, 100 - y).
class LinetypeView : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (QGuiApplication::instance())
            return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "view_linetype_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }

    void Open(double panX = 0.0, PNT_3D origin = {0, 0, 0})
    {
        m_origin = origin;
        m_panX = panX;
        image = QImage(101, 101, QImage::Format_RGB32);
        image.fill(0xFF000000u);
        projector = krt::MakeRef<render::C3DRndProjector>();
        rendition = render::CreateGDIRendition(projector.get());
        rendition->SetTarget(&image, nullptr, 1.0);
        rendition->SetProjSys(
            krt::geom::CProjSys(origin, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
        rendition->SetWndVpt(krt::geom::CWndVpt(RECT_2D(panX, 0, panX + 100, 100), 101, 101));
        renderer = render::CreateRendererGDI();
        renderer->Bind(*rendition);
        renderer->BeginPass(*rendition, {});
        rendition->SetRGBColor(0xFFFFFF, 0, false, false, renderer->GetDrawState());
    }
    PNT_3D World(double x, double y) const { return {m_origin.x + x, m_origin.y + y, 0.0}; }
    void Use(qor::CLtype* ltype, double scale = 1.0)
    {
        drawer.SetLtype(renderer.get(), rendition.get(), ltype, nullptr, false, scale);
    }
    void Line(double x0, double y0, double x1, double y1)
    {
        drawer.DrawLine(0, World(x0, y0), World(x1, y1), false, nullptr, 1.0);
    }
    bool LitAtWorld(double x, double y) const
    {
        const int px = static_cast<int>(std::lround(x - m_panX)), py = static_cast<int>(std::lround(100 - y));
        return px >= 0 && px <= 100 && py >= 0 && py <= 100 && (image.pixel(px, py) & 0xFFFFFFu) != 0;
    }
    // World x of the lit pixels of row y, and the count of lit pixels anywhere.
    std::set<int> LitRow(double y) const
    {
        std::set<int> xs;
        for (int px = 0; px <= 100; ++px)
            if (LitAtWorld(px + m_panX, y))
                xs.insert(px + static_cast<int>(m_panX));
        return xs;
    }
    int CountLit() const
    {
        int n = 0;
        for (int y = 0; y < 101; ++y)
            for (int x = 0; x < 101; ++x)
                n += (image.pixel(x, y) & 0xFFFFFFu) != 0;
        return n;
    }

    RecordingOwner owner;
    view::CLTypeDrawer drawer{&owner};
    QImage image;
    krt::Ref<render::C3DRndProjector> projector;
    std::unique_ptr<render::IRendition> rendition;
    krt::Ref<render::IRenderer> renderer;

private:
    PNT_3D m_origin;
    double m_panX = 0.0;
};

std::set<int> Range(int from, int to)
{
    std::set<int> s;
    for (int x = from; x <= to; ++x)
        s.insert(x);
    return s;
}

} // namespace

TEST_F(LinetypeView, CentredDashesKeepTheirWorldPlacesOnAPan)
{
    std::set<int> expected;
    for (auto [from, to] : {std::pair{10, 15}, {19, 25}, {29, 35}, {39, 44}})
        expected.merge(Range(from, to));
    expected.insert({17, 27, 37});
    const krt::Ref<qor::CLtype> ltype = Pattern({3, -1, 0, -1});

    for (const PNT_3D origin : {PNT_3D(0, 0, 0), PNT_3D(600000, 5000000, 0)}) {
        Open(0.0, origin);
        Use(ltype.get()); // 1.0: the document's scale, 2
        EXPECT_DOUBLE_EQ(drawer.GetScale(), 2.0);
        Line(10, 50, 44, 50);
        EXPECT_EQ(LitRow(50), expected) << origin.x;
        EXPECT_EQ(CountLit(), static_cast<int>(expected.size())) << origin.x;
        EXPECT_FALSE(owner.recording); // switched on for the walk, then restored

        Open(22.0, origin);
        Use(ltype.get());
        Line(10, 50, 44, 50);
        std::set<int> visible;
        for (int x : expected)
            if (x >= 22)
                visible.insert(x);
        EXPECT_EQ(LitRow(50), visible) << origin.x;
        EXPECT_EQ(CountLit(), static_cast<int>(visible.size())) << origin.x;
    }
}

TEST_F(LinetypeView, ShortDenseEmptyAndOffWindowSegments)
{
    const krt::Ref<qor::CLtype> dashes = Pattern({3, -1, 0, -1});
    const krt::Ref<qor::CLtype> dots = Pattern({0, -30});
    const krt::Ref<qor::CLtype> dense = Pattern({0.25, -0.25});
    struct Case
    {
        const char* what;
        qor::CLtype* ltype;
        double x0, x1;
        std::set<int> lit;
    } cases[] = {
        {"shorter than a pattern, with dashes: solid", dashes.get(), 10, 16, Range(10, 16)},
        {"shorter than a pattern, dots only: two dots", dots.get(), 10, 16, {10, 16}},
        {"denser than a pixel: solid", dense.get(), 10, 44, Range(10, 44)},
        {"no elements: solid", nullptr, 10, 44, Range(10, 44)},
        {"no length: one dot", dashes.get(), 30, 30, {30}},
        {"wholly left of the window: nothing", dashes.get(), -60, -5, {}},
    };
    for (const Case& c : cases) {
        Open();
        Use(c.ltype, 1.0000001); // not exactly 1: kept
        EXPECT_DOUBLE_EQ(drawer.GetScale(), 1.0000001);
        Line(c.x0, 50, c.x1, 50);
        EXPECT_EQ(LitRow(50), c.lit) << c.what;
        EXPECT_EQ(CountLit(), static_cast<int>(c.lit.size())) << c.what;
    }
}

TEST_F(LinetypeView, ALongLineZoomedInWalksOnlyWhatShows)
{
    Open();
    const krt::Ref<qor::CLtype> ltype = Pattern({3, -1, 0, -1});
    Use(ltype.get());
    // 2 x 10^7 patterns; the pattern is centred, so its dashes stand on x = -3..3 modulo 10, dots on 5.
    Line(-1e8, 50, 1e8, 50);
    std::set<int> expected;
    for (int x = 0; x <= 100; ++x)
        if (const int m = x % 10; m <= 3 || m >= 7 || m == 5)
            expected.insert(x);
    EXPECT_EQ(LitRow(50), expected);
}

TEST_F(LinetypeView, ContinuousPatternRunsOnAcrossVertices)
{
    const krt::Ref<qor::CLtype> ltype = Pattern({2, -2});
    const PNT_3D corner[] = {World(10, 50), World(31, 50), World(31, 70)};
    // 41 units of a 4-unit pattern: 10 patterns and 1 left over, so the dashes lie at 3.5 + 4j .. 5.5 + 4j
    // along the polyline; the one at 19.5 .. 21.5 turns the corner at 21.
    Open();
    owner.ltypeScale = 1.0;
    Use(ltype.get());
    drawer.DrawSegment(0, corner, 1.0, true, false, nullptr);
    EXPECT_TRUE(LitAtWorld(30, 50));
    EXPECT_FALSE(LitAtWorld(31, 51)); // the gap after the corner
    EXPECT_TRUE(LitAtWorld(31, 54));

    // Separated, each segment has a pattern centred on it: the second starts with half a dash.
    Open();
    Use(ltype.get());
    drawer.DrawSegment(0, corner, 1.0, false, false, nullptr);
    EXPECT_TRUE(LitAtWorld(31, 51));
}

TEST_F(LinetypeView, AContinuousPolylineShorterThanOnePatternIsSolidOrItsEndDots)
{
    // 60 units against a pattern of 4 at scale 100: never walked at another scale, so no dash finer than asked.
    const PNT_3D corner[] = {World(10, 50), World(40, 50), World(40, 80)};
    const krt::Ref<qor::CLtype> dashes = Pattern({2, -2});
    const krt::Ref<qor::CLtype> dots = Pattern({0, -4});
    Open();
    Use(dashes.get(), 100.0);
    drawer.DrawSegment(0, corner, 1.0, true, false, nullptr);
    EXPECT_EQ(LitRow(50), Range(10, 40));
    EXPECT_EQ(CountLit(), 31 + 30);

    Open();
    Use(dots.get(), 100.0);
    drawer.DrawSegment(0, corner, 1.0, true, false, nullptr);
    EXPECT_TRUE(LitAtWorld(10, 50));
    EXPECT_TRUE(LitAtWorld(40, 80));
    EXPECT_EQ(CountLit(), 2);
}

TEST_F(LinetypeView, ArcsOfA2DPolylineAreDrawnInTheWorld)
{
    // A half circle in a polyline whose extrusion is reversed: own (x, y) is world (-x, y).
    auto data = qor::CData::Create("Grafica", qor::CQuorSourceEvent::Create().get(), nullptr, nullptr);
    auto polyline = data->GetObjectFactory()->Create<qor::CEntPolyline2D>();
    polyline->SetLtype(data->GetLtypeContinuous());
    polyline->SetExtrusion({0, 0, -1});
    polyline->SetCtrlPnts({qor::CVertex2D::Create({-20, 50}, 1.0), qor::CVertex2D::Create({-40, 50})});
    Open();
    Use(data->GetLtypeContinuous());
    drawer.DrawArcOfPolyline(*polyline, nullptr, 1.0, false, nullptr);
    // Counter-clockwise westwards in its own system, the arc passes north of its chord: at world (30, 60).
    EXPECT_TRUE(LitAtWorld(30, 60));
    EXPECT_TRUE(LitAtWorld(20, 50));
    EXPECT_TRUE(LitAtWorld(40, 50));
    EXPECT_FALSE(LitAtWorld(30, 40));
}

TEST_F(LinetypeView, EmbeddedTextsTurnWithTheLine)
{
    qor::CLtypeComplexDashSeq seq;
    seq.AddDashDouble(2);
    qor::TEXT_3D text(qor::CTextContext("G", 0.5, 0.0, 1.0, 2 * kPi - 0.1), nullptr, {0.1, -0.2, 0});
    seq.AddDashText(text);
    seq.AddDashDouble(-2);
    const krt::Ref<qor::CLtype> ltype = qor::CLtype::Create("Gas", {}, seq);
    EXPECT_TRUE(view::LtypeFollowsLine(*ltype));

    Open();
    owner.ltypeScale = 1.0;
    drawer.SetLtype(renderer.get(), rendition.get(), ltype.get(), nullptr, true, 1.0);
    Line(10, 10, 10, 90); // 80 units: 20 patterns centred, the first text one unit in
    ASSERT_EQ(owner.texts.size(), 20u);
    const qor::TEXT_3D& first = owner.texts.front();
    EXPECT_NEAR(first.Context().GetRotate(), kPi / 2 - 0.1, 1e-12); // 2π - 0.1 + π/2, brought into [0, 2π)
    EXPECT_NEAR(first.Context().GetHeight(), 0.5, 1e-12);
    EXPECT_NEAR(first.GetBasePoint().x, 10 + 0.2, 1e-12); // offsets turned by the line's angle
    EXPECT_NEAR(first.GetBasePoint().y, 11 + 0.1, 1e-12);
    EXPECT_TRUE(owner.highlighted);

    // The continuous drawer writes along each segment too.
    owner.texts.clear();
    const PNT_3D bend[] = {World(10, 10), World(50, 10), World(50, 50)};
    drawer.DrawSegment(0, bend, 1.0, true, false, nullptr);
    ASSERT_EQ(owner.texts.size(), 20u);
    EXPECT_NEAR(owner.texts.front().Context().GetRotate(), 2 * kPi - 0.1, 1e-12);
    EXPECT_NEAR(owner.texts.back().Context().GetRotate(), kPi / 2 - 0.1, 1e-12);
}

TEST(LtypeTraits, FmodPositive)
{
    EXPECT_DOUBLE_EQ(view::FmodPositive(-0.25, 1.0), 0.75);
    EXPECT_DOUBLE_EQ(view::FmodPositive(10.3, 1.0), std::fmod(10.3, 1.0));
}

TEST_F(LinetypeView, APolylineBehindTheFrontPlaneIsNotJoinedAcrossTheGap)
{
    // Perspective from 10 units above the plane, front plane 1 unit before the eye (world z = 9). The middle
    // vertex is behind it: both of its segments are cut there, far apart on the screen.
    Open();
    rendition->SetViewSys({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis, true, 10.0, -9.0,
                          1e9);
    rendition->SetWndVpt(krt::geom::CWndVpt(RECT_2D(-50, -50, 50, 50), 101, 101));
    Use(nullptr);
    const PNT_3D points[] = {{-30, 0, 0}, {0, 0, 20}, {30, 20, 0}};
    for (bool continuous : {false, true}) {
        image.fill(0xFF000000u);
        drawer.DrawSegment(0, points, 1.0, continuous, false, nullptr);
        auto lit = [&](int x, int y) { return (image.pixel(x + 50, 50 - y) & 0xFFFFFFu) != 0; };
        EXPECT_TRUE(lit(-40, 0)) << continuous; // the first segment, towards its cut
        EXPECT_TRUE(lit(45, 30)) << continuous; // the last, from its cut to (30, 20)
        EXPECT_FALSE(lit(0, 17)) << continuous; // on a chord from the first cut to (30, 20)
        EXPECT_FALSE(lit(-20, 10)) << continuous;
    }
}

TEST_F(LinetypeView, NativeLinesUseTheRenderersStandardPattern)
{
    // DASHED, 0.5 on and 0.25 off, at 20 (10 on the entity, 2 from the document): dashes of 10 every 15 from
    // the start, in world units.
    const krt::Ref<qor::CLtype> dashed = Pattern({0.5, -0.25});
    Open();
    Use(dashed.get());
    drawer.DrawLine(19, World(10, 50), World(90, 50), true, nullptr, 10.0);
    for (int x : {10, 15, 20, 25, 35, 40})
        EXPECT_TRUE(LitAtWorld(x, 50)) << x;
    for (int x : {22, 23, 37, 38})
        EXPECT_FALSE(LitAtWorld(x, 50)) << x;
    // A native line of no length is a point.
    Open();
    Use(dashed.get());
    drawer.DrawLine(19, World(30, 30), World(30, 30), true, nullptr, 10.0);
    EXPECT_TRUE(LitAtWorld(30, 30));
    EXPECT_EQ(CountLit(), 1);
}

TEST_F(LinetypeView, AContinuousPolylineOutsideTheWindowDrawsNothing)
{
    const krt::Ref<qor::CLtype> ltype = Pattern({3, -1, 0, -1});
    const PNT_3D outside[] = {World(-90, 50), World(-10, 50), World(-10, 90)};
    Open();
    Use(ltype.get());
    drawer.DrawSegment(0, outside, 1.0, true, false, nullptr);
    EXPECT_EQ(CountLit(), 0);
    // Just reaching the window, its dash there shows.
    const PNT_3D reaching[] = {World(-90, 50), World(0, 50), World(0, 90)};
    drawer.DrawSegment(0, reaching, 1.0, true, false, nullptr);
    EXPECT_GT(CountLit(), 0);
}
