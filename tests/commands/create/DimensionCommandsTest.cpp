/*
 * Tests how a linear dimension chooses its direction, then runs the linear and aligned dimension
 * commands with picked points. The choice is a pure function of the points and the previous
 * choice, so it is checked from a table without a document. The command tests use the same fixture
 * as the other create commands and also cover undo and a refusal by the host.
 */
#include "commands/create/DimensionCommands.h"
#include "CreateFixture.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "platform/model/entities/CEntDimension.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace {

using krt::geom::PNT_3D;
using testing::IsEmpty;

struct OrientationCase
{
    PNT_3D position;
    // The orientation in force before this position; it decides when the position alone does not.
    bool previous;
    bool horizontal;
};

class LinearOrientation : public testing::TestWithParam<OrientationCase>
{};

TEST_P(LinearOrientation, FollowsWhereTheLineIsPlaced)
{
    const OrientationCase& c = GetParam();
    // The measured points span x from 0 to 10 and y from 0 to 5. A position outside just one of
    // these ranges settles the direction: (5, 20) is outside in y only, so the result is
    // horizontal.
    EXPECT_EQ(IsLinearDimHorizontal(krt::geom::CRefSys(), {0, 0, 0}, {10, 5, 0}, c.position, c.previous), c.horizontal);
}

INSTANTIATE_TEST_SUITE_P(Positions, LinearOrientation,
                         testing::Values(OrientationCase{{5, 20, 0}, false, true}, // above: measures along x
                                         OrientationCase{{20, 2, 0}, true, false}, // beside: along y
                                         OrientationCase{{20, 20, 0}, true, true}, // outside both: as before
                                         OrientationCase{{20, 20, 0}, false, false},
                                         OrientationCase{{5, 2, 0}, false, false})); // inside both

class DimensionCommands : public CreateCommands
{};

TEST_F(DimensionCommands, LinearFollowsATurnedUcsAndIsOneUndoStep)
{
    const double a = 30 * std::numbers::pi / 180;
    // The UCS is turned by 30 degrees about Z and placed at map coordinates, so a command working
    // in world axes would give another angle.
    SetCurUcs(*quor, {1000, 5000000, 0}, {std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0});
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(*quor);
    auto op = krt::MakeRef<COperationDimLinear>(quor.get());
    Pick(*op, ucs.ToWorld({0, 0, 0}));
    Pick(*op, ucs.ToWorld({10, 5, 0}));
    // In the UCS this is the "above" case, so the dimension runs along the UCS x axis, whose world
    // angle is a, about 0.5236.
    Pick(*op, ucs.ToWorld({5, 20, 0}));
    EXPECT_TRUE(op->IsFinished());
    const auto ents = Entities();
    ASSERT_EQ(ents.size(), 1u);
    const auto* dim = dynamic_cast<const qor::CEntDimensionLinear*>(ents.front());
    ASSERT_TRUE(dim);
    EXPECT_NEAR(dim->GetAngle(), a, 1e-12);
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_THAT(Entities(), IsEmpty());
}

TEST_F(DimensionCommands, ARefusedDimensionAsksForItsLastPointAgain)
{
    auto op = krt::MakeRef<COperationDimAligned>(quor.get());
    Pick(*op, {0, 0, 0});
    Pick(*op, {10, 10, 0});
    host.RefuseCreate();
    Pick(*op, {0, 10, 0});
    EXPECT_FALSE(op->IsFinished());
    // The two measured points are kept, so one more pick is enough to finish the command.
    EXPECT_EQ(op->GetNoPntSelected(), 2u);
    host.RefuseCreate(false);
    Pick(*op, {2, 8, 0});
    EXPECT_TRUE(op->IsFinished());
    const auto ents = Entities();
    ASSERT_EQ(ents.size(), 1u);
    const auto* dim = dynamic_cast<const qor::CEntDimensionAligned*>(ents.front());
    ASSERT_TRUE(dim);
    // The measurement is the distance between the first two points, about 14.142, whichever third
    // point was accepted.
    EXPECT_NEAR(dim->GetMeasurement(), std::hypot(10, 10), 1e-9);
}

} // namespace
