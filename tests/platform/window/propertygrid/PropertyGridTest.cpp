/*
 * Drives a property grid through real key events and its open editor, then checks what it shows
 * and what it tells its owner. The fixture fills the grid with one section and six properties, and
 * an owner object records validations, changes, button clicks and focus moves. Input goes to the
 * open editor if there is one, otherwise to the view. Tests pump the event queue after input that
 * closes or moves an editor, before they look at the result. Owner callbacks can refuse a value or
 * refill the grid while a change is still running.
 */
#include "WindowTestSupport.h"

#include "platform/window/MessageBox.h"
#include "platform/window/ModalSeam.h"
#include "platform/window/propertygrid/CPropertyCtrl.h"
#include "platform/window/propertygrid/CPropertyTypeClass.h"
#include "platform/window/propertygrid/IPropertyCtrlEvent.h"

#include <gmock/gmock.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace krt::test {
namespace {

using testing::ElementsAre;

// Colours by index, as a list type with three entries.
class ColourType : public CPropertyTypeClass
{
public:
    int GetType() const override { return ptInt32; }
    int GetCtrlType() const override { return ctCombo; }
    String ToString(const CPolyValue& value) const override
    {
        // The stored value is a key, not a list position: 2 shows "Giallo", and a value without an
        // entry, such as 3, shows "?".
        static const std::map<int, const char*> kNames{{1, "Rosso"}, {2, "Giallo"}, {7, "Bianco"}};
        const auto found = kNames.find(value.GetInt32Value());
        return found == kNames.end() ? String("?") : String(found->second);
    }
    void EnumValues(std::vector<std::int64_t>& values, bool& pointers) const override
    {
        // The order here is the order of the list entries, so position 2 holds the value 7. The
        // tests below rely on that difference between position and value.
        values = {1, 2, 7};
        pointers = false;
    }
};

// A list type whose cells and entries it draws itself; it notes the item data it was asked to draw.
class SwatchType : public ColourType
{
public:
    int GetCtrlType() const override { return ctOwnerDrawCombo; }
    void DrawItem(QPainter&, const QRect&, std::int64_t itemData, bool) const override { drawn.push_back(itemData); }
    // Mutable because DrawItem() is const and still has to note its calls.
    mutable std::vector<std::int64_t> drawn;
};

// The owner's side: records what the grid tells, answers validation and may refill from inside a change.
class Owner : public IPropertyCtrlEvent
{
public:
    // Validations and changes share one log so that their relative order can be checked; focus
    // moves and button clicks are kept apart.
    std::vector<std::string> log;
    std::vector<std::string> focus;
    std::vector<std::int32_t> buttons;
    int left = 0;
    std::function<bool(std::int32_t, CPolyValue&)> validate;
    std::function<void(std::int32_t, const CPolyValue&)> changed;

    bool OnValidateValue(std::int32_t id, std::uint32_t, CPolyValue& value) override
    {
        // Logged before the answer is known, so a refused value leaves a "validate" line with no
        // "changed" line after it.
        log.push_back("validate " + std::to_string(id));
        // Without a callback every value is accepted.
        return validate ? validate(id, value) : true;
    }
    void OnValueChanged(std::int32_t id, const CPolyValue& value) override
    {
        log.push_back("changed " + std::to_string(id));
        if (changed)
            changed(id, value);
    }
    void OnButtonClick(std::int32_t id) override { buttons.push_back(id); }
    void OnLeaveControl() override { ++left; }
    void OnFocusProperty(std::int32_t id, bool gained) override
    {
        focus.push_back((gained ? "+" : "-") + std::to_string(id));
    }
};

// The section takes row 0, so in the standard fill these ids equal their row indexes: kLength is
// id 1 in row 1. Other fills break this match, so look rows up with GetIndex().
constexpr std::int32_t kLength = 1, kArea = 2, kColour = 3, kVisible = 4, kName = 5, kMixed = 6;

// Holds the owner, the grid and the type objects that the rows point to. The owner is declared
// ahead of the grid because the grid is constructed with a reference to it.
class PropertyGrid : public testing::Test
{
protected:
    void SetUp() override
    {
        yesNo.SetString("No", "Si");
        grid.resize(320, 200);
        grid.show();
        Fill();
        ProcessEvents();
    }

    // Starts with a reset, so it can run again at any time, even from inside an owner callback.
    // The type objects are passed by address and are shared by the rows: three of them use dist.
    void Fill(double length = 2.5)
    {
        grid.ResetData();
        grid.InsertSection("Geometria", 1);
        grid.InsertProperty(kLength, "Lunghezza", 0, CPolyValue(length), &dist, nullptr);
        grid.InsertProperty(kArea, "Area", propflag::ReadOnly, CPolyValue(3.0), &dist, nullptr);
        grid.InsertProperty(kColour, "Colore", 0, CPolyValue(std::int32_t(2)), &colours, nullptr);
        grid.InsertProperty(kVisible, "Visibile", 0, CPolyValue(false), &yesNo, nullptr);
        grid.InsertProperty(kName, "Nome", 0, CPolyValue("muro"), &text, nullptr);
        grid.InsertProperty(kMixed, "Raggio", 0, CPolyValue(), &dist, nullptr);
    }

    // Looked up for each event: if a key press closes the editor, the matching release goes to the
    // view's viewport.
    QWidget* Target() { return grid.GetEditor() ? grid.GetEditor() : grid.View().viewport(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& typed = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, typed);
        QApplication::sendEvent(Target(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, typed);
        QApplication::sendEvent(Target(), &release);
    }
    // Types over the open line edit's text.
    void Type(const QString& typed)
    {
        // The assertion leaves only this helper when no line edit is open; the calling test goes
        // on.
        auto* edit = qobject_cast<QLineEdit*>(grid.GetEditor());
        ASSERT_NE(edit, nullptr);
        // With everything selected, the first typed character replaces the old text and the
        // following ones are appended.
        edit->selectAll();
        // The key code is 0 because the line edit inserts the event's text and does not need the
        // code.
        for (const QChar c : typed)
            Key(0, Qt::NoModifier, QString(c));
    }
    std::string Shown(std::int32_t id) { return std::string(grid.GetValueText(grid.GetIndex(id)).view()); }
    // Needs an open line edit, since the result of the cast is used unchecked. Tests assert the
    // editor first or have just opened a text row.
    QString EditorText() { return qobject_cast<QLineEdit*>(grid.GetEditor())->text(); }

    Owner owner;
    CPropertyCtrl grid{owner};
    CPropertyTypeClass_Dbl dist{false, 1.7e200, 1.7e200, 3};
    CPropertyTypeClass_Bool yesNo;
    CPropertyTypeClass_String text;
    ColourType colours;
};

TEST_F(PropertyGrid, RowsInCallOrderWithBlankMixedValues)
{
    // One section row plus six properties.
    EXPECT_EQ(grid.GetRowCount(), 7);
    EXPECT_EQ(grid.GetIndex(kLength), 1);
    EXPECT_EQ(grid.GetIndex(kMixed), 6);
    EXPECT_EQ(grid.GetIndex(99), -1);
    EXPECT_EQ(Shown(kLength), "2.500");
    EXPECT_EQ(Shown(kColour), "Giallo");
    // An empty value stands for mixed contents: the cell is blank and reading the value reports
    // false.
    EXPECT_EQ(Shown(kMixed), "");
    CPolyValue value;
    EXPECT_FALSE(grid.GetCurrentPropertyValue(grid.GetIndex(kMixed), value));
    ASSERT_TRUE(grid.GetCurrentPropertyValue(grid.GetIndex(kArea), value));
    EXPECT_EQ(value.GetDoubleValue(), 3.0);
    EXPECT_EQ(grid.GetPropertyTypeClass(grid.GetIndex(kVisible)), &yesNo);
}

TEST_F(PropertyGrid, RefusedTextIsNotPassedOnAndTheEditorKeepsIt)
{
    ASSERT_TRUE(grid.EditProperty(kLength));
    Type("4,5x");
    Key(Qt::Key_Return);
    ASSERT_NE(grid.GetEditor(), nullptr);
    EXPECT_EQ(EditorText(), "4,5x");
    // Text that the type cannot read stops before the owner is asked, so not even a "validate"
    // line appears.
    EXPECT_TRUE(owner.log.empty());
    EXPECT_EQ(Shown(kLength), "2.500");

    Type("4.25");
    Key(Qt::Key_Return);
    // The closing of the editor is checked only after the queue has run.
    ProcessEvents();
    EXPECT_EQ(grid.GetEditor(), nullptr);
    EXPECT_THAT(owner.log, ElementsAre("validate 1", "changed 1"));
    EXPECT_EQ(Shown(kLength), "4.250");
}

TEST_F(PropertyGrid, ValidationRefusesThroughAModalDialog)
{
    int asked = 0;
    // Captured by reference, so changing it later changes what the next dialog returns.
    int answer = id::Cancel;
    // Answers the message box in place of a user for as long as the scope object lives; without it
    // the test would wait for a click.
    const ModalSeam::Scope seam([&](ModalRequest& request) {
        ++asked;
        EXPECT_EQ(request.kind, ModalRequest::Kind::MessageBox);
        return answer;
    });
    owner.validate = [&](std::int32_t, CPolyValue& value) {
        if (value.GetDoubleValue() <= 0)
            return false;
        return MessageBox(&grid, "Applicare il valore?", {}, mb::OkCancel) == id::Ok;
    };
    ASSERT_TRUE(grid.EditProperty(kLength));
    Type("9");
    Key(Qt::Key_Return);
    EXPECT_EQ(asked, 1);
    ASSERT_NE(grid.GetEditor(), nullptr);
    EXPECT_EQ(EditorText(), "9");
    EXPECT_EQ(Shown(kLength), "2.500");

    answer = id::Ok;
    // Nothing is retyped: the refused "9" is still in the editor, and a second Enter submits it
    // again.
    Key(Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(grid.GetEditor(), nullptr);
    EXPECT_EQ(Shown(kLength), "9.000");
    EXPECT_THAT(owner.log, ElementsAre("validate 1", "validate 1", "changed 1"));
}

TEST_F(PropertyGrid, RefillFromInsideTheChangeKeepsTheRowAndTheScroll)
{
    // 200 rows, the grid scrolled down, one of the lower rows edited; the owner refills on every change.
    const auto fillMany = [&](double value) {
        grid.ResetData();
        for (std::int32_t id = 1; id <= 200; ++id) {
            // Sections come before ids 1, 21, 41 and so on up to 181, ten in all. Eight of them
            // precede id 150, which therefore sits in row 157, so ids and row indexes differ here.
            if (id % 20 == 1)
                grid.InsertSection("Sezione", id / 20);
            grid.InsertProperty(id, "Riga", 0, CPolyValue(id == 150 ? value : double(id)), &dist, nullptr);
        }
    };
    fillMany(150);
    ProcessEvents();
    QScrollBar& bar = *grid.View().verticalScrollBar();
    // Without a scroll range the later comparison of scroll positions would prove nothing.
    ASSERT_GT(bar.maximum(), 0);
    ASSERT_TRUE(grid.EditProperty(150));
    ProcessEvents();
    // Read after the editor has opened, because opening it on a lower row is what scrolls the
    // view.
    const int scroll = bar.value();
    ASSERT_GT(scroll, 0);
    // Passes the new value on to the refill; otherwise row 150 would come back with its old
    // number.
    owner.changed = [&](std::int32_t, const CPolyValue& value) { fillMany(value.GetDoubleValue()); };

    Type("7.5");
    Key(Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(grid.GetCurrentPropertyId(), 150);
    EXPECT_EQ(bar.value(), scroll);
    EXPECT_EQ(Shown(150), "7.500");

    // Tab keeps the value, the refill runs, and the next row's editor opens.
    ASSERT_TRUE(grid.EditProperty(150));
    Type("8");
    Key(Qt::Key_Tab);
    ProcessEvents();
    EXPECT_EQ(Shown(150), "8.000");
    EXPECT_EQ(grid.GetCurrentPropertyId(), 151);
    ASSERT_NE(grid.GetEditor(), nullptr);
    // The editor belongs to the row as refilled, whose value is its own id.
    EXPECT_EQ(EditorText(), "151.000");
}

TEST_F(PropertyGrid, ListRowsOfferTheTypesValues)
{
    ASSERT_TRUE(grid.EditProperty(kColour));
    auto* list = qobject_cast<QComboBox*>(grid.GetEditor());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(2), "Bianco");
    EXPECT_EQ(list->currentText(), "Giallo");
    CPolyValue chosen;
    owner.changed = [&](std::int32_t, const CPolyValue& value) { chosen = value; };
    list->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the test emits it itself.
    emit list->activated(2);
    ProcessEvents();
    EXPECT_EQ(chosen, CPolyValue(std::int32_t(7)));
    EXPECT_EQ(Shown(kColour), "Bianco");
}

TEST_F(PropertyGrid, BoolRowsToggleBetweenTheirTexts)
{
    EXPECT_EQ(Shown(kVisible), "No");
    ASSERT_TRUE(grid.EditProperty(kVisible));
    auto* check = qobject_cast<QCheckBox*>(grid.GetEditor());
    ASSERT_NE(check, nullptr);
    CPolyValue chosen;
    owner.changed = [&](std::int32_t, const CPolyValue& value) { chosen = value; };
    // A check box toggles on the release of the space bar, so both events sent by Key() are
    // needed.
    Key(Qt::Key_Space, Qt::NoModifier, " ");
    ProcessEvents();
    EXPECT_EQ(chosen, CPolyValue(true));
    EXPECT_EQ(Shown(kVisible), "Si");
}

TEST_F(PropertyGrid, ReadOnlyRowsAreNotEditedAndTabPassesThem)
{
    EXPECT_FALSE(grid.EditProperty(kArea));
    EXPECT_EQ(grid.GetEditor(), nullptr);
    ASSERT_TRUE(grid.EditProperty(kLength));
    Key(Qt::Key_Tab);
    ProcessEvents();
    // Tab from row 1 skips the read-only row 2 and opens row 3.
    EXPECT_EQ(grid.GetCurrentPropertyId(), kColour);
    EXPECT_NE(qobject_cast<QComboBox*>(grid.GetEditor()), nullptr);
    EXPECT_TRUE(owner.log.empty()); // nothing was typed, nothing is reported
    // The skipped row gets no focus notice either.
    EXPECT_THAT(owner.focus, ElementsAre("+1", "-1", "+3"));
}

TEST_F(PropertyGrid, RowsWithABitmapHaveAButton)
{
    const QPixmap pick(8, 8);
    grid.InsertProperty(20, "X", 0x1000001, CPolyValue(5000000.0), &dist, &pick);
    ASSERT_TRUE(grid.EditProperty(20));
    // The button is a sibling of the editor inside a common parent, so the search starts from that
    // parent.
    auto* button = grid.GetEditor()->parentWidget()->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_THAT(owner.buttons, ElementsAre(20));
    EXPECT_EQ(EditorText(), "5000000.000");
    ASSERT_TRUE(grid.EditProperty(kLength));
    EXPECT_EQ(grid.GetEditor()->parentWidget()->findChild<QToolButton*>(), nullptr);
}

TEST_F(PropertyGrid, OwnerDrawnRowsDrawTheirValueOrTheMixedMark)
{
    SwatchType swatches;
    grid.InsertProperty(30, "Colore", 0, CPolyValue(std::int32_t(7)), &swatches, nullptr);
    grid.InsertProperty(31, "Colore", 0, CPolyValue(), &swatches, nullptr);
    // grab() paints into a pixmap at once, so the cells are drawn without waiting for a paint
    // event.
    grid.grab();
    // Other draws are tolerated; what matters is that the value 7 and the mark for the mixed row
    // are both among them.
    EXPECT_THAT(swatches.drawn, testing::IsSupersetOf({std::int64_t(7), kEmptyItemData}));
    ASSERT_TRUE(grid.EditProperty(30));
    auto* list = qobject_cast<QComboBox*>(grid.GetEditor());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentIndex(), 2);

    // The closed list shows its entry as the cell did, and opening it keeps the editor and the focus inside.
    swatches.drawn.clear();
    list->grab();
    EXPECT_THAT(swatches.drawn, ElementsAre(std::int64_t(7)));
    // Other programs on the same X server may take the activation back for a moment, and the server answers
    // activation in its own time: ask again until it holds, for up to two seconds.
    for (int attempt = 0; attempt < 200 && QApplication::focusWidget() != list; ++attempt) {
        grid.activateWindow();
        list->setFocus();
        ProcessEvents();
        if (QApplication::focusWidget() != list)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(QApplication::focusWidget(), list);
    list->showPopup();
    ProcessEvents();
    EXPECT_TRUE(list->view()->isVisible());
    EXPECT_EQ(grid.GetEditor(), list);
    // The popup takes the focus from the list, which must not count as leaving the grid.
    EXPECT_EQ(owner.left, 0);
    list->hidePopup();
}

TEST_F(PropertyGrid, TheLabelColumnFitsItsLongestLabelWithinItsShare)
{
    QHeaderView& header = *grid.View().header();
    EXPECT_EQ(header.sectionSize(0), 140);
    const QString longest = "Estensione linea d'estensione";
    grid.InsertProperty(40, String(longest.toUtf8().constData()), 0, CPolyValue(1.25), &dist, nullptr);
    const int wanted = grid.View().fontMetrics().horizontalAdvance(longest);
    EXPECT_GT(header.sectionSize(0), wanted);
    EXPECT_EQ(grid.View().model()->index(grid.GetIndex(40), 0).data(Qt::ToolTipRole).toString(), longest);

    // A narrow grid keeps room for the values; the next fill with short labels goes back to the usual width.
    grid.resize(200, 200);
    ProcessEvents();
    // At a grid width of 200 the viewport share is at most 120, so 140 is the limit that applies.
    EXPECT_LE(header.sectionSize(0), std::max(140, grid.View().viewport()->width() * 6 / 10));
    Fill();
    EXPECT_EQ(header.sectionSize(0), 140);
}

TEST_F(PropertyGrid, RefillDuringValidationLetsTheOpenEditorGoLate)
{
    owner.validate = [&](std::int32_t, CPolyValue&) {
        // Replaces all rows while the editor's value is still being validated. The accepted 5 is
        // then stored in the new row, so it shows "5.000" and not the refill's 6.
        Fill(6.0);
        return true;
    };
    ASSERT_TRUE(grid.EditProperty(kLength));
    Type("5");
    Key(Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(grid.GetEditor(), nullptr);
    EXPECT_EQ(grid.GetCurrentPropertyId(), kLength);
    EXPECT_EQ(Shown(kLength), "5.000");
    EXPECT_THAT(owner.log, ElementsAre("validate 1", "changed 1"));
}

TEST_F(PropertyGrid, EscapeRevertsTheTypedText)
{
    ASSERT_TRUE(grid.EditProperty(kName));
    Type("parete");
    Key(Qt::Key_Escape);
    ProcessEvents();
    EXPECT_EQ(grid.GetEditor(), nullptr);
    EXPECT_EQ(Shown(kName), "muro");
    EXPECT_TRUE(owner.log.empty());
    // Reopening shows that the stored value, not just the cell's text, was left alone.
    ASSERT_TRUE(grid.EditProperty(kName));
    EXPECT_EQ(EditorText(), "muro");
}

// Keys reach the grid while no row is current, as after the palette was emptied: the view asks the model about
// its invalid current index, which has no row.
TEST_F(PropertyGrid, KeysWithNoCurrentRowAskNothingOfARow)
{
    grid.ResetData();
    ProcessEvents();
    // The letter carries text, which an item view takes as a keyboard search, a different path
    // from the two navigation keys.
    for (const int key : {Qt::Key_Down, Qt::Key_Home, Qt::Key_A})
        Key(key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
    EXPECT_EQ(grid.GetRowCount(), 0);
    Fill();
    ProcessEvents();
    EXPECT_EQ(grid.GetRowCount(), 7);
}

} // namespace
} // namespace krt::test
