// The manager as a user runs it: through the dialog commands, answering each window by its control ids.
#include "DialogFixture.h"

#include "core/api/DocumentSettings.h"
#include "dialogs/common/CTableItemList.h"
#include "dialogs/common/ItemPainters.h"
#include "dialogs/common/LtypeControls.h"
#include "dialogs/common/OwnerDraw.h"
#include "dialogs/tables/CLtypeLoadDialog.h"
#include "dialogs/tables/CQUORLayerPropertyPage.h"
#include "dialogs/tables/CQUORLtypePropertyPage.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <clocale>
#include <filesystem>

namespace dialogs::test {
namespace {

using testing::ElementsAre;

constexpr std::uint32_t kSheet = 0;

std::vector<std::string> Names(const qor::CData& data)
{
    std::vector<std::string> names;
    qor::CData::CLayerIterator layers(data);
    while (const qor::CLayer* layer = layers.GetNext())
        names.push_back(layer->GetName().str());
    return names;
}

std::vector<const qor::CLayer*> LayersNamed(const qor::CData& data, const std::string& name)
{
    std::vector<const qor::CLayer*> found;
    qor::CData::CLayerIterator layers(data);
    while (const qor::CLayer* layer = layers.GetNext())
        if (layer->GetName() == name)
            found.push_back(layer);
    return found;
}

QTableWidget& LoadList(krt::GDlg& dialog)
{
    return *dialog.Control<QTableWidget>(CLtypeLoadDialog::kList);
}

std::vector<std::string> Rows(QTableWidget& list)
{
    std::vector<std::string> rows;
    for (int row = 0; row < list.rowCount(); ++row)
        rows.push_back(list.item(row, 0)->text().toStdString());
    return rows;
}

class Manager : public DialogTest
{
protected:
    CQUORLayerPropertyPage& LayerPage(krt::GDlg& sheet)
    {
        return *Find<CQUORLayerPropertyPage>(sheet, CQUORLayerPropertyPage::kTemplate);
    }
    void SelectLayer(krt::GDlg& sheet, const qor::CLayer* layer)
    {
        CTableItemList& list = LayerPage(sheet).List();
        list.selectRow(list.RowOf(layer));
    }
    void TypeName(krt::GDlg& sheet, const QString& name)
    {
        auto* edit = Find<QLineEdit>(LayerPage(sheet), CQUORLayerPropertyPage::kName);
        edit->setText(name);
        emit edit->textEdited(name);
    }
    void ChooseColour(krt::GDlg& sheet, std::int64_t colour)
    {
        auto* combo = Find<COwnerDrawCombo>(LayerPage(sheet), CQUORLayerPropertyPage::kColor);
        const int index = combo->FindItemData(colour);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
};

// Nine lines: a good definition with a text element, a blank line, a bad one with comments around it, another
// good one. The bad one is reported by its line; deleting TWO and confirming the save rewrites the file with
// GAS alone, in the writer's form, whatever the locale.
TEST_F(Manager, LinetypeFileIsReportedLoadedEditedAndSaved)
{
    const std::string file =
        WriteTemp("example.lin", ";; t\n*GAS,Gas, media\nA,.5,-.2,[\"GAS\",NOPE,s=.1,R=-45,X=-.1,Q=9],-.25\n\n"
                                 "*BAD,x\n;; c\nA,-1,2\n*TWO\nA,0,-3\n");
    const std::string standard = qor::GetStyleStandard(*quor->GetData())->GetName().str();
    const std::string expected = "*GAS,Gas, media\nA,0.500000,-0.200000,[\"GAS\"," + standard +
                                 ",S=0.100000,R=315.000000,X=-0.100000,Y=0.000000],-0.250000\n";
    for (const char* locale : {"C", "it_IT.UTF-8"}) {
        SCOPED_TRACE(locale);
        std::setlocale(LC_ALL, locale);
        WriteTemp("example.lin", ";; t\n*GAS,Gas, media\nA,.5,-.2,[\"GAS\",NOPE,s=.1,R=-45,X=-.1,Q=9],-.25\n\n"
                                 "*BAD,x\n;; c\nA,-1,2\n*TWO\nA,0,-3\n");
        messages.clear();
        std::vector<std::string> listed;
        AnswerFiles({file});
        OnDialog(kSheet, [](krt::GDlg& sheet, int) {
            Click(sheet, CQUORLtypePropertyPage::kLoad);
            return krt::id::Ok;
        });
        OnDialog(CLtypeLoadDialog::kTemplate, [&](krt::GDlg& load, int) {
            Click(load, CLtypeLoadDialog::kFile);
            listed = Rows(LoadList(load));
            LoadList(load).selectRow(1);
            Click(load, CLtypeLoadDialog::kDelete);
            LoadList(load).clearSelection();
            messageAnswer = krt::id::Yes;
            return krt::id::Ok;
        });
        ExecuteDialog(26);
        messageAnswer = krt::id::Ok;
        EXPECT_THAT(listed, ElementsAre("GAS", "TWO"));
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[0], "Definizione di BAD non corretta alla linea 7 nel file " + file +
                                   ": Il primo tratto deve essere non negativo");
        EXPECT_EQ(messages[1], "Salvare le modifiche a " + file + "?");
        EXPECT_EQ(ReadFile(file), expected);
        std::setlocale(LC_ALL, "C");
        transactions.FreeUndoList();
        messages.clear();
    }
}

// The global linetype scale must be a positive finite number: 0, a negative one, an overflowing exponent or
// no number at all keep the page open with the message, and Cancel then leaves the scale as it was.
TEST_F(Manager, GlobalLinetypeScaleMustBePositiveAndFinite)
{
    const double before = GetLtypeScale(*quor);
    for (const char* typed : {"0", "-2", "1e999", "nan", "abc"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        OnDialog(kSheet, [typed](krt::GDlg& sheet, int round) {
            if (round > 0)
                return krt::id::Cancel;
            auto* edit = Find<QLineEdit>(sheet, CQUORLtypePropertyPage::kScale);
            edit->setText(typed);
            emit edit->textEdited(typed);
            return krt::id::Ok;
        });
        ExecuteDialog(26);
        EXPECT_THAT(messages, ElementsAre("Valore di scala non valido\n\nIl valore di scala deve essere un valore "
                                          "positivo diverso da 0."));
        EXPECT_EQ(GetLtypeScale(*quor), before);
    }
}

// Deleting a layer and making a new one of the same name is one step: undo and redo each leave one A.
TEST_F(Manager, SameLayerNameTwiceIsOneStep)
{
    qor::CData& data = *quor->GetData();
    qor::AddNewLayer(data, "A")->SetColor(1);
    const auto edit = [&](int end) {
        OnDialog(kSheet, [&, end](krt::GDlg& sheet, int) {
            SelectLayer(sheet, qor::FindLayer(data, "A"));
            Click(sheet, CQUORLayerPropertyPage::kDelete);
            Click(sheet, CQUORLayerPropertyPage::kNew);
            TypeName(sheet, "A");
            ChooseColour(sheet, 3);
            return end;
        });
        ExecuteDialog(27);
    };

    edit(krt::id::Cancel);
    ASSERT_EQ(LayersNamed(data, "A").size(), 1u);
    EXPECT_EQ(LayersNamed(data, "A")[0]->GetColor(), 1);
    EXPECT_FALSE(transactions.CanUndo());
    EXPECT_THAT(Names(data), ElementsAre("0", "A"));

    edit(krt::id::Ok);
    ASSERT_EQ(LayersNamed(data, "A").size(), 1u);
    EXPECT_EQ(LayersNamed(data, "A")[0]->GetColor(), 3);
    ASSERT_TRUE(transactions.Undo());
    ASSERT_EQ(LayersNamed(data, "A").size(), 1u);
    EXPECT_EQ(LayersNamed(data, "A")[0]->GetColor(), 1);
    EXPECT_FALSE(transactions.CanUndo());
    ASSERT_TRUE(transactions.Redo());
    ASSERT_EQ(LayersNamed(data, "A").size(), 1u);
    EXPECT_EQ(LayersNamed(data, "A")[0]->GetColor(), 3);
    EXPECT_TRUE(messages.empty());
}

// A layer on DASHED shows DASHED in the linetype combo, though DASHED2 came first in the table.
TEST_F(Manager, LinetypeComboShowsTheLayersOwnLinetype)
{
    qor::CData& data = *quor->GetData();
    qor::AddNewLtype(data, "DASHED2");
    qor::CLtype* dashed = qor::AddNewLtype(data, "DASHED");
    qor::CLayer* layer = qor::AddNewLayer(data, "L");
    layer->SetLtype(dashed);
    const qor::CLtype* shown = nullptr;
    OnDialog(kSheet, [&](krt::GDlg& sheet, int) {
        SelectLayer(sheet, layer);
        shown = Find<CQUORLtypeCombo>(LayerPage(sheet), CQUORLayerPropertyPage::kLtype)->CurrentLtype();
        return krt::id::Cancel;
    });
    ExecuteDialog(27);
    EXPECT_EQ(shown, dashed);
}

// A template that cannot be written, or read, is reported by file, and an import refused changes nothing.
TEST_F(Manager, LayerTemplateFailuresAreReported)
{
    qor::CData& data = *quor->GetData();
    const std::string missingFolder = (std::filesystem::temp_directory_path() / "nowhere" / "out.lyt").string();
    const std::string bad = WriteTemp("bad.lyt", "not a template\n");
    AnswerFiles({missingFolder, bad});
    OnDialog(kSheet, [&](krt::GDlg& sheet, int) {
        Click(sheet, CQUORLayerPropertyPage::kExport);
        Click(sheet, CQUORLayerPropertyPage::kImport);
        return krt::id::Ok;
    });
    ExecuteDialog(27);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find(missingFolder), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find(bad), std::string::npos) << messages[1];
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
    EXPECT_THAT(Names(data), ElementsAre("0"));
}

// A linetype library that cannot be written keeps its old content; the edits stay unsaved and the user is told.
TEST_F(Manager, FailedLinetypeSaveKeepsTheFileAndTheEdits)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "library";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "lib.lin").string();
    WriteTemp("library/lib.lin", "*ONE\nA,1,-1\n*TWO\nA,2,-2\n");
    const std::string before = ReadFile(file);
    AnswerFiles({file});
    bool modifiedAfterRefusal = false;
    OnDialog(kSheet, [](krt::GDlg& sheet, int) {
        Click(sheet, CQUORLtypePropertyPage::kLoad);
        return krt::id::Cancel;
    });
    OnDialog(CLtypeLoadDialog::kTemplate, [&](krt::GDlg& load, int round) {
        if (round == 0) {
            Click(load, CLtypeLoadDialog::kFile);
            LoadList(load).selectRow(0);
            Click(load, CLtypeLoadDialog::kDelete);
            // The file's folder goes away: neither the temporary copy nor the file can be written there now.
            std::filesystem::rename(folder, folder.string() + "-gone");
            messageAnswer = krt::id::Yes;
            return krt::id::Ok;
        }
        modifiedAfterRefusal = static_cast<CLtypeLoadDialog&>(load).IsModified();
        return krt::id::Cancel;
    });
    ExecuteDialog(26);
    messageAnswer = krt::id::Ok;
    EXPECT_TRUE(modifiedAfterRefusal);
    EXPECT_EQ(ReadFile(folder.string() + "-gone/lib.lin"), before);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("Impossibile salvare il file " + file), std::string::npos) << messages[1];
}

// A dialog command without any view opens nothing; one run with a view leaves the default operation current.
TEST_F(Manager, DialogCommandsNeedAViewAndEndInTheDefaultOperation)
{
    int opened = 0;
    OnDialog(kSheet, [&](krt::GDlg&, int) {
        ++opened;
        return krt::id::Cancel;
    });
    ExecuteDialog(27);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(quor->isCurOpDefault());
    view.reset();
    ExecuteDialog(27);
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace dialogs::test
