// Purge as the user runs it: the tree, the two buttons and the confirmations, then undo and redo.
#include "SeamFixture.h"

#include "core/api/DocumentSettings.h"
#include "dialogs/purge/CDlgPurge.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"
#include "support/ModelEntities.h"

#include <gmock/gmock.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace options::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// How many batches of the document's changes asked for the whole drawing to be drawn again.
class RegenerationWatch final : public krt::CSourceEvent::IEvent
{
public:
    // Registered for the lifetime of the watch, which therefore must end before the event source
    // it refers to.
    explicit RegenerationWatch(qor::CQuorSourceEvent& event) : m_event(event) { event.Register(this); }
    ~RegenerationWatch() override { m_event.Unregister(this); }
    void OnBegin(krt::CSourceEvent*) override {}
    // The flag is read when a batch ends, so several requests within one batch add one to the
    // count, and a batch without a request adds nothing.
    void OnEnd(krt::CSourceEvent*) override
    {
        if (m_event.IsRegenerateAll())
            ++batches;
    }
    int batches = 0;

private:
    qor::CQuorSourceEvent& m_event;
};

// Works the real dialog over a small document. The tests compare what the tree lists, what the
// tables still hold and how many undo steps were recorded.
class Purge : public SeamTest
{
protected:
    qor::CData& Data() { return *quor->GetData(); }

    // Block OUT (not inserted) holds an insert of IN; IN holds a line on layer L; only L uses linetype D.
    void MakeChain()
    {
        // Built from the far end of the chain, since each item must exist before the next one can
        // refer to it: D, then L, then IN with its line, then OUT with its insert.
        qor::CData& data = Data();
        qor::CLtype* dashed = qor::AddNewLtype(data, "D");
        qor::CLayer* layer = qor::AddNewLayer(data, "L");
        layer->SetLtype(dashed);
        qor::CBlock* inner = qor::AddNewBlock(data, "IN");
        krt::Ref<qor::CEntLine> line = qor::test::MakeEnt<qor::CEntLine>(data);
        line->SetLayer(layer);
        inner->AddEnt(line.get());
        qor::CBlock* outer = qor::AddNewBlock(data, "OUT");
        krt::Ref<qor::CEntInsert> insert = qor::test::MakeEnt<qor::CEntInsert>(data);
        insert->SetBlock(inner);
        outer->AddEnt(insert.get());
    }
    // Reports the names in the fixed order OUT, IN, L, D whatever the order of the tables, so the
    // tests can compare with ElementsAre.
    std::vector<std::string> Present()
    {
        std::vector<std::string> names;
        qor::CData& data = Data();
        for (const char* name : {"OUT", "IN"})
            if (qor::FindBlock(data, name))
                names.push_back(name);
        if (qor::FindLayer(data, "L"))
            names.push_back("L");
        if (qor::FindLtype(data, "D"))
            names.push_back("D");
        return names;
    }
    // Opens the dialog with both options set and works it.
    void Run(bool confirm, bool nested, std::function<void(CDlgPurge&)> work)
    {
        // Captures by copy, because the handler stays registered after Run has returned.
        OnDialog(CDlgPurge::kTemplate, [=](krt::GDlg& dialog, int) {
            auto& purge = static_cast<CDlgPurge&>(dialog);
            // Both boxes are set outright, as the dialog opens with the options remembered from an
            // earlier action.
            Find<QCheckBox>(purge, CDlgPurge::kConfirm)->setChecked(confirm);
            Find<QCheckBox>(purge, CDlgPurge::kNested)->setChecked(nested);
            work(purge);
            return krt::id::Ok;
        });
        RunPurgeDialog(*quor, nullptr);
    }
    // The categories are the children of the single root node, by position: 0 holds the blocks and
    // 2 the layers.
    static std::vector<std::string> Children(const CDlgPurge& dialog, int category)
    {
        std::vector<std::string> names;
        const QTreeWidgetItem* node = dialog.Tree().topLevelItem(0)->child(category);
        for (int i = 0; i < node->childCount(); ++i)
            names.push_back(node->child(i)->text(0).toStdString());
        return names;
    }
    static void Select(CDlgPurge& dialog, QTreeWidgetItem* node)
    {
        // The old selection is cleared first, so that the purge acts on this node alone.
        dialog.Tree().clearSelection();
        node->setSelected(true);
    }
};

// Every removed layer or linetype asks for the drawing to be drawn again: one action, and its undo and redo,
// reach the views as one batch, not one regeneration per item.
TEST_F(Purge, AnActionItsUndoAndItsRedoRegenerateTheDrawingOnce)
{
    for (const char* name : {"A", "B", "C"})
        qor::AddNewLayer(Data(), name);
    for (const char* name : {"D1", "D2"})
        qor::AddNewLtype(Data(), name);
    // Created after the layers and linetypes were added, so that adding them is not counted.
    RegenerationWatch watch(*Data().GetSourceEvent());
    Run(false, false, [](CDlgPurge& dialog) { Find<QPushButton>(dialog, CDlgPurge::kPurgeAll)->click(); });
    // Five items go in one action: three layers and two linetypes. The count runs on, so undo
    // brings it to 2 and redo to 3.
    EXPECT_EQ(watch.batches, 1);
    EXPECT_EQ(qor::FindLayer(Data(), "A"), nullptr);
    ASSERT_TRUE(transactions.Undo());
    EXPECT_EQ(watch.batches, 2);
    EXPECT_NE(qor::FindLtype(Data(), "D2"), nullptr);
    ASSERT_TRUE(transactions.Redo());
    EXPECT_EQ(watch.batches, 3);
}

TEST_F(Purge, EachPurgeAllFreesTheNextLinkOfAChainWithoutNesting)
{
    MakeChain();
    Run(false, false, [this](CDlgPurge& dialog) {
        // Only OUT is unused at first: its insert uses IN, the line in IN uses L, and L uses D.
        EXPECT_THAT(Children(dialog, 0), ElementsAre("OUT"));
        // Each click removes what is unused at that moment and so frees the next link: OUT, IN, L,
        // then D. After the fourth nothing is left and the button goes grey.
        for (int click = 0; click < 4; ++click)
            Click(dialog, CDlgPurge::kPurgeAll);
        EXPECT_FALSE(Find<QPushButton>(dialog, CDlgPurge::kPurgeAll)->isEnabled());
    });
    EXPECT_THAT(Present(), IsEmpty());
    EXPECT_EQ(transactions.GetNoUndo(), 4u);
    // Undo goes backwards through the four steps, so D, removed last, comes back first. The single
    // redo at the end takes OUT away again, the first one removed.
    transactions.Undo();
    EXPECT_THAT(Present(), ElementsAre("D"));
    transactions.Undo();
    transactions.Undo();
    transactions.Undo();
    EXPECT_THAT(Present(), ElementsAre("OUT", "IN", "L", "D"));
    transactions.Redo();
    EXPECT_THAT(Present(), ElementsAre("IN", "L", "D"));
}

TEST_F(Purge, NestedPurgingRemovesTheWholeChainInOneStep)
{
    MakeChain();
    Run(false, true, [](CDlgPurge& dialog) { Click(dialog, CDlgPurge::kPurgeAll); });
    EXPECT_THAT(Present(), IsEmpty());
    ASSERT_EQ(transactions.GetNoUndo(), 1u);
    transactions.Undo();
    EXPECT_THAT(Present(), ElementsAre("OUT", "IN", "L", "D"));
    // It is not enough that the layer is back in its table: the line in IN must count as a use of
    // it again, or the next purge would offer L.
    EXPECT_TRUE(qor::FindLayer(Data(), "L")->IsUsed());
    transactions.Redo();
    EXPECT_THAT(Present(), IsEmpty());
}

TEST_F(Purge, ADeclinedItemIsAskedOnceAnActionAndAgainInTheNext)
{
    qor::AddNewLayer(Data(), "A");
    qor::AddNewLayer(Data(), "B");
    messageAnswer = krt::id::No;
    Run(true, true, [this](CDlgPurge& dialog) {
        QTreeWidgetItem* layers = dialog.Tree().topLevelItem(0)->child(2);
        // With the category node selected, the purge covers the items below it, hence one question
        // for A and one for B. Nesting is on, yet neither is asked twice.
        Select(dialog, layers);
        EXPECT_TRUE(Find<QPushButton>(dialog, CDlgPurge::kPurge)->isEnabled());
        Click(dialog, CDlgPurge::kPurge);
        EXPECT_THAT(messages, ElementsAre("Vuoi eliminare il piano A?", "Vuoi eliminare il piano B?"));
        EXPECT_THAT(Children(dialog, 2), ElementsAre("A", "B"));
        // The answer is read when a message box opens, so changing it here holds for the next
        // question.
        messageAnswer = krt::id::Yes;
        // Both layers are still listed after the refusal, so child 1 is B.
        Select(dialog, layers->child(1));
        Click(dialog, CDlgPurge::kPurge);
        EXPECT_THAT(Children(dialog, 2), ElementsAre("A"));
    });
    // Two questions refused in the first action and one accepted in the second.
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(transactions.GetNoUndo(), 1u); // the declined action left no step
    EXPECT_TRUE(qor::FindLayer(Data(), "A"));
    EXPECT_FALSE(qor::FindLayer(Data(), "B"));
}

TEST_F(Purge, ItemsInUseOrReservedAreNeverListed)
{
    qor::CLayer* current = qor::AddNewLayer(Data(), "CORRENTE");
    // No entity lies on this layer; being the current one is enough to keep it off the list.
    SetCurLayer(*quor, current);
    qor::AddNewBlock(Data(), "*PRIVATO")->SetFlags(qor::itemflag::Private);
    Run(false, false, [](CDlgPurge& dialog) {
        for (int category = 0; category < 5; ++category)
            EXPECT_THAT(Children(dialog, category), IsEmpty()) << category;
        EXPECT_FALSE(Find<QPushButton>(dialog, CDlgPurge::kPurgeAll)->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(dialog, CDlgPurge::kPurge)->isEnabled());
    });
}

TEST_F(Purge, TheOptionsAreRememberedFromOneActionToTheNextOpening)
{
    // Gives the purge something to remove. Without an unused item the button is disabled, and a
    // click on it would do nothing.
    qor::AddNewLayer(Data(), "A");
    Run(false, true, [](CDlgPurge& dialog) { Click(dialog, CDlgPurge::kPurgeAll); });
    // Registered after the one in Run and so used in its place. It must only read the boxes, since
    // Run's handler would set them itself and prove nothing.
    OnDialog(CDlgPurge::kTemplate, [](krt::GDlg& dialog, int) {
        EXPECT_FALSE(Find<QCheckBox>(dialog, CDlgPurge::kConfirm)->isChecked());
        EXPECT_TRUE(Find<QCheckBox>(dialog, CDlgPurge::kNested)->isChecked());
        return krt::id::Ok;
    });
    RunPurgeDialog(*quor, nullptr);
}

} // namespace
} // namespace options::test
