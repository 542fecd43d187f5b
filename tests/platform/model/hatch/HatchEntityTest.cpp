/*
 * Checks hatch entities end to end: a definition made of boundaries, pattern, scale and elevation
 * goes in, and the tests inspect the anonymous block of lines or solids generated from it.
 * AddHatch puts a hatch into the fixture's drawing, BlockEnts lists what its block holds, and Ring
 * supplies a square with a hole. The tests then change, clone and restore hatches and compare
 * entity counts, filled areas and announced changes. The cut flag, set when generation stops at
 * the entity limit, is passed by reference through nearly all of them.
 */
#include "HatchRecorder.h"

#include "../ModelFixture.h"
#include "platform/model/build/HatchBuilder.h"
#include "platform/model/core/CHandleGestorFoo.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/model/tables/CBlock.h"

#include <cmath>
#include <numbers>

namespace qor {
namespace {

using hatch::testing::AddSquare;

// Large coordinates like these leave fewer digits for the fraction, so rounding errors show that
// would stay hidden near the origin.
constexpr krt::geom::PNT_2D kMap{652000.0, 5000000.0};

class HatchEntity : public test::ModelTest
{
protected:
    // A hatch added to the drawing, as the hatch commands make one.
    CEntHatch* AddHatch(std::int32_t legacyType, double scale, const CHatchBdryCollection& bdrys, bool& cut,
                        double elevation = 0.0)
    {
        // The result is dereferenced on the next line without a check, so legacyType has to be a
        // number the provider knows.
        const CHatchType* pattern = CHatchTypeProvider::GetInstance().GetLegacyHatchType(legacyType);
        krt::Ref<CEntHatch> hatch = CreateEntHatch(data.get(), *pattern, scale, 0.0, elevation, bdrys, cut);
        hatch->SetLayer(data->GetLayer0());
        // The local Ref ends with this function; the raw pointer returned stays usable because the
        // drawing's table holds the hatch.
        drawing->GetEntTable().Add(hatch.get());
        return hatch.get();
    }

    static std::vector<CEnt*> BlockEnts(const CEntHatch& hatch)
    {
        std::vector<CEnt*> ents;
        CEntTable::Walk walk(hatch.GetBlock()->GetEntTable());
        while (CEnt* ent = walk.GetNext())
            ents.push_back(ent);
        return ents;
    }

    // Boundary 0 is the 10 by 10 square and boundary 1 the 4 by 4 hole at (3, 3), which leaves an
    // area of 100 - 16 = 84.
    static CHatchBdryCollection Ring(krt::geom::PNT_2D at = kMap)
    {
        CHatchBdryCollection bdrys;
        AddSquare(bdrys, 0, 0, 10, at);
        AddSquare(bdrys, 3, 3, 4, at);
        return bdrys;
    }
};

TEST_F(HatchEntity, ItsBlockHoldsThePatternLinesAtItsElevation)
{
    CHatchBdryCollection square;
    AddSquare(square, 0, 0, 10);
    // Starts as the opposite of the expected value, so the test fails if the call leaves the flag
    // unwritten.
    bool cut = true;
    CEntHatch* hatch = AddHatch(1, 1.0, square, cut, 12.5); // ANSI 31
    EXPECT_FALSE(cut);
    EXPECT_FALSE(hatch->WasCut());
    ASSERT_NE(hatch->GetBlock(), nullptr);
    EXPECT_TRUE(hatch->GetBlock()->IsAnonymous());
    const auto ents = BlockEnts(*hatch);
    // The lines run at 45 degrees, one unit apart. Across the square their levels span -7.07 to
    // 7.07, so -7 to 7 gives 15 lines.
    ASSERT_EQ(ents.size(), 15u);
    for (CEnt* ent : ents) {
        ASSERT_EQ(ent->GetType(), EntType::Line);
        const auto* line = static_cast<CEntLine*>(ent);
        EXPECT_EQ(line->GetStartPnt().z, 12.5);
        EXPECT_EQ(line->GetEndPnt().z, 12.5);
        EXPECT_EQ(ent->GetColor(), color::ByBlock);
        EXPECT_EQ(ent->GetLayer(), data->GetLayer0());
        // Fails only if the entity is both inserted and has an announcer; either one alone passes.
        EXPECT_FALSE(ent->IsInserted() && ent->GetAnnouncer());
    }
    EXPECT_EQ(hatch->GetBlockQuery(), hatch);
    EXPECT_EQ(hatch->GetCellMatrix(0), hatch->GetEcs().GetToWorldMatrix());
}

TEST_F(HatchEntity, SolidFillIsMadeOfFilledSolids)
{
    bool cut = true;
    CEntHatch* hatch = AddHatch(-1, 1.0, Ring(), cut, 3.0);
    EXPECT_FALSE(cut);
    double area = 0.0;
    for (CEnt* ent : BlockEnts(*hatch)) {
        ASSERT_EQ(ent->GetType(), EntType::Solid);
        const auto* solid = static_cast<CEntSolid*>(ent);
        EXPECT_EQ(solid->GetElevation(), 3.0);
        for (std::uint32_t i = 0; i < 4; ++i) {
            const auto& p = solid->GetCorner(i);
            const auto& q = solid->GetCorner((i + 1) % 4);
            // Shoelace sum over the four corners, with i + 1 wrapping to close the loop. It is
            // signed, so solids of opposite winding would cancel out. kMap is subtracted first
            // because products of the raw coordinates are about 3e12, where doubles are some
            // 0.0005 apart, far coarser than the 1e-6 tolerance below.
            area += 0.5 * ((p.x - kMap.x) * (q.y - kMap.y) - (q.x - kMap.x) * (p.y - kMap.y));
        }
    }
    EXPECT_NEAR(area, 84.0, 1e-6);
}

TEST_F(HatchEntity, AFinePatternIsCutAtTheLimitAndReported)
{
    CHatchBdryCollection field;
    AddSquare(field, 0, 0, 1000, kMap);
    bool cut = false;
    CEntHatch* hatch = AddHatch(53, 1e-4, field, cut); // "Linea", ten million lines
    EXPECT_TRUE(cut);
    EXPECT_TRUE(hatch->WasCut());
    // A cut hatch keeps what was generated up to the limit; its block is not emptied.
    EXPECT_EQ(hatch->GetBlock()->GetNoEnts(), kHatchEntityLimit);

    // A coarser scale through the palette's redefinition is whole again, and is one announced change.
    listener.notices.clear();
    // At scale 10 the lines are 10 units apart, so the 1000 unit field takes 100 of them. The
    // notices are compared as a whole list, so a second pair of announcements would fail too.
    hatch->Redefine(data.get(), 10.0, 0.0, hatch->GetHatchType(), cut);
    EXPECT_FALSE(cut);
    EXPECT_EQ(hatch->GetBlock()->GetNoEnts(), 100u);
    EXPECT_EQ(listener.notices, (std::vector<std::string>{"modifying 10", "modified 10"}));
}

TEST_F(HatchEntity, ExactlyTheLimitIsNotACut)
{
    // Lines 1 / 50,000 apart across a unit square whose sides lie between two of them.
    THatchDef def;
    def.pattern = *CHatchTypeProvider::GetInstance().GetLegacyHatchType(53);
    def.scale = 1.0 / kHatchEntityLimit;
    // Raising the square by half a spacing keeps lines off its sides. With a spacing of 0.00002 it
    // spans 0.00001 to 1.00001, which holds the lines at 0.00002 to 1.0, exactly 50,000.
    AddSquare(def.boundaries, 0, 0.5 / kHatchEntityLimit, 1, kMap);
    const krt::Ref<CBlock> block = CBlock::Create("*H", {}, 1, data.get(), true);
    const THatchBuildResult result = BuildHatchBlock(def, *block, data->GetObjectFactory());
    EXPECT_EQ(result.entities, kHatchEntityLimit);
    EXPECT_EQ(block->GetNoEnts(), kHatchEntityLimit);
    // Reaching the limit is not enough to set the flag; a cut means that something was left out.
    EXPECT_FALSE(result.cut);
}

TEST_F(HatchEntity, CloneMementoAndBoundaryPoints)
{
    bool cut = false;
    CEntHatch* hatch = AddHatch(22, 0.5, Ring(), cut); // "Mattone"
    const std::uint32_t bricks = hatch->GetBlock()->GetNoEnts();
    // Guards the later count comparisons, which would say little about a nearly empty block.
    ASSERT_GT(bricks, 20u);

    // A clone has a block of its own with the same pattern.
    const krt::Ref<CEntHatch> clone = hatch->CloneAs<CEntHatch>();
    EXPECT_NE(clone->GetBlock(), hatch->GetBlock());
    EXPECT_EQ(clone->GetBlock()->GetNoEnts(), bricks);
    EXPECT_TRUE(clone->IsEqualTo(*hatch));

    // A memento brings back the definition and the block generated from it; taking one generates nothing.
    CHandleGestorFoo* handles = data->GetObjectFactory()->GetHandleGestor();
    ASSERT_NE(handles, nullptr);
    const std::uint64_t nextHandle = handles->PeekNext();
    const krt::Ref<krt::IMemento> memento = hatch->CreateMemento();
    // An unchanged next handle shows that no new entities were created for the memento.
    EXPECT_EQ(handles->PeekNext(), nextHandle);
    // Switches pattern, scale and angle together, so the memento has to restore all of them and
    // the brick count as well.
    hatch->Redefine(data.get(), 2.0, 0.5, CHatchTypeProvider::GetInstance().GetLegacyHatchType(-1), cut);
    EXPECT_TRUE(hatch->GetHatchType()->IsSolid());
    EXPECT_TRUE(hatch->HasChanged(*memento));
    hatch->SetMemento(*memento);
    EXPECT_FALSE(hatch->HasChanged(*memento));
    EXPECT_EQ(hatch->GetScale(), 0.5);
    EXPECT_EQ(hatch->GetBlock()->GetNoEnts(), bricks);

    // Transform visitors write the boundary points back one by one, then regenerate.
    const CHatchBdryCollection& bdrys = hatch->GetBdrys();
    ASSERT_EQ(bdrys.GetNoBdrys(), 2u);
    ASSERT_EQ(bdrys.GetNoPnts(1), 4u);
    for (std::uint32_t i = 0; i < 4; ++i) {
        const auto p = bdrys.GetPnt(1, i);
        // Moves the hole from x = 3..7 to x = 103..107, clear of the outer square. The pattern is
        // then no longer interrupted there, which is why the entity count differs after the
        // Redefine below.
        hatch->SetPnt(1, i, {p.x + 100.0, p.y});
    }
    hatch->Redefine(data.get(), cut);
    EXPECT_TRUE(hatch->HasChanged(*memento));
    EXPECT_NE(hatch->GetBlock()->GetNoEnts(), bricks);
}

TEST_F(HatchEntity, BoundaryOfEdgesShowsItsPoints)
{
    CHatchBdryCollection bdrys;
    bdrys.AddNewBdry(1);
    bdrys.AddLineToCurBdry({0, 0}, {10, 0});
    bdrys.AddArcToCurBdry({10, 5}, 5.0, -std::numbers::pi / 2, std::numbers::pi / 2);
    bdrys.AddLineToCurBdry({10, 10}, {0, 10});
    bdrys.AddLineToCurBdry({0, 10}, {0, 0});
    // A line shows two points and an arc three: centre, start and end. Indexes 0 and 1 are
    // therefore the first line, 2 to 4 the arc, 5 to 8 the other two lines.
    EXPECT_EQ(bdrys.GetNoPnts(0), 2u + 3u + 2u + 2u);
    EXPECT_NEAR(bdrys.GetPnt(0, 4).dist({10, 10}), 0.0, 1e-12); // the arc's end
    // Moving the arc's centre moves the whole arc.
    bdrys.SetPnt(0, 2, {11, 5});
    // The start follows the centre from (10, 0) to (11, 0), while the adjoining lines still end at
    // x = 10.
    EXPECT_NEAR(bdrys.GetPnt(0, 3).dist({11, 0}), 0.0, 1e-12);
    EXPECT_EQ(bdrys.GetBdry(0).edges[1].radius, 5.0);

    bool cut = false;
    CEntHatch* hatch = AddHatch(-1, 1.0, bdrys, cut);
    double area = 0.0;
    for (CEnt* ent : BlockEnts(*hatch)) {
        // Cast without a type check; it relies on type -1 producing nothing but solids.
        const auto* solid = static_cast<CEntSolid*>(ent);
        for (std::uint32_t i = 0; i < 4; ++i) {
            const auto& p = solid->GetCorner(i);
            const auto& q = solid->GetCorner((i + 1) % 4);
            area += 0.5 * (p.x * q.y - q.x * p.y);
        }
    }
    // The square's right side bulges out by a half disc starting one unit right of it.
    EXPECT_NEAR(area, 100.0 + 10.0 + std::numbers::pi * 12.5, 0.1);
}

TEST_F(HatchEntity, AHatchOnAReadyBlockKeepsItsEntities)
{
    // Copying between documents builds the block first, then the hatch on it.
    bool cut = true;
    const CHatchType& pattern = *CHatchTypeProvider::GetInstance().GetLegacyHatchType(60); // "Quadrato"
    // Without boundaries there is nothing to generate from, and no block is returned.
    EXPECT_EQ(CreateHatch("*H7", pattern, 1.0, 0.0, 0.0, {}, data.get(), cut), nullptr);
    const krt::Ref<CBlock> block = CreateHatch("*H7", pattern, 1.0, 0.0, 0.0, Ring(), data.get(), cut);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(cut);
    EXPECT_EQ(block->GetName(), "*H7");
    // This overload takes a finished block and has no cut flag, since it generates nothing.
    const krt::Ref<CEntHatch> copied = CreateEntHatch(data.get(), block.get(), pattern, 1.0, 0.0, 0.0, Ring());
    EXPECT_EQ(copied->GetBlock(), block.get());

    // A hatch read with its pattern entities but no boundaries keeps them through clones, mementos and
    // redefinitions: there is nothing to generate them from.
    const auto lines = block->GetNoEnts();
    const krt::Ref<CEntHatch> bare = CreateEntHatch(data.get(), block.get(), pattern, 1.0, 0.0, 0.0, {});
    drawing->GetEntTable().Add(bare.get());
    const krt::Ref<krt::IMemento> memento = bare->CreateMemento();
    // With boundaries, scale 3 would space the lines wider and change their count; the same count
    // shows that the block was left alone.
    bare->Redefine(data.get(), 3.0, 0.0, &pattern, cut);
    EXPECT_FALSE(cut);
    EXPECT_EQ(bare->GetBlock()->GetNoEnts(), lines);
    bare->SetMemento(*memento);
    EXPECT_EQ(bare->GetBlock()->GetNoEnts(), lines);
    EXPECT_EQ(bare->CloneAs<CEntHatch>()->GetBlock()->GetNoEnts(), lines);
}

} // namespace
} // namespace qor
