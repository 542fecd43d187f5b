// The options sheet as the user runs it: pages worked by control id, OK, then undo and redo.
#include "SeamFixture.h"

#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/options/COptPropertySheet.h"
#include "platform/image/CQUORImage.h"
#include "platform/model/data/CDrawing.h"
#include "platform/window/GFocus.h"
#include "prompt/dyninput/CDynWindowSet.h"

#include <gmock/gmock.h>

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>

namespace options::test {
namespace {

using testing::ElementsAre;

// Opens the options sheet on a chosen page, lets a handler act as the user, and checks what OK or
// Cancel left behind. Run registers the handler under kSheet before RunOptions blocks in the modal
// sheet, so starting values are set first and results are read after it returns. Results live in
// two places, the process-wide CSystemVars and the document, and one undo step has to cover both.
// Checks inside a handler see the controls while the sheet is open; those after Run see what was
// stored. A few tests call static helpers of the pages without working a control.
constexpr std::uint32_t kSheet = 0;

// Joins each entry as "alias=command" in list order, so one ElementsAre checks order, spelling and
// case together.
std::vector<std::string> AliasTexts(const std::vector<TAliasItem>& aliases)
{
    std::vector<std::string> texts;
    for (const TAliasItem& item : aliases)
        texts.push_back(item.alias.str() + "=" + item.command.str());
    return texts;
}

// Gathers the three output strings into one array, so the axis names are compared in a single
// expectation.
std::array<std::string, 3> Axes(const CQUOR& document)
{
    krt::String x, y, z;
    GetAxisNames(document, x, y, z);
    return {x.str(), y.str(), z.str()};
}

class Options : public SeamTest
{
protected:
    // Runs the options command on a page with the handler working the sheet.
    bool Run(int page, std::function<int(COptPropertySheet&)> work)
    {
        // The cast holds because the handler is registered for the sheet's id only; the colour
        // dialog opened from a page has its own template and needs its own handler.
        OnDialog(kSheet, [work](krt::GDlg& dialog, int) { return work(static_cast<COptPropertySheet&>(dialog)); });
        return RunOptions(*quor, nullptr, page);
    }
    // Activates the page before handing it out, and some tests call it for that effect alone. T
    // has to be the class of the page at that index, because the result of the cast is
    // dereferenced directly.
    template <class T>
    static T& Page(COptPropertySheet& sheet, int index)
    {
        sheet.Sheet().SetActivePage(index);
        return *dynamic_cast<T*>(sheet.Sheet().Page(index));
    }
};

TEST_F(Options, OkWithoutChangesRecordsNothingAndCancelReportsFalse)
{
    EXPECT_TRUE(Run(3, [](COptPropertySheet& sheet) {
        EXPECT_EQ(sheet.Sheet().ActiveIndex(), 3);
        EXPECT_EQ(sheet.Sheet().ActivePage()->Title(), "Cursore");
        return krt::id::Ok;
    }));
    // OK returns true even when nothing was changed, so the undo count is what tells that no empty
    // step was recorded.
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
    EXPECT_FALSE(Run(0, [](COptPropertySheet& sheet) {
        // The click makes a real change on the page, which Cancel has to drop without recording a
        // step.
        Click(sheet, 4863);
        return krt::id::Cancel;
    }));
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

TEST_F(Options, OneRunIsOneUndoStepOverSettingsAndDocument)
{
    CSystemVars& vars = CSystemVars::GetInstance();
    const bool wheel = vars.GetEnableMouseWheel();
    const krt::GColor background = GetClrGrphWndBkGrnd(*quor);
    ASSERT_TRUE(Run(0, [](COptPropertySheet& sheet) {
        Click(sheet, 4863); // the wheel
        auto& colours = Page<CDlgOptColors>(sheet, 4);
        colours.Scroll(0, 7); // background red to its right end
        return krt::id::Ok;
    }));
    // The wheel belongs to the process and the background to the document, yet both changes must
    // land in one step.
    ASSERT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_EQ(vars.GetEnableMouseWheel(), !wheel);
    EXPECT_EQ(GetClrGrphWndBkGrnd(*quor).Red(), 255);

    transactions.Undo();
    EXPECT_EQ(vars.GetEnableMouseWheel(), wheel);
    EXPECT_EQ(GetClrGrphWndBkGrnd(*quor), background);
    transactions.Redo();
    EXPECT_EQ(vars.GetEnableMouseWheel(), !wheel);
    // A second undo and redo shows that the step still holds both states after it has been played
    // once in each direction.
    transactions.Undo();
    transactions.Redo();
    EXPECT_EQ(GetClrGrphWndBkGrnd(*quor).Red(), 255);
}

TEST_F(Options, AliasesReplacedOnACaseChangeAndRestoredByUndo)
{
    quor->SetAliasList({{"L", "_line"}, {"C", "_circle"}});
    ASSERT_TRUE(Run(6, [](COptPropertySheet& sheet) {
        auto& page = Page<CDlgOptAlias>(sheet, 6);
        // Row 1, column 0 is the alias of the second entry. Only its case changes, which must
        // still count as a change of the list.
        page.Grid().item(1, 0)->setText("c");
        return krt::id::Ok;
    }));
    EXPECT_THAT(AliasTexts(quor->GetAliasList()), ElementsAre("L=_line", "c=_circle"));
    transactions.Undo();
    EXPECT_THAT(AliasTexts(quor->GetAliasList()), ElementsAre("L=_line", "C=_circle"));
}

TEST_F(Options, AxisNamesThatFitNoSchemeSurviveOtherChangesUntilASchemeIsChosen)
{
    SetAxisNames(*quor, "Est", "Nord", "Quota");
    ASSERT_TRUE(Run(0, [](COptPropertySheet& sheet) {
        // An unrelated change makes OK store something; without it the names would survive merely
        // because nothing was written.
        Click(sheet, 4863);
        return krt::id::Ok;
    }));
    EXPECT_EQ(Axes(*quor), (std::array<std::string, 3>{"Est", "Nord", "Quota"}));

    ASSERT_TRUE(Run(5, [](COptPropertySheet& sheet) {
        Click(sheet, CDlgOptUnits::kENZ);
        return krt::id::Ok;
    }));
    EXPECT_EQ(Axes(*quor), (std::array<std::string, 3>{"E", "N", "Z"}));
    // This takes back only the second run. The wheel change of the first run is a step of its own
    // and stays.
    transactions.Undo();
    EXPECT_EQ(Axes(*quor), (std::array<std::string, 3>{"Est", "Nord", "Quota"}));
}

// Names that spell a scheme in lower case read as that scheme and take its spelling with any other change.
TEST_F(Options, AxisNamesOfASchemeInAnotherCaseTakeTheSchemesSpelling)
{
    SetAxisNames(*quor, "e", "n", "z");
    ASSERT_TRUE(Run(0, [](COptPropertySheet& sheet) {
        Click(sheet, 4863);
        // Called only to bring the units page up, so that the radio button can be looked up in the
        // sheet.
        Page<CDlgOptUnits>(sheet, 5);
        EXPECT_TRUE(Find<QRadioButton>(sheet, CDlgOptUnits::kENZ)->isChecked());
        return krt::id::Ok;
    }));
    EXPECT_EQ(Axes(*quor), (std::array<std::string, 3>{"E", "N", "Z"}));
    transactions.Undo();
    EXPECT_EQ(Axes(*quor), (std::array<std::string, 3>{"e", "n", "z"}));
}

TEST_F(Options, ImageLevelsFollowTheSettingThroughUndoAndRedo)
{
    QImage picture(64, 64, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    const krt::Ref<pix::CDibImage> dib = pix::CDibImage::Create(picture);
    const krt::Ref<CQUORImage> image = CQUORImage::Create(dib.get(), true, "scan.tif");
    quor->GetData()->GetDrawingManager().GetDrawingAtPos(0)->AddImage(image.get());
    // The setting starts on, so the single click below switches it off.
    CSystemVars::GetInstance().SetEnableImageMulti(true);

    ASSERT_TRUE(Run(8, [](COptPropertySheet& sheet) {
        Click(sheet, CDlgOptPerformance::kImageMulti);
        return krt::id::Ok;
    }));
    // Changing the setting must reach images already in the drawing, not only those added later;
    // undo and redo have to carry the image along with the setting.
    EXPECT_FALSE(image->IsMultiResolution());
    transactions.Undo();
    EXPECT_TRUE(CSystemVars::GetInstance().GetEnableImageMulti());
    EXPECT_TRUE(image->IsMultiResolution());
    transactions.Redo();
    EXPECT_FALSE(image->IsMultiResolution());
}

// The grip preview shows unselected grips: only their colour and the size repaint it, and "Altri..." cancelled
// in the colour dialog keeps the colour without a repaint.
TEST_F(Options, GripPreviewFollowsTheUnselectedColourOnly)
{
    // Registered before the sheet runs, because choosing the "other" entry opens the colour dialog
    // while the sheet's handler is still working.
    OnDialog(CQUORColorDialog::kTemplate, [](krt::GDlg&, int) { return krt::id::Cancel; });
    // None of these starting values equals one chosen below, so each choice is a real change and a
    // missing repaint cannot be put down to an equal value.
    CSystemVars::GetInstance().SetGrips(true, 5, 1, 4);
    ASSERT_TRUE(Run(2, [](COptPropertySheet& sheet) {
        auto& page = Page<CDlgOptGrips>(sheet, 2);
        const auto choose = [&sheet](std::uint32_t id, std::int64_t code) {
            auto* combo = Find<CQUORColorCombo>(sheet, id);
            const int index = combo->FindItemData(code);
            EXPECT_GE(index, 0) << code;
            combo->setCurrentIndex(index);
            // In Qt, setCurrentIndex does not emit activated, which is kept for choices by the
            // user, so the lambda emits it itself.
            emit combo->activated(index);
        };
        choose(CDlgOptGrips::kSelected, 3);
        EXPECT_EQ(page.PreviewUpdates(), 0);
        choose(CDlgOptGrips::kUnselected, itemdata::ColorOther);
        EXPECT_EQ(page.PreviewUpdates(), 0);
        EXPECT_EQ(Find<CQUORColorCombo>(sheet, CDlgOptGrips::kUnselected)->CurrentData(), 5);
        // The counter runs on through the test: the two choices before this one left it at 0, this
        // one makes it 1 and the slider 2.
        choose(CDlgOptGrips::kUnselected, 2);
        EXPECT_EQ(page.PreviewUpdates(), 1);
        Find<QSlider>(sheet, CDlgOptGrips::kSlider)->setValue(7);
        EXPECT_EQ(page.PreviewUpdates(), 2);
        return krt::id::Ok;
    }));
    const CSystemVars& vars = CSystemVars::GetInstance();
    EXPECT_EQ(vars.GetUnSelGripsColorIndex(), 2u);
    EXPECT_EQ(vars.GetSelGripsColorIndex(), 3u);
    EXPECT_EQ(vars.GetGripsDim(), 7u);
}

TEST_F(Options, CursorPageRefusesSizesThatDoNotFitTheShape)
{
    // One attempt to leave the cursor page: the shape by its number counted from 1, the texts
    // typed into the fields, and the message expected.
    struct Case
    {
        int format;
        const char *size, *aperture, *penWeight;
        const char* refusal; // null: accepted
    };
    // For shape 2 a size of 30 still passes and 31 is refused. A size equal to the aperture (10
    // and 10) or to the pen weight (10 and 10) is refused as well, so it must be larger than both.
    // Shape 1 has neither limit: 90 passes with 200 for the other two.
    const Case cases[] = {
        {2, "30", "10", "1", nullptr},
        {2, "31", "10", "1", "La dimensione del cursore deve essere inferiore a 30"},
        {2, "10", "10", "1", "La dimensione del cursore deve essere superiore alla sua apertura e al suo spessore"},
        {3, "10", "2", "10", "La dimensione del cursore deve essere superiore alla sua apertura e al suo spessore"},
        {1, "90", "200", "200", nullptr},
    };
    for (const Case& c : cases) {
        messages.clear();
        // Set from inside the handler, because Run only reports how the sheet ended and not
        // whether the page let itself be left.
        bool left = false;
        Run(3, [&](COptPropertySheet& sheet) {
            auto* list = Find<QListWidget>(sheet, CDlgOptMouseCursor::kList);
            // List rows count from 0 and formats from 1, so format 2 is row 1.
            list->setCurrentRow(c.format - 1);
            EXPECT_EQ(Find<QLineEdit>(sheet, CDlgOptMouseCursor::kAperture)->isEnabled(), c.format != 1);
            EXPECT_EQ(Find<QCheckBox>(sheet, CDlgOptMouseCursor::kAllScreen)->isEnabled(), c.format == 1);
            Find<QLineEdit>(sheet, CDlgOptMouseCursor::kSize)->setText(c.size);
            Find<QLineEdit>(sheet, CDlgOptMouseCursor::kAperture)->setText(c.aperture);
            Find<QLineEdit>(sheet, CDlgOptMouseCursor::kPenWeight)->setText(c.penWeight);
            // Switching pages triggers the check of the fields; a refusal makes this return false.
            left = sheet.Sheet().SetActivePage(0);
            // Cancel drops the typed values, so the next case starts from the same stored cursor.
            return krt::id::Cancel;
        });
        EXPECT_EQ(left, c.refusal == nullptr) << c.size;
        if (c.refusal)
            EXPECT_THAT(messages, ElementsAre(c.refusal));
        else
            EXPECT_TRUE(messages.empty());
    }
}

TEST_F(Options, CursorSizesAreStoredOnLeavingWithTheDiscLimit)
{
    ASSERT_TRUE(Run(3, [](COptPropertySheet& sheet) {
        // Row 4 is format 5, the value read back below.
        Find<QListWidget>(sheet, CDlgOptMouseCursor::kList)->setCurrentRow(4);
        Find<QLineEdit>(sheet, CDlgOptMouseCursor::kSize)->setText("25");
        Find<QLineEdit>(sheet, CDlgOptMouseCursor::kAperture)->setText("7");
        Find<QLineEdit>(sheet, CDlgOptMouseCursor::kPenWeight)->setText("3");
        Find<QLineEdit>(sheet, CDlgOptMouseCursor::kSearch)->setText("6");
        // The cursor page is still the active one here, so OK itself has to take over its fields,
        // with no change of page before it.
        return krt::id::Ok;
    }));
    const CMouseCursorInfo& cursor = CSystemVars::GetInstance().GetMouseCursorInfo();
    EXPECT_EQ(cursor.GetFormat(), 5u);
    EXPECT_EQ(cursor.GetSize(), 25u);
    EXPECT_EQ(cursor.GetAperture(), 7u);
    EXPECT_EQ(cursor.GetPenWeight(), 3u);
    EXPECT_EQ(cursor.GetSearchSize(), 6u);
}

// A new alias is typed into the input row, which opens the next one; Delete drops rows chosen by their headers.
TEST_F(Options, AliasGridTakesNewRowsInItsInputRowAndDropsDeletedOnes)
{
    quor->SetAliasList({{"L", "_line"}, {"C", "_circle"}});
    ASSERT_TRUE(Run(6, [](COptPropertySheet& sheet) {
        CAliasGrid& grid = Page<CDlgOptAlias>(sheet, 6).Grid();
        EXPECT_EQ(grid.rowCount(), 3); // two aliases and the input row
        // Writing through the model stands for typing. Row 2 is the input row, and filling it
        // turns it into an alias and opens row 3 as the new input row.
        grid.model()->setData(grid.model()->index(2, 0), "A");
        EXPECT_EQ(grid.rowCount(), 4);
        grid.model()->setData(grid.model()->index(2, 1), "_arc");
        // Both rows are added to the selection, but only row 0 may go: four rows become three,
        // namely C, A and the input row.
        for (const int row : {0, 3}) // the input row is never deleted
            grid.selectionModel()->select(grid.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        krt::GFocus::Set(&grid);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the row count can be read straight
        // away.
        QApplication::sendEvent(&grid, &del);
        EXPECT_EQ(grid.rowCount(), 3);
        return krt::id::Ok;
    }));
    EXPECT_THAT(AliasTexts(quor->GetAliasList()), ElementsAre("C=_circle", "A=_arc"));
}

TEST_F(Options, ReturnInAnAliasBeingEditedEndsTheEditAndNotTheSheet)
{
    quor->SetAliasList({{"L", "_line"}});
    ASSERT_TRUE(Run(6, [](COptPropertySheet& sheet) {
        CAliasGrid& grid = Page<CDlgOptAlias>(sheet, 6).Grid();
        grid.setCurrentCell(0, 0);
        grid.editItem(grid.item(0, 0));
        // While a cell is being edited, indexWidget gives its editor.
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
        EXPECT_NE(editor, nullptr);
        // The expectation above does not stop the handler, and a fatal assertion cannot be used in
        // a lambda that returns a value. Cancel ends the sheet and makes the outer ASSERT_TRUE
        // fail.
        if (!editor)
            return krt::id::Cancel;
        krt::GFocus::Set(editor);
        editor->setText("li");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(editor, &press);
        QApplication::processEvents(); // the view commits the edit from its queue
        // An end code of 0 means that the sheet is still open: Return was used up by the editor
        // and did not press OK.
        EXPECT_EQ(sheet.EndCode(), 0);
        EXPECT_EQ(grid.item(0, 0)->text(), "li");
        return krt::id::Ok;
    }));
    EXPECT_THAT(AliasTexts(quor->GetAliasList()), ElementsAre("li=_line"));
}

TEST_F(Options, AliasPageCountsBadRowsAndSortsWithoutRegardToCase)
{
    // The order is chosen so that sorting has to move every row: zoom goes from 0 to 2, Arc from 1
    // to 0 and b from 2 to 1.
    quor->SetAliasList({{"zoom", "_zoom"}, {"Arc", "_arc"}, {"b", "_break"}});
    Run(6, [this](COptPropertySheet& sheet) {
        auto& page = Page<CDlgOptAlias>(sheet, 6);
        page.Sort();
        EXPECT_EQ(page.Grid().item(0, 0)->text(), "Arc");
        EXPECT_EQ(page.Grid().item(1, 0)->text(), "b");
        EXPECT_EQ(page.Grid().item(2, 0)->text(), "zoom");
        // A trailing blank makes an alias invalid just as an empty command does. The two faults
        // sit in different rows, hence the 2 in the message.
        page.Grid().item(0, 0)->setText("Arc ");
        page.Grid().item(1, 1)->setText("");
        EXPECT_FALSE(sheet.Sheet().SetActivePage(0));
        EXPECT_THAT(messages,
                    ElementsAre("2 Definizioni di alias non valide: non è possibile inserire stringhe vuote!!!"));
        EXPECT_EQ(sheet.Sheet().ActiveIndex(), 6);
        return krt::id::Cancel;
    });
    // Sorting and the bad edits touched only the grid, so after Cancel the document keeps its list
    // in the original order.
    EXPECT_THAT(AliasTexts(quor->GetAliasList()), ElementsAre("zoom=_zoom", "Arc=_arc", "b=_break"));
}

TEST_F(Options, ColourPageEditsOneColourAtATime)
{
    ASSERT_TRUE(Run(4, [](COptPropertySheet& sheet) {
        auto& page = Page<CDlgOptColors>(sheet, 4);
        Find<QComboBox>(sheet, CDlgOptColors::kElement)->setCurrentIndex(3); // "Griglia"
        // Restoring gives a known start for the steps below, with blue at 255: a page left takes
        // 10, leaving 245, and a line left takes 1, leaving 244.
        Click(sheet, CDlgOptColors::kRestore);
        page.Scroll(2, 2); // blue: page left
        EXPECT_EQ(Find<QLabel>(sheet, 4229)->text(), "245");
        page.Scroll(2, 0);
        page.Scroll(0, 1); // red at 255 stays
        return krt::id::Ok;
    }));
    EXPECT_EQ(GetClrGrid(*quor), krt::GColor(255, 255, 244));
    // The background is another element of the same page and must not pick up the edits made to
    // the grid colour.
    EXPECT_EQ(GetClrGrphWndBkGrnd(*quor), krt::GColor(0, 0, 0));
}

// The bars as the user works them: dragging the thumb, the ends (Home, End) and the steps.
TEST_F(Options, ColourBarsFollowTheThumbAndTheirEnds)
{
    ASSERT_TRUE(Run(4, [](COptPropertySheet& sheet) {
        Page<CDlgOptColors>(sheet, 4);
        auto* red = Find<QScrollBar>(sheet, CDlgOptColors::kRed);
        // Pressing the slider, moving it and releasing it imitates a drag of the thumb, unlike a
        // plain setValue.
        red->setSliderDown(true);
        red->setSliderPosition(100); // a drag
        red->setSliderDown(false);
        EXPECT_EQ(Find<QLabel>(sheet, 4227)->text(), "100");
        red->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ(Find<QLabel>(sheet, 4227)->text(), "99");
        red->triggerAction(QAbstractSlider::SliderToMaximum);
        EXPECT_EQ(Find<QLabel>(sheet, 4227)->text(), "255");
        auto* green = Find<QScrollBar>(sheet, CDlgOptColors::kGreen);
        green->triggerAction(QAbstractSlider::SliderToMaximum);
        green->triggerAction(QAbstractSlider::SliderToMinimum);
        // From the minimum, 0, one page step gives the 10 expected for green at the end.
        green->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return krt::id::Ok;
    }));
    // No element was chosen in the list, so the bars worked on the one the page opens with, the
    // background.
    EXPECT_EQ(GetClrGrphWndBkGrnd(*quor).Red(), 255);
    EXPECT_EQ(GetClrGrphWndBkGrnd(*quor).Green(), 10);
}

TEST_F(Options, PaletteClicksCountInsideTheCellsOnly)
{
    // Eight cells of 20 with seven gaps of 3 give a width of 181; two rows of 10 with one gap of 2
    // give a height of 22.
    const QSize client(8 * 20 + 21, 2 * 10 + 2); // cells 20 by 10, 3 and 2 apart
    EXPECT_EQ(CDlgOptColors::PaletteColourAt(client, {1, 1}), krt::GColor(128, 128, 128));
    // Column 7 starts at 23 * 7 = 161 and row 1 at 10 + 2 = 12, so the point (166, 15) lies in the
    // last cell of the second row.
    EXPECT_EQ(CDlgOptColors::PaletteColourAt(client, {23 * 7 + 5, 12 + 3}), krt::GColor(192, 192, 192));
    EXPECT_FALSE(CDlgOptColors::PaletteColourAt(client, {21, 5}));  // the gap between columns 0 and 1
    EXPECT_FALSE(CDlgOptColors::PaletteColourAt(client, {5, 10}));  // between the rows
    EXPECT_FALSE(CDlgOptColors::PaletteColourAt(client, {5, 100})); // below
}

TEST_F(Options, TransparencySliderShowsThePercentAndStoresTheOpacity)
{
    ASSERT_TRUE(Run(7, [](COptPropertySheet& sheet) {
        auto* slider = Find<QSlider>(sheet, CDlgOptDyn::kTransparency);
        auto* label = Find<QLabel>(sheet, CDlgOptDyn::kTransparencyLabel);
        slider->setValue(100);
        EXPECT_EQ(label->text(), "100%");
        // The label does not repeat the slider's value. 40 shown as 25% fits a scale that starts
        // at 20: (40 - 20) * 100 / 80 = 25.
        slider->setValue(40);
        EXPECT_EQ(label->text(), "25%");
        return krt::id::Ok;
    }));
    // What is stored is the opacity, which runs against the slider: 40 is kept as 80.
    EXPECT_EQ(CSystemVars::GetInstance().GetDynIdxOpacity(), 80);
    // At 50 each channel is the mean of both colours: (200 + 0) / 2, (100 + 0) / 2 and (0 + 100) /
    // 2.
    EXPECT_EQ(CDlgOptDyn::Blend({200, 100, 0}, {0, 0, 100}, 50), krt::GColor(100, 50, 50));
}

// The dynamic-input preview draws its field box around "1.32" in the fields' own font and height.
TEST_F(Options, DynamicInputPreviewIsAsLargeAsTheField)
{
    EXPECT_FALSE(Run(7, [](COptPropertySheet& sheet) {
        auto& page = Page<CDlgOptDyn>(sheet, 7);
        for (const int sizeIndex : {0, 9}) {
            SCOPED_TRACE(sizeIndex);
            Find<QSlider>(sheet, CDlgOptDyn::kSize)->setValue(sizeIndex);
            QImage picture(240, 80, QImage::Format_RGB32);
            {
                // The painter has a scope of its own so that it has finished with the image before
                // the pixels are read.
                QPainter painter(&picture);
                page.PaintPreview(painter, picture.rect());
            }
            // The box is everything not of the background.
            const QRgb background = picture.pixel(0, 0);
            // Starts as a null rectangle, which has no effect in a union, and grows by one pixel
            // at a time to the bounds of all that was drawn. This relies on the corner pixel (0,
            // 0) being background.
            QRect box;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (picture.pixel(x, y) != background)
                        box |= QRect(x, y, 1, 1);
            // Measured with the field's own font instead of a fixed number, so the check holds
            // whatever font the machine provides.
            const int textWidth = QFontMetrics(CDynWindowSet::FieldFont(sizeIndex)).horizontalAdvance("1.32");
            EXPECT_EQ(box.width(), textWidth + 8);
            EXPECT_EQ(box.height(), CDynWindowSet::kHeights[sizeIndex] - 1);
        }
        return krt::id::Cancel;
    }));
}

TEST_F(Options, OpenGLRefusedAfterAFailedTestLeavesFastTextDisabled)
{
    CSystemVars& vars = CSystemVars::GetInstance();
    vars.SetUseOpenGL(false);
    vars.SetOpenGLSuccess(false);
    // The answer is set before the sheet runs, because the click on OpenGL asks at once, inside
    // the handler.
    messageAnswer = krt::id::No;
    ASSERT_TRUE(Run(8, [](COptPropertySheet& sheet) {
        Click(sheet, CDlgOptPerformance::kOpenGL);
        // Answering No has to take the tick back, and the fast-text box, which depends on OpenGL,
        // stays disabled.
        EXPECT_FALSE(Find<QCheckBox>(sheet, CDlgOptPerformance::kOpenGL)->isChecked());
        EXPECT_FALSE(Find<QCheckBox>(sheet, CDlgOptPerformance::kFastText)->isEnabled());
        return krt::id::Ok;
    }));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(vars.UseOpenGL());
    // The refused switch leaves the settings as they were, so OK has nothing to record.
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

TEST_F(Options, SwitchingOpenGLOffMarksTheFirstUse)
{
    CSystemVars& vars = CSystemVars::GetInstance();
    vars.SetUseOpenGL(true);
    // Cleared beforehand, so that the flag found set at the end can only come from switching
    // OpenGL off.
    vars.SetFirstUseOpenGL(false);
    ASSERT_TRUE(Run(8, [](COptPropertySheet& sheet) {
        Click(sheet, CDlgOptPerformance::kOpenGL);
        return krt::id::Ok;
    }));
    EXPECT_FALSE(vars.UseOpenGL());
    EXPECT_TRUE(vars.IsFirstUseOpenGL());
}

} // namespace
} // namespace options::test
