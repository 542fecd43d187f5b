/*
 * Checks the undo records against a live document: points are added, moved and removed, a record
 * goes to the document through AddChange, and Undo and Redo then run on the transactions. The
 * results are compared as pairs of entity address and coordinates, so identity, drawing order and
 * geometry are checked together. Order matters in the setup: an automatic record is created before
 * the edits it has to hear, and a memento is taken before the change it has to reverse.
 */
#include "ControllerFixture.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "core/undo/CPropCmdExecuted.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"
#include "select/iter/CSelectedEntTable.h"

#include <memory>
#include <vector>

namespace {

class UndoRecords : public Document
{
protected:
    // The local reference ends with the function, so the returned pointer relies on the entity
    // table that AddEnt puts the point in to keep it alive.
    qor::CEntPnt* AddPoint(double x, double y)
    {
        const krt::Ref<qor::CEntPnt> point = CreateEntPnt(*quor, {x, y, 0});
        qor::AddEnt(*quor->GetData(), point.get());
        return point.get();
    }
    // The drawing's entities in drawing order, with their points.
    std::vector<std::pair<qor::CEnt*, krt::geom::PNT_3D>> Entities() const
    {
        qor::CEntCollection all;
        qor::GetEntireEntCollection(*quor->GetData(), all);
        std::vector<std::pair<qor::CEnt*, krt::geom::PNT_3D>> out;
        qor::CEntCollection::Walk walk(all);
        // The cast is unchecked. It holds because the tests of this fixture put nothing but points
        // into the drawing; another kind of entity would need a different reading here.
        while (qor::CEnt* ent = walk.GetNext())
            out.emplace_back(ent, static_cast<qor::CEntPnt*>(ent)->GetPnt());
        return out;
    }
    using Expected = std::vector<std::pair<qor::CEnt*, krt::geom::PNT_3D>>;
};

TEST_F(UndoRecords, AutomaticRecordReplaysAddedModifiedAndRemovedInTheirOrder)
{
    qor::CEntPnt* a = AddPoint(1, 0);
    qor::CEntPnt* b = AddPoint(2, 0);
    // Points a and b exist before the record does, so it hears them as changed; c and d come
    // afterwards and are heard as added.
    auto* record = new CEntAutoCmdExecuted(quor.get());
    qor::CEntPnt* c = nullptr;
    qor::CEntPnt* d = nullptr;
    {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        // Two moves of one entity: undo must go back to y 0, the state before the first, and redo
        // must reach 9, the last, with no stop at 5.
        a->SetPnt({1, 5, 0});
        a->SetPnt({1, 9, 0});
        // Changed and then removed: undo has to bring b back at y 0, where it stood before the
        // record, not at the 5 it had when it left.
        b->SetPnt({2, 5, 0});
        b->GetEntTable()->Remove(b);
        // Added in an order that differs from their addresses' order in either direction.
        d = AddPoint(9, 9);
        c = AddPoint(3, 0);
        c->SetPnt({3, 7, 0});
        // Added and removed within the same record, d must appear neither after undo nor after
        // redo.
        d->GetEntTable()->Remove(d);
    }
    ASSERT_TRUE(record->SomethingHappened());
    record->StopRecording();
    quor->AddChange(record);
    // Selecting a after the recording gives undo something to clear: the entity it restores must
    // not stay in the selection table.
    qor::CEntCollection picked;
    picked.Add(a);
    NtfySelectedEnt(*quor, picked);

    // The second round shows that a replay leaves the record fit to be replayed again.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(transactions.Undo());
        EXPECT_EQ(Entities(), (Expected{{a, {1, 0, 0}}, {b, {2, 0, 0}}}));
        EXPECT_FALSE(a->IsSelected());
        EXPECT_EQ(quor->GetSelectedEntTable().GetNoEnts(), 0u);
        ASSERT_TRUE(transactions.Redo());
        EXPECT_EQ(Entities(), (Expected{{a, {1, 9, 0}}, {c, {3, 7, 0}}}));
    }
}

TEST_F(UndoRecords, RedoAddsNewEntitiesInTheOrderOfAddition)
{
    auto* record = new CEntAutoCmdExecuted(quor.get());
    std::vector<qor::CEnt*> added;
    for (int i = 0; i < 20; ++i)
        added.push_back(AddPoint(i, 0));
    record->StopRecording();
    quor->AddChange(record);
    transactions.Undo();
    // Without this check a redo that did nothing after an undo that did nothing would pass.
    EXPECT_TRUE(Entities().empty());
    transactions.Redo();
    std::vector<qor::CEnt*> order;
    for (const auto& [ent, point] : Entities())
        order.push_back(ent);
    EXPECT_EQ(order, added);
}

// The first of three changed entities is erased: the others keep their own first states.
TEST_F(UndoRecords, ErasingAChangedEntityLeavesTheOthersTheirMementos)
{
    qor::CEntPnt* a = AddPoint(1, 0);
    qor::CEntPnt* b = AddPoint(2, 0);
    qor::CEntPnt* c = AddPoint(3, 0);
    auto* record = new CEntAutoCmdExecuted(quor.get());
    for (qor::CEntPnt* p : {a, b, c})
        p->SetPnt({p->GetPnt().x, 5, 0});
    a->GetEntTable()->Remove(a);
    // The second changes come after the removal and in the opposite order, c before b. A first
    // state kept by position instead of by entity would now land on the wrong point, or be
    // replaced by the y 5 of the first change.
    c->SetPnt({3, 9, 0});
    b->SetPnt({2, 9, 0});
    record->StopRecording();
    // Three points were moved, but a now counts as removed, which leaves b and c.
    EXPECT_EQ(record->GetNoModifiedEnts(), 2u);
    quor->AddChange(record);
    ASSERT_TRUE(transactions.Undo());
    EXPECT_EQ(Entities().size(), 3u);
    for (const qor::CEntPnt* p : {a, b, c}) {
        EXPECT_TRUE(p->IsInserted());
        EXPECT_EQ(p->GetPnt().y, 0) << p->GetPnt().x;
    }
    ASSERT_TRUE(transactions.Redo());
    EXPECT_EQ(Entities(), (Expected{{b, {2, 9, 0}}, {c, {3, 9, 0}}}));
}

// The addition and the removal cancel out, so the record is discarded instead of being handed to
// AddChange, and the undo count stays 0.
TEST_F(UndoRecords, AnEntityAddedAndErasedLeavesNothingToRecord)
{
    auto* record = new CEntAutoCmdExecuted(quor.get());
    qor::CEntPnt* p = AddPoint(1, 1);
    p->GetEntTable()->Remove(p);
    EXPECT_FALSE(record->SomethingHappened());
    record->DiscardCmd();
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

// No command may work on a model that changes under it: the record itself ends a half-drawn line before it
// replays, whoever calls it; and a created entity that has gone meanwhile is not taken out twice.
TEST_F(UndoRecords, UndoEndsTheRunningCommandFirst)
{
    qor::CEntPnt* p = AddPoint(1, 1);
    // The record stays with the test and is called directly, not through the transactions, so the
    // end of the running command can come from nowhere but the record.
    const std::unique_ptr<ICADCmdExecuted> record = std::make_unique<CCreateCmdExecuted>(quor.get(), p);
    quor->execute(2, 0, -1);
    // Confirms that a command is really running; otherwise the check after Undo would hold without
    // proving anything.
    ASSERT_FALSE(quor->isCurOpDefault());
    record->Undo();
    EXPECT_TRUE(quor->isCurOpDefault());
    EXPECT_TRUE(Entities().empty());

    quor->execute(2, 0, -1);
    record->Redo();
    EXPECT_TRUE(quor->isCurOpDefault());
    EXPECT_EQ(Entities(), (Expected{{p, {1, 1, 0}}}));
    p->GetEntTable()->Remove(p);
    record->Undo();
    EXPECT_TRUE(Entities().empty());
    EXPECT_TRUE(quor->isCurOpDefault());
}

// The host keeps some entities out of undo: every record leaves them as they are.
TEST_F(UndoRecords, EntitiesThatRefuseRecordingAreLeftAlone)
{
    class Unrecorded final : public qor::CQuorUserType
    {
    public:
        bool IsRecordable(const qor::CEnt&) const override { return false; }
    };
    static Unrecorded unrecorded; // outlives every entity that uses it
    const auto addUnrecorded = [&](double x) {
        const krt::Ref<qor::CEntPnt> point = CreateEntPnt(*quor, {x, 0, 0});
        // The user type is set before AddEnt, so the refusal is already in force when a record
        // hears of the addition.
        point->SetUserType(&unrecorded);
        qor::AddEnt(*quor->GetData(), point.get());
        return point.get();
    };
    qor::CEntPnt* kept = addUnrecorded(1);

    auto* record = new CEntAutoCmdExecuted(quor.get());
    // One change, one addition and one removal, each on an entity that refuses recording: together
    // they must still count as nothing.
    kept->SetPnt({1, 5, 0});
    qor::CEntPnt* added = addUnrecorded(2);
    qor::CEntPnt* gone = addUnrecorded(3);
    gone->GetEntTable()->Remove(gone);
    EXPECT_FALSE(record->SomethingHappened());
    record->DiscardCmd();

    CCreateCmdExecuted created(quor.get(), added);
    EXPECT_FALSE(created.SomethingHappened());
    CChangeEntitiesCmdExecuted changed(quor.get());
    // The memento holds y 5 and the point then moves to 9. As the entity refuses recording, the
    // undo below must leave it at 9.
    changed.add(kept, kept->CreateMemento());
    kept->SetPnt({1, 9, 0});
    EXPECT_FALSE(changed.SomethingHappened());
    created.Undo();
    changed.Undo();
    EXPECT_EQ(Entities(), (Expected{{kept, {1, 9, 0}}, {added, {2, 0, 0}}}));
}

TEST_F(UndoRecords, CreatedEntityAndCallerMementosUndoAndRedo)
{
    qor::CEntPnt* p = AddPoint(1, 1);
    quor->AddChange(new CCreateCmdExecuted(quor.get(), p));
    qor::CEntPnt* q = AddPoint(2, 2);
    auto* change = new CChangeEntitiesCmdExecuted(quor.get());
    // The caller supplies the old state here, so the memento has to be taken before SetPnt.
    change->add(q, q->CreateMemento());
    q->SetPnt({5, 5, 0});
    quor->AddChange(change);

    transactions.Undo();
    EXPECT_EQ(Entities(), (Expected{{p, {1, 1, 0}}, {q, {2, 2, 0}}}));
    transactions.Undo();
    EXPECT_EQ(Entities(), (Expected{{q, {2, 2, 0}}}));
    transactions.Redo();
    transactions.Redo();
    // The order is reversed: the second undo took p out, and its redo adds p again at the end,
    // behind q, which had stayed in the drawing.
    EXPECT_EQ(Entities(), (Expected{{q, {5, 5, 0}}, {p, {1, 1, 0}}}));
}

TEST_F(UndoRecords, ColourAndLayerRecords)
{
    EXPECT_EQ(CreateColLWCmdExecuted(nullptr, 1, qor::lwByLayer), nullptr);
    EXPECT_EQ(CreateLLCmdExecutedForOnlyModify(nullptr, nullptr, nullptr), nullptr);

    // The record is given the new values and is built while the old ones are still current; built
    // after the two setters, it would find no ByLayer to go back to.
    quor->AddChange(CreateColLWCmdExecuted(quor.get(), 3, qor::lwByBlock));
    SetCurColor(*quor, 3);
    SetCurLineWidth(*quor, qor::lwByBlock);
    transactions.Undo();
    EXPECT_EQ(GetCurColor(*quor), qor::color::ByLayer);
    transactions.Redo();
    EXPECT_EQ(GetCurColor(*quor), 3);
    EXPECT_EQ(GetCurLineWidth(*quor), qor::lwByBlock);

    // A modification of one layer: the current items and the linetype scale stay.
    qor::CLayer* layer = qor::AddNewLayer(*quor->GetData(), "rilievo");
    SetLtypeScale(*quor, 2.5);
    auto* record = CreateLLCmdExecutedForOnlyModify(quor.get(), nullptr, nullptr);
    // The layer's memento is taken before SetOff, so undo finds the layer switched on.
    record->Changed(layer, layer->CreateMemento());
    layer->SetOff(true);
    quor->AddChange(record);
    transactions.Undo();
    EXPECT_FALSE(layer->IsOff());
    EXPECT_EQ(GetLtypeScale(*quor), 2.5);
    transactions.Redo();
    EXPECT_TRUE(layer->IsOff());
    EXPECT_EQ(GetLtypeScale(*quor), 2.5);
}

} // namespace
