// The layer, linetype and drawing pickers: what they list, and that only a row the user selects is a choice.
#include "DialogFixture.h"

#include "core/api/DocumentSettings.h"
#include "dialogs/entity/EntityPickers.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>

#include <algorithm>

namespace dialogs::test {
namespace {

using testing::ElementsAre;

class EntityPickers : public DialogTest
{
protected:
    // Answers the picker with `answer` after selecting the row of `choose` (none: -1), and keeps its rows.
    void Answer(std::uint32_t templateId, std::uint32_t listId, int choose, int answer)
    {
        OnDialog(templateId, [this, listId, choose, answer](krt::GDlg& dialog, int) {
            auto* list = Find<QListWidget>(dialog, listId);
            // The user's first move into the list: the focus alone chooses nothing.
            list->setFocus();
            QApplication::processEvents();
            rows.clear();
            for (int i = 0; i < list->count(); ++i)
                rows.push_back(list->item(i)->text().toStdString());
            if (choose >= 0)
                list->setCurrentRow(choose);
            return answer;
        });
    }
    std::vector<std::string> rows;
};

// With entities of differing linetypes nothing is current: OK without a choice gives none back.
TEST_F(EntityPickers, LinetypePickerListsTheLogicalOnesFirstAndGivesBackTheCurrentWithoutAChoice)
{
    qor::AddNewLtype(*quor->GetData(), "TRATTO");
    qor::CLtype* dashed = qor::AddNewLtype(*quor->GetData(), "PUNTO");
    Answer(10257, 2581, -1, krt::id::Ok);
    EXPECT_EQ(RunSelectLtypeDialog(nullptr, *quor, nullptr), nullptr);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_THAT(rows[0], testing::StrCaseEq("ByLayer"));
    EXPECT_THAT(rows[1], testing::StrCaseEq("ByBlock"));
    EXPECT_TRUE(std::is_sorted(rows.begin() + 2, rows.end()));

    Answer(10257, 2581, -1, krt::id::Ok);
    EXPECT_EQ(RunSelectLtypeDialog(nullptr, *quor, dashed), dashed);
    const auto at = std::find(rows.begin(), rows.end(), "TRATTO");
    ASSERT_NE(at, rows.end());
    Answer(10257, 2581, static_cast<int>(at - rows.begin()), krt::id::Ok);
    EXPECT_EQ(RunSelectLtypeDialog(nullptr, *quor, dashed)->GetName(), "TRATTO");
    Answer(10257, 2581, static_cast<int>(at - rows.begin()), krt::id::Cancel);
    EXPECT_EQ(RunSelectLtypeDialog(nullptr, *quor, dashed), dashed);
}

// A layer the list does not offer (here a private one) stays the answer until the user picks another.
TEST_F(EntityPickers, LayerPickerOmitsPrivateLayersAndKeepsTheGivenOneWithoutAChoice)
{
    qor::CLayer* hidden = qor::AddNewLayer(*quor->GetData(), "NASCOSTO");
    hidden->SetFlags(hidden->GetFlags() | qor::itemflag::Private);
    qor::AddNewLayer(*quor->GetData(), "ALBERI");
    Answer(10256, 2541, -1, krt::id::Ok);
    EXPECT_EQ(RunSelectLayerDialog(nullptr, *quor, hidden), hidden);
    EXPECT_THAT(rows, testing::Not(testing::Contains("NASCOSTO")));
    EXPECT_THAT(rows, testing::Contains("ALBERI"));
}

} // namespace
} // namespace dialogs::test
