// The dimension-style manager and its property sheet: what the user does in them reaches the dimensions as
// one undo step, and the preview shows each record while it is edited.
#include "StyleFixture.h"

#include "core/CQUOR.h"
#include "view/CQUORView.h"

#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "dialogs/blocks/BlockListDialog.h"
#include "dialogs/dimstyle/CDlgDimStyMgr.h"
#include "dialogs/dimstyle/CDlgDimStyleSheet.h"
#include "platform/model/build/DimensionBuilder.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"
#include "support/ModelEntities.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <gmock/gmock.h>

namespace styles::test {
namespace {

// The dimension's property dialog and its "Edita Quota" button.
constexpr std::uint32_t kDimensionDialog = 10306;
constexpr std::uint32_t kEditDimension = 4582;
// The block list ("Blocchi definiti") and its list of names.
constexpr std::uint32_t kBlockListTemplate = 10260;
constexpr std::uint32_t kBlockList = 2700;

using Page = CDlgDimStylePageLnArr;
using Units = CDlgDimStylePagePrUni;
using Mgr = CDlgDimStyMgr;
using testing::ElementsAre;

// Gives the tests a document with a known current style, plus helpers that put dimensions and
// further styles into it. Some tests run a dialog through registered handlers, others build a
// sheet or manager directly and call it without running it.
class DimStyleDialogs : public StyleDialogs
{
protected:
    // The base must set up first, since the current style is read from its document. A fatal
    // failure here keeps the test body from running, so tests may use `standard` without a check.
    void SetUp() override
    {
        StyleDialogs::SetUp();
        standard = GetCurDimStyle(Doc()).GetBaseDimStyle();
        ASSERT_NE(standard, nullptr);
    }
    // A horizontal dimension from 0,0 to 12.34,0 in the style.
    qor::CEntDimensionLinear& Dimension(qor::CDimStyle* style)
    {
        // The local reference ends with this function while callers go on using the returned
        // dimension, so it has to stay in the entity table for as long as they do.
        krt::Ref<qor::CEntDimensionLinear> made = qor::test::MakeEnt<qor::CEntDimensionLinear>(*Doc().GetData());
        made->SetBaseDimStyle(style);
        made->SetDimension({0, 0, 0}, {12.34, 0, 0}, {5, 7, 0}, 0.0);
        Table().Add(made.get());
        return *made;
    }
    qor::CDimStyle* AddStyle(const char* name, const qor::TDimStyle& data = {})
    {
        // Puts the style straight into the document's table, so a manager opened afterwards lists
        // it as an existing style.
        return qor::AddNewDimStyle(*Doc().GetData(), name, data, 0);
    }
    static std::string Text(const qor::CEnt* dimension)
    {
        // The cast is unchecked: pass only dimensions, as with the entities of the preview's
        // sample collection.
        return static_cast<const qor::CEntDimension*>(dimension)->GetDisplayText().str();
    }
    static QTreeWidgetItem* EntryNamed(Mgr& manager, const char* name)
    {
        // The search is recursive because the local changes hang as a child below their style. A
        // missing entry gives null, which the tests also use to prove that an entry is gone; look
        // entries up again after a deletion instead of keeping the pointer.
        const auto found = manager.Tree().findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    static std::string Label(QWidget& root, std::uint32_t id) { return Control<QLabel>(root, id).text().toStdString(); }

    qor::CDimStyle* standard = nullptr;
};

TEST_F(DimStyleDialogs, NewUnitsOfTheCurrentStyleRelabelItsDimensionUntilUndo)
{
    const qor::CEntDimensionLinear& dimension = Dimension(standard);
    EXPECT_EQ(Text(&dimension), "12.34");
    // Handlers must be registered before the command is typed, since the dialogs run inside
    // Enter(). Modify opens the sheet, whose handler is the one under 0, while the manager's
    // handler is still busy.
    OnDialog(Mgr::kTemplate, [](krt::GDlg& manager, int) {
        ClickButton(manager, Mgr::kModify);
        return krt::id::Ok;
    });
    OnDialog(0, [](krt::GDlg& dialog, int) {
        auto& sheet = static_cast<CDlgDimStyleSheet&>(dialog);
        // Page 3 holds the units. Its controls are looked up through the active page, so the page
        // has to be switched first.
        EXPECT_TRUE(sheet.Sheet().SetActivePage(3));
        QWidget& units = *sheet.Sheet().ActivePage();
        EnterText(units, Units::kIncrement, "0.25");
        Choose(units, Units::kLinearPrecision, 3);
        Choose(units, Units::kSeparator, 0);
        EnterText(units, Units::kSuffix, " m");
        EXPECT_TRUE(Control<QCheckBox>(units, Units::kLinearTrailing).isChecked());
        return krt::id::Ok;
    });
    Type("_curdimstyle");
    Enter();
    // 12.34 rounded to steps of 0.25 is 12.25; three decimals would make it 12.250, but the
    // checked trailing option drops the last zero. The separator chosen is the comma and the
    // suffix follows: "12,25 m".
    EXPECT_EQ(Text(&dimension), "12,25 m");
    // A single undo brings the old text back, so all four settings and the redrawn dimension
    // belong to one step.
    Undo();
    EXPECT_EQ(Text(&dimension), "12.34");
}

// "Edita Quota": the sheet edits the dimension's own record, which the dimension keeps as its local overrides;
// its style and the other dimensions of the style stay as they were. OK in the reopened dialog makes it one undo
// step, Cancel takes it back.
TEST_F(DimStyleDialogs, EditingOneDimensionKeepsTheSheetsRecordAsItsOwnOverrides)
{
    for (const int end : {krt::id::Ok, krt::id::Cancel}) {
        SCOPED_TRACE(end);
        // Each pass makes its own pair in the same style: one to edit, one to show that the change
        // does not spread through the style.
        const qor::CEntDimensionLinear& edited = Dimension(standard);
        const qor::CEntDimensionLinear& other = Dimension(standard);
        int rounds = 0;
        std::string shown; // what the reopened dialog's dimension reads
        OnDialog(kDimensionDialog, [&, end](krt::GDlg& dialog, int) {
            // The first call presses the edit button, which leads to the sheet; the second is the
            // reopened dialog and gives the answer under test. The total is checked after the
            // command.
            if (rounds++ == 0) {
                ClickButton(dialog, kEditDimension);
                return krt::id::Ok;
            }
            // Read before the dialog is answered, so that even the Cancel pass proves the edit was
            // already visible on the dimension.
            shown = Text(&edited);
            return end;
        });
        std::string caption;
        OnDialog(0, [&caption](krt::GDlg& dialog, int) {
            auto& sheet = static_cast<CDlgDimStyleSheet&>(dialog);
            caption = sheet.windowTitle().toStdString();
            EXPECT_TRUE(sheet.Sheet().SetActivePage(3));
            QWidget& units = *sheet.Sheet().ActivePage();
            EnterText(units, Units::kSuffix, " m");
            Choose(units, Units::kLinearPrecision, 1);
            return krt::id::Ok;
        });
        const std::size_t steps = Transactions().GetNoUndo();
        // The command works on the selected dimension, so the selection has to precede it.
        NtfySelectedEnt(Doc(), const_cast<qor::CEntDimensionLinear*>(&edited));
        Type("_property");
        Enter();
        EXPECT_EQ(rounds, 2);
        EXPECT_EQ(caption, "Modifiche locali quota");
        // One decimal turns 12.34 into 12.3, and the suffix is added.
        EXPECT_EQ(shown, "12.3 m");
        EXPECT_EQ(edited.GetBaseDimStyle(), standard);
        EXPECT_EQ(Text(&other), "12.34");
        EXPECT_TRUE(standard->GetData().suffix.IsEmpty());
        // After OK the change is one more undo step and is taken back here; after Cancel there
        // must be no step at all. Both ways then reach the same final checks: the old text and no
        // overrides.
        if (end == krt::id::Ok) {
            EXPECT_EQ(Text(&edited), "12.3 m");
            EXPECT_TRUE(edited.GetDimStyle().HasDataRedefined());
            EXPECT_EQ(Transactions().GetNoUndo(), steps + 1);
            Undo();
        } else {
            EXPECT_EQ(Transactions().GetNoUndo(), steps);
        }
        EXPECT_EQ(Text(&edited), "12.34");
        EXPECT_FALSE(edited.GetDimStyle().HasDataRedefined());
    }
}

TEST_F(DimStyleDialogs, ThePreviewDrawsTheRecordWhileItIsEditedAndCancelKeepsTheRecord)
{
    // The block exists in this document only, not in the preview's, which is what the arrowhead
    // part below depends on.
    const krt::Ref<qor::CBlock> user = qor::CBlock::Create("FRECCIA");
    qor::GetMainBlockTable(*Doc().GetData())->Add(user.get());
    qor::TDimStyle record;
    // Answers the block list that opens when the user-arrow entry is chosen in the sheet, by
    // picking FRECCIA.
    OnDialog(kBlockListTemplate, [](krt::GDlg& list, int) {
        auto& names = Control<QListWidget>(list, kBlockList);
        names.setCurrentItem(names.findItems("FRECCIA", Qt::MatchExactly).front());
        return krt::id::Ok;
    });
    OnDialog(0, [](krt::GDlg& dialog, int) {
        auto& sheet = static_cast<CDlgDimStyleSheet&>(dialog);
        CDimStylePreview& preview = sheet.Preview();
        // The samples are entities of the preview's own document, so the edits can be read off
        // them without touching the user's drawing.
        const qor::CEntCollection& samples = preview.Samples();
        EXPECT_EQ(preview.Document().GetData()->GetDrawingManager().GetActiveDrawing(0)->GetEntTable().GetNoEnts(),
                  11u); // the outline and four dimensions
        EXPECT_EQ(Text(samples.GetEnt(0)), "14.11");
        sheet.Sheet().SetActivePage(3);
        EnterText(*sheet.Sheet().ActivePage(), Units::kSuffix, " m");
        // The sample changes as soon as the suffix is entered, before any OK: the preview follows
        // the sheet's record.
        EXPECT_EQ(Text(samples.GetEnt(0)), "14.11 m");
        // A block of this document has no match in the preview: it is drawn as no arrowhead.
        sheet.Sheet().SetActivePage(0);
        Choose(*sheet.Sheet().ActivePage(), Page::kArrow1, Page::kUserArrowEntry);
        // The record keeps the user's block although the preview cannot show it; replacing it in
        // the preview must not reach the record, or OK would lose the choice.
        EXPECT_EQ(sheet.Record().arrowBlock1->GetName(), "FRECCIA");
        const qor::TDimStyle& shown = GetCurDimStyle(preview.Document()).GetData();
        EXPECT_EQ(qor::GetDimArrowBlockType(shown.arrowBlock1), qor::IDimStyle::arrowNone);
        return krt::id::Cancel;
    });
    // False tells the caller that nothing was accepted. The record passed in is still the default
    // one, although suffix and arrowhead had changed in the sheet's own record.
    EXPECT_FALSE(ShowDimStyleSheet(Doc(), "Prova", record));
    EXPECT_EQ(record, qor::TDimStyle{});
}

TEST_F(DimStyleDialogs, SpinStepsGrowAndShrinkByFiveHundredthsDownToZero)
{
    struct Step
    {
        double from;
        const char* button;
        double to;
    };
    // Stepping 0.03 down would give -0.02, so it stops at 0; from 0 a step up gives 0.05. The
    // other two are plain steps: 2.5 to 2.45 and 0.1 to 0.15.
    for (const Step step :
         {Step{0.03, "down", 0.0}, Step{0.0, "up", 0.05}, Step{2.5, "down", 2.45}, Step{0.1, "up", 0.15}}) {
        qor::TDimStyle record;
        record.arrowSize = step.from;
        // The sheet is built but never run: its controls and its record can be used directly.
        CDlgDimStyleSheet sheet(nullptr, Doc(), record, "x", 0);
        QWidget& spin = Control(sheet, Page::kArrowSizeSpin);
        spin.findChild<QAbstractButton*>(step.button)->click();
        // The comparison is exact. In doubles 0.1 + 0.05 comes out just above 0.15, so a bare
        // addition would fail here: the stored value has to be the same double as the written
        // 0.15.
        EXPECT_EQ(sheet.Record().arrowSize, step.to) << step.from << " " << step.button;
        EXPECT_EQ(Control<QLineEdit>(sheet, Page::kArrowSize).text().toDouble(), step.to);
    }
}

TEST_F(DimStyleDialogs, TheFirstArrowheadCarriesTheSecondOnlyWhileTheyAreAlike)
{
    // A default record has the same arrowhead at both ends, closed filled, which is the state in
    // which the second follows the first.
    CDlgDimStyleSheet sheet(nullptr, Doc(), {}, "x", 0);
    QLineEdit& extension = Control<QLineEdit>(sheet, Page::kDimExtension);
    EXPECT_FALSE(extension.isEnabled()); // closed filled arrowheads do not cross the dimension line
    Choose(sheet, Page::kArrow1, qor::IDimStyle::arrowOblique);
    const qor::CBlock* oblique = sheet.Record().arrowBlock1;
    ASSERT_NE(oblique, nullptr);
    // Only the first list was changed, yet the second block is the same object and the second list
    // shows it too.
    EXPECT_EQ(sheet.Record().arrowBlock2, oblique);
    EXPECT_EQ(Control<QComboBox>(sheet, Page::kArrow2).currentData().toInt(), qor::IDimStyle::arrowOblique);
    EXPECT_TRUE(extension.isEnabled());
    // Alike again, they change together again; once apart, the first goes alone.
    Choose(sheet, Page::kArrow1, qor::IDimStyle::arrowArchTick);
    EXPECT_EQ(qor::GetDimArrowBlockType(sheet.Record().arrowBlock2), qor::IDimStyle::arrowArchTick);
    Choose(sheet, Page::kArrow2, qor::IDimStyle::arrowClosedFilled);
    // A null block means the closed filled arrowhead, so null is a real choice here and not a
    // missing one.
    EXPECT_EQ(sheet.Record().arrowBlock2, nullptr);
    EXPECT_TRUE(extension.isEnabled()); // the first still crosses the dimension line
    // The arrowheads differ by now, so the second stays closed filled. The dot does not cross the
    // dimension line, nor does the second, and the extension is disabled again.
    Choose(sheet, Page::kArrow1, qor::IDimStyle::arrowDot);
    EXPECT_EQ(sheet.Record().arrowBlock2, nullptr);
    EXPECT_FALSE(extension.isEnabled());
    // The block list cancelled keeps the arrowhead.
    Choose(sheet, Page::kArrow1, Page::kUserArrowEntry);
    // The list had already moved to the user-arrow entry, so both have to be right: the record
    // still holds the dot, and the list is set back to it.
    EXPECT_EQ(qor::GetDimArrowBlockType(sheet.Record().arrowBlock1), qor::IDimStyle::arrowDot);
    EXPECT_EQ(Control<QComboBox>(sheet, Page::kArrow1).currentData().toInt(), qor::IDimStyle::arrowDot);
}

TEST_F(DimStyleDialogs, ColourListsPutAnOwnColourFirstThenByLayerAndByBlock)
{
    qor::TDimStyle record;
    // 42 is not among the standard entries and needs one of its own; 3 already is, so the second
    // list gets no extra entry and merely selects it.
    record.dimLineColor = 42;
    record.extLineColor = 3;
    CDlgDimStyleSheet sheet(nullptr, Doc(), record, "x", 0);
    // Own colour 42 first, then 256 for by layer, 0 for by block and the colours 1 to 7.
    EXPECT_THAT(EntryData(sheet, Page::kDimColor), ElementsAre(42, 256, 0, 1, 2, 3, 4, 5, 6, 7, -1));
    EXPECT_THAT(EntryData(sheet, Page::kExtColor), ElementsAre(256, 0, 1, 2, 3, 4, 5, 6, 7, -1));
    EXPECT_EQ(Control<QComboBox>(sheet, Page::kExtColor).currentData().toInt(), 3);
    Choose(sheet, Page::kExtColor, 256);
    EXPECT_EQ(sheet.Record().extLineColor, 256);
}

// The text page shows the record's own text style, in a list ordered without regard to case.
TEST_F(DimStyleDialogs, TheTextPageShowsTheRecordsOwnTextStyle)
{
    qor::CData& data = *Doc().GetData();
    // Added in an order that is not alphabetical, and with mixed case, so that an unsorted list or
    // one sorted by character code would show up.
    qor::CStyle* testo = qor::AddNewStyle(data, "Testo", {});
    qor::AddNewStyle(data, "TESTO2", {});
    qor::AddNewStyle(data, "alto", {});
    qor::TDimStyle record;
    record.textStyle = testo;
    OnDialog(0, [](krt::GDlg& dialog, int) {
        auto& sheet = static_cast<CDlgDimStyleSheet&>(dialog);
        sheet.Sheet().SetActivePage(1);
        auto& styles = Control<QComboBox>(sheet, CDlgDimStylePageText::kStyle);
        std::vector<std::string> names;
        for (int i = 0; i < styles.count(); ++i)
            names.push_back(styles.itemText(i).toStdString());
        // With case taken into account the capitals would come first and "alto" last.
        EXPECT_THAT(names, ElementsAre("alto", "Standard", "Testo", "TESTO2"));
        // The record's style is selected, not the first entry of the list.
        EXPECT_EQ(styles.currentText().toStdString(), "Testo");
        return krt::id::Cancel;
    });
    EXPECT_FALSE(ShowDimStyleSheet(Doc(), "x", record));
}

TEST_F(DimStyleDialogs, PrecisionListsFollowTheFormat)
{
    // A list is indexed by the precision itself, which the lines below show too: entry 2 has two
    // decimals, entry 8 eight. Degrees, minutes and seconds have fewer distinct forms, so "0d00'"
    // and "0d00'00''" each appear twice to keep nine entries.
    EXPECT_EQ(Units::AngularPrecisions(1), QStringList({"0d", "0d00'", "0d00'", "0d00'00''", "0d00'00''", "0d00'00.0''",
                                                        "0d00'00.00''", "0d00'00.000''", "0d00'00.0000''"}));
    EXPECT_EQ(Units::AngularPrecisions(2)[1], "0.0g");
    EXPECT_EQ(Units::AngularPrecisions(3)[0], "0r");
    EXPECT_EQ(Units::LinearPrecisions(0)[2], "0.00E+00");
    EXPECT_EQ(Units::LinearPrecisions(1)[8], "0.00000000");
}

TEST_F(DimStyleDialogs, ATextThatIsNoNumberIsRefusedAndKeepsTheSheetOpen)
{
    qor::TDimStyle record;
    OnDialog(0, [this](krt::GDlg& dialog, int round) {
        auto& sheet = static_cast<CDlgDimStyleSheet&>(dialog);
        if (round == 0) {
            // The focus matters: OK stores the edit that has it, and that is the path being
            // tested.
            auto& size = Control<QLineEdit>(sheet, Page::kArrowSize);
            size.setFocus();
            size.setText("due");
            // setText() clears the modified flag, so it is set afterwards to make the text count
            // as typed.
            size.setModified(true);
            return krt::id::Ok; // stores the focused edit first
        }
        // Reached only if the sheet stayed open after OK. The message came once, and the record
        // still has its default size of 2.5, neither zero nor a half-read number.
        EXPECT_THAT(messages, ElementsAre("Valore inserito non valido!"));
        EXPECT_EQ(sheet.Record().arrowSize, 2.5);
        EnterText(sheet, Page::kArrowSize, "3");
        return krt::id::Ok;
    });
    EXPECT_TRUE(ShowDimStyleSheet(Doc(), "x", record));
    // The caller's record gets the corrected value, and the result is true although the first OK
    // was refused.
    EXPECT_EQ(record.arrowSize, 3.0);
}

// A page whose number does not read is not left for another page, so that OK cannot drop the typed text.
TEST_F(DimStyleDialogs, APageWithATextThatIsNoNumberIsNotLeft)
{
    qor::TDimStyle record;
    OnDialog(0, [this](krt::GDlg& dialog, int) {
        auto& sheet = static_cast<CDlgDimStyleSheet&>(dialog);
        auto& size = Control<QLineEdit>(sheet, Page::kArrowSize);
        size.setFocus();
        size.setText("due");
        size.setModified(true);
        // Changing page stores the page being left, so the unreadable size blocks the move: the
        // call reports false, the first page stays active and the user gets the message.
        EXPECT_FALSE(sheet.Sheet().SetActivePage(1));
        EXPECT_EQ(sheet.Sheet().ActiveIndex(), 0);
        EXPECT_THAT(messages, ElementsAre("Valore inserito non valido!"));
        size.setText("3");
        // With a number in the field the same move succeeds. OK is then given from page 1, and the
        // 3 typed on page 0 still has to arrive in the record.
        EXPECT_TRUE(sheet.Sheet().SetActivePage(1));
        return krt::id::Ok;
    });
    EXPECT_TRUE(ShowDimStyleSheet(Doc(), "x", record));
    EXPECT_EQ(record.arrowSize, 3.0);
}

TEST_F(DimStyleDialogs, TheManagerOpensOnTheCurrentStyleWhichAloneMayBeOverridden)
{
    AddStyle("Bordi");
    Mgr manager(Doc(), &View());
    // Fills the window without running it, so the tree and labels can be checked between
    // selections.
    manager.setupWindow();
    EXPECT_EQ(Label(manager, Mgr::kCurrentLabel), "Standard");
    EXPECT_EQ(Label(manager, Mgr::kPreviewLabel), "Standard");
    auto& overrideButton = Control<QPushButton>(manager, Mgr::kOverride);
    EXPECT_TRUE(overrideButton.isEnabled());
    // Selecting an entry moves only the preview label; the current style stays Standard. Overrides
    // belong to the current style, so the button is disabled for any other.
    manager.Tree().setCurrentItem(EntryNamed(manager, "Bordi"));
    EXPECT_FALSE(overrideButton.isEnabled());
    EXPECT_EQ(Label(manager, Mgr::kPreviewLabel), "Bordi");
    EXPECT_EQ(Label(manager, Mgr::kCurrentLabel), "Standard");
}

TEST_F(DimStyleDialogs, AnotherCurrentStyleAsksBeforeDroppingTheLocalChanges)
{
    AddStyle("Bordi");
    qor::TDimStyle local = standard->GetData();
    local.textHeight = 5;
    // Makes Standard current with a text height of 5 laid over its data; the style itself is
    // unchanged. The manager shows this as a child entry below Standard.
    SetCurDimStyle(Doc(), standard, local);
    OnDialog(Mgr::kTemplate, [this](krt::GDlg& dialog, int) {
        auto& manager = static_cast<Mgr&>(dialog);
        QTreeWidgetItem* changes = EntryNamed(manager, "<Modifiche locali>");
        EXPECT_NE(changes, nullptr);
        EXPECT_EQ(changes->parent(), EntryNamed(manager, "Standard"));
        manager.Tree().setCurrentItem(changes);
        manager.MakeCurrent(); // the local changes are no style
        EXPECT_TRUE(messages.empty());
        manager.Tree().setCurrentItem(EntryNamed(manager, "Bordi"));
        // No leaves both the current style and its local changes. Bordi stays selected, so the
        // second attempt, answered with Yes, needs no new selection.
        messageAnswer = krt::id::No;
        manager.MakeCurrent();
        EXPECT_EQ(manager.Controller().GetCurrentItem()->GetName(), "Standard");
        EXPECT_NE(EntryNamed(manager, "<Modifiche locali>"), nullptr);
        messageAnswer = krt::id::Yes;
        manager.MakeCurrent();
        // The question is asked on both attempts, and not for the entry of the local changes,
        // which had been ignored silently.
        EXPECT_THAT(messages, ElementsAre(qor::LoadStr(qor::Str::DstyStyleDropLocalChanges).str(),
                                          qor::LoadStr(qor::Str::DstyStyleDropLocalChanges).str()));
        EXPECT_EQ(EntryNamed(manager, "<Modifiche locali>"), nullptr);
        EXPECT_EQ(Label(manager, Mgr::kCurrentLabel), "Bordi");
        return krt::id::Ok;
    });
    EXPECT_TRUE(ShowDimStyleMgrDlg(View()));
    EXPECT_EQ(GetCurDimStyle(Doc()).GetBaseDimStyle()->GetName(), "Bordi");
    EXPECT_FALSE(GetCurDimStyle(Doc()).HasDataRedefined());
    // One undo restores the pair: Standard as the base and the height of 5 laid over it.
    Undo();
    EXPECT_EQ(GetCurDimStyle(Doc()).GetBaseDimStyle(), standard);
    EXPECT_EQ(GetCurDimStyle(Doc()).GetData().textHeight, 5.0);
}

TEST_F(DimStyleDialogs, ANewStyleNeedsAFreeNameAndItsSheetTheCaptionWithoutABlank)
{
    std::vector<std::string> captions;
    OnDialog(CDlgDimStyMgrNewName::kTemplate, [this](krt::GDlg& ask, int round) {
        auto& name = Control<QLineEdit>(ask, CDlgDimStyMgrNewName::kName);
        if (round == 0) {
            // The dialog proposes a free name on its first showing.
            EXPECT_EQ(name.text(), "Stile1");
        }
        // Three tries in one dialog: the empty name is refused, "STANDARD" is refused because it
        // differs from Standard only in case, and "Tratteggi" is accepted.
        name.setText(round == 0 ? "" : round == 1 ? "STANDARD" : "Tratteggi");
        return krt::id::Ok;
    });
    OnDialog(0, [&captions](krt::GDlg& sheet, int) {
        captions.push_back(sheet.windowTitle().toStdString());
        return krt::id::Ok;
    });
    OnDialog(Mgr::kTemplate, [](krt::GDlg& manager, int) {
        // The new style is selected once made, so Modify opens the sheet for it and not for
        // Standard. The sheet's handler runs twice and collects both captions.
        ClickButton(manager, Mgr::kNew);
        ClickButton(manager, Mgr::kModify);
        return krt::id::Ok;
    });
    EXPECT_TRUE(ShowDimStyleMgrDlg(View()));
    EXPECT_THAT(messages, ElementsAre(qor::LoadStr(qor::Str::DstyStyleNameEmpty).str(),
                                      qor::LoadStr(qor::Str::DstyStyleNameExists).str()));
    // The captions differ in the blank after the colon: the one for a new style has none.
    EXPECT_THAT(captions, ElementsAre("Nuovo stile di quota:Tratteggi", "Modifica stile di quota: Tratteggi"));
    EXPECT_NE(qor::GetMainDimStyleTable(*Doc().GetData())->Find("Tratteggi"), nullptr);
    // Creating and modifying in one manager session is a single step, so one undo removes the
    // style altogether.
    Undo();
    EXPECT_EQ(qor::GetMainDimStyleTable(*Doc().GetData())->Find("Tratteggi"), nullptr);
}

// The local changes come as a child of the current style from "Sostituisci...", go when they are edited back to
// the style's own values, and go when their entry is deleted, so that OK leaves the plain style current.
TEST_F(DimStyleDialogs, LocalChangesComeFromOverrideAndGoWhenEqualOrDeleted)
{
    int sheets = 0;
    OnDialog(0, [&sheets](krt::GDlg& dialog, int) {
        auto& sheet = static_cast<CDlgDimStyleSheet&>(dialog);
        // The counter goes up with every sheet: " m" at 0, the empty text at 1, " m" again at 2.
        sheet.Sheet().SetActivePage(3);
        // The first and third runs add a suffix, the second takes it away again.
        EnterText(*sheet.Sheet().ActivePage(), Units::kSuffix, sheets++ == 1 ? "" : " m");
        return krt::id::Ok;
    });
    OnDialog(Mgr::kTemplate, [this](krt::GDlg& dialog, int) {
        auto& manager = static_cast<Mgr&>(dialog);
        ClickButton(manager, Mgr::kOverride);
        QTreeWidgetItem* changes = EntryNamed(manager, "<Modifiche locali>");
        EXPECT_NE(changes, nullptr);
        // The new entry is selected at once, so the next click on the button edits these local
        // changes and does not start others.
        EXPECT_EQ(manager.Tree().currentItem(), changes);
        ClickButton(manager, Mgr::kOverride);
        // Without the suffix the record equals the style again, so nothing is left to override:
        // the entry goes from the tree and the item from the controller.
        EXPECT_EQ(EntryNamed(manager, "<Modifiche locali>"), nullptr);
        EXPECT_EQ(manager.Controller().GetOverrideItem(), nullptr);
        manager.Tree().setCurrentItem(EntryNamed(manager, "Standard"));
        ClickButton(manager, Mgr::kOverride);
        manager.Tree().setCurrentItem(EntryNamed(manager, "<Modifiche locali>"));
        manager.MakeCurrent(); // a double click on the local changes does nothing
        EXPECT_TRUE(messages.empty());
        // Deleting local changes asks nothing, unlike making another style current while they
        // exist.
        ClickButton(manager, Mgr::kDelete);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(EntryNamed(manager, "<Modifiche locali>"), nullptr);
        return krt::id::Ok;
    });
    const std::size_t steps = Transactions().GetNoUndo();
    EXPECT_TRUE(ShowDimStyleMgrDlg(View()));
    EXPECT_EQ(sheets, 3);
    EXPECT_EQ(GetCurDimStyle(Doc()).GetBaseDimStyle(), standard);
    EXPECT_FALSE(GetCurDimStyle(Doc()).HasDataRedefined());
    // OK was pressed and three sheets were accepted, but the end state equals the start, so no
    // empty undo step is added.
    EXPECT_EQ(Transactions().GetNoUndo(), steps); // nothing changed
}

TEST_F(DimStyleDialogs, DeletingAndRenamingAreRefusedWithTheirReasons)
{
    qor::CDimStyle* used = AddStyle("Usato");
    // A dimension in the drawing is what makes the style count as used.
    Dimension(used);
    AddStyle("Libero");
    Mgr manager(Doc(), &View());
    manager.setupWindow();
    // The manager opens with the current style selected, so this first call meets the
    // current-style refusal without a selection of its own.
    manager.OnDelete(); // the current style
    manager.Tree().setCurrentItem(EntryNamed(manager, "Usato"));
    manager.OnDelete();
    QTreeWidgetItem* free = EntryNamed(manager, "Libero");
    // "usato" collides with Usato regardless of case, and a name of blanks counts as empty. Each
    // gets its own message.
    manager.OnEndLabelEdit(*free, "usato");
    manager.OnEndLabelEdit(*free, "  ");
    EXPECT_THAT(messages, ElementsAre(qor::LoadStr(qor::Str::DstyStyleNotDeletedCurrent).str(),
                                      qor::LoadStr(qor::Str::DstyStyleNotDeletedUsed).str(),
                                      qor::LoadStr(qor::Str::DstyStyleNameUsed).str(),
                                      qor::LoadStr(qor::Str::DstyStyleNameEmpty).str()));
    // A change of case in the style's own name is no collision and adds no message.
    manager.OnEndLabelEdit(*free, "LIBERO");
    EXPECT_EQ(free->text(0), "LIBERO");
    manager.Tree().setCurrentItem(free);
    manager.OnDelete();
    EXPECT_EQ(EntryNamed(manager, "LIBERO"), nullptr);
    // Deletion happens in the manager's own items; the document's table is not touched while the
    // window is merely open.
    EXPECT_NE(qor::GetMainDimStyleTable(*Doc().GetData())->Find("Libero"), nullptr); // until OK
}

TEST_F(DimStyleDialogs, ReturnInANameBeingEditedEndsTheEditAndNotTheManager)
{
    AddStyle("Bordi");
    OnDialog(Mgr::kTemplate, [](krt::GDlg& dialog, int) {
        auto& manager = static_cast<Mgr&>(dialog);
        QTreeWidgetItem* entry = EntryNamed(manager, "Bordi");
        manager.Tree().setCurrentItem(entry);
        manager.Tree().editItem(entry);
        auto* editor = manager.Tree().findChild<GEatReturnEdit*>();
        EXPECT_NE(editor, nullptr);
        // The check above only records a failure, and a fatal assertion cannot be used in a lambda
        // that returns a value, so the null case leaves by hand before the editor is used.
        if (!editor)
            return krt::id::Cancel;
        editor->setFocus();
        editor->setText("Contorni");
        // Sends a real key press to the editor, since the test is about who takes the Return: if
        // it went on to the dialog, it would press the default button and close the manager.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(editor, &press);
        QApplication::processEvents(); // the item view commits the edit from its queue
        // An end code of 0 means that the manager is still running after the Return.
        EXPECT_FALSE(manager.EndCode() != 0);
        EXPECT_EQ(entry->text(0), "Contorni");
        return krt::id::Ok;
    });
    EXPECT_TRUE(ShowDimStyleMgrDlg(View()));
    // The name typed in the tree reaches the document's table through the manager's OK.
    EXPECT_NE(qor::GetMainDimStyleTable(*Doc().GetData())->Find("Contorni"), nullptr);
}

} // namespace
} // namespace styles::test
