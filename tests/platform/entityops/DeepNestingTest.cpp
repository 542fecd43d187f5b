// Blocks nested far deeper than any drawing: every walk over the nesting answers without exhausting the stack.
#include "EntityOpsFixture.h"

#include "platform/entityops/CCalcVolumeVisitor.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntPnt.h"

#include <string>

namespace qor::test {

class DeepNestingTest : public EntityOpsTest
{
protected:
    static constexpr int kDepth = 150'000;

    // chain[i] inserts chain[i + 1], one unit to the east; the last one holds a point. Listed in the block
    // table in chain order, or deepest first.
    void BuildChain(bool deepestFirst)
    {
        chain.resize(kDepth);
        for (int k = 0; k < kDepth; ++k) {
            const int i = deepestFirst ? kDepth - 1 - k : k;
            chain[i] = NewBlock(krt::String("CATENA" + std::to_string(i)));
        }
        // Filled from the top down, so that each cycle check meets an empty block.
        for (int i = 0; i + 1 < kDepth; ++i) {
            krt::Ref<CEntInsert> insert = Make<CEntInsert>();
            TInsertPlacement placement;
            placement.insertPnt = {1.0, 0.0, 0.0};
            insert->SetInsert(chain[i + 1], placement);
            chain[i]->AddEnt(insert.get());
        }
        krt::Ref<CEntPnt> point = Make<CEntPnt>();
        point->SetPnt({0.0, 0.0, 0.0});
        chain.back()->AddEnt(point.get());
    }

    std::vector<CBlock*> chain;
};

TEST_F(DeepNestingTest, EveryWalkAnswersOnAChainOfAnyDepth)
{
    BuildChain(false);
    EXPECT_TRUE(chain.front()->DependsOn(*chain.back()));
    EXPECT_FALSE(chain.back()->DependsOn(*chain.front()));
    krt::Ref<CEntInsert> closing = Make<CEntInsert>();
    closing->SetInsert(chain.front(), {});
    EXPECT_THROW(chain.back()->AddEnt(closing.get()), CCyclicGraphException);

    // The order of copying: every block after the ones it uses.
    struct Order : CBlockGraph::IVisitor
    {
        std::vector<const CBlock*> seen;
        void Visit(CBlock& block) override { seen.push_back(&block); }
    } order;
    CBlockGraph(data->GetDataTables().GetBlockTable()).VisitUndep(order);
    ASSERT_EQ(order.seen.size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(order.seen.front(), chain.back());
    EXPECT_EQ(order.seen.back(), chain.front());

    // Decomposition and extents stop at the nesting limit: the point below it is not reached.
    CEntInsert* top = AddNew<CEntInsert>();
    top->SetInsert(chain.front(), {});
    EXPECT_TRUE(Decompose(*top).empty());
    CEntInsert* shallow = AddNew<CEntInsert>();
    shallow->SetInsert(chain[kDepth - kMaxBlockNesting], {});
    EXPECT_EQ(Decompose(*shallow), std::vector<krt::geom::PNT_3D>{krt::geom::PNT_3D(kMaxBlockNesting - 1, 0, 0)});
    EXPECT_TRUE(CalcVolume(*top).isEmpty());

    drawing->GetEntTable().Remove(top);
    drawing->GetEntTable().Remove(shallow);
    EXPECT_EQ(PurgeUnusedObjects(*data), static_cast<std::uint32_t>(kDepth));
}

TEST_F(DeepNestingTest, AChainListedDeepestFirstIsPurgedAndFreed)
{
    BuildChain(true);
    EXPECT_EQ(PurgeUnusedObjects(*data), static_cast<std::uint32_t>(kDepth));
    EXPECT_EQ(FindBlock(*data, "CATENA0"), nullptr);
    chain.clear();
    BuildChain(true);
    data = nullptr; // the table lets go of the deepest block first: the top one then frees the whole chain
}

} // namespace qor::test
