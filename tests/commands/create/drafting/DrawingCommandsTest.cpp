// The drawing commands as the user runs them: typed on the command line and clicked in a real view.
#include "core/api/DocumentSettings.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "support/Drafting.h"

#include <gmock/gmock.h>

namespace {

using krt::geom::PNT_3D;

MATCHER_P2(IsLine, a, b, "")
{
    const auto* line = dynamic_cast<const qor::CEntLine*>(arg);
    return line && line->GetStartPnt().dist(a) < 1e-9 && line->GetEndPnt().dist(b) < 1e-9;
}

struct V
{
    double x, y, bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
};

class DrawingCommands : public qor::test::Drafting
{
protected:
    void ExpectVertices(const qor::CEnt* ent, std::initializer_list<V> expected)
    {
        const auto* poly = dynamic_cast<const qor::CEntPolyline2D*>(ent);
        ASSERT_TRUE(poly);
        ASSERT_EQ(poly->GetNoCtrlPnts(), expected.size());
        std::uint32_t i = 0;
        for (const V& v : expected) {
            const qor::CVertex2D& got = poly->GetCtrlPnt(i);
            EXPECT_NEAR(got.pos.x, v.x, 1e-9) << "vertex " << i;
            EXPECT_NEAR(got.pos.y, v.y, 1e-9) << "vertex " << i;
            EXPECT_NEAR(got.bulge, v.bulge, 1e-6) << "vertex " << i;
            EXPECT_NEAR(got.startWidth, v.startWidth, 1e-12) << "vertex " << i;
            EXPECT_NEAR(got.endWidth, v.endWidth, 1e-12) << "vertex " << i;
            ++i;
        }
    }
};

TEST_F(DrawingCommands, ParallelLinesTypedAreOneUndoStep)
{
    Type("_paralline⏎0,0⏎10,0⏎d⏎5⏎16,8⏎⏎");
    EXPECT_THAT(Entities(), testing::ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{10, 0, 0}),
                                                 IsLine(PNT_3D{0, -5, 0}, PNT_3D{12.5, -5, 0}),
                                                 IsLine(PNT_3D{10, 0, 0}, PNT_3D{16, 8, 0}),
                                                 IsLine(PNT_3D{12.5, -5, 0}, PNT_3D{20, 5, 0})));
    EXPECT_TRUE(Undo());
    EXPECT_THAT(Entities(), testing::IsEmpty());
}

TEST_F(DrawingCommands, PolylineWithWidthsAndATangentArcClosesWithAnArc)
{
    Type("_pline⏎0,0⏎l⏎1⏎2⏎8,0⏎a⏎12,4⏎c⏎");
    ASSERT_EQ(Entities().size(), 1u);
    ExpectVertices(Entities().front(), {{0, 0, 0, 1, 2}, {8, 0, 0.414214, 2, 2}, {12, 4, 1.387426, 2, 2}});
    EXPECT_EQ(GetPLineWid(Doc()), 2.0);
    EXPECT_TRUE(Undo());
    EXPECT_THAT(Entities(), testing::IsEmpty());
}

} // namespace
