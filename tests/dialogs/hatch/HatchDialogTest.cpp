/*
 * Checks the pictures of the built-in hatch patterns, the chooser that sorts patterns into tabs,
 * and the hatch dialog on a document. Patterns come from one provider shared by the whole process,
 * and tests compare them by address; user patterns added to it outlast the test that added them.
 * For the dialog, a test installs an answerer with Answer, then calls dialogInitHatch or
 * dialogInitHatchSimple with its own variables. The answerer works the controls and returns a key,
 * and a refused OK calls it again with the next round.
 */
#include "core/ControllerFixture.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/hatch/CDlgEditHatch.h"
#include "dialogs/hatch/HatchIcon.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/model/entities/HatchLegacyTable.h"
#include "platform/window/ModalSeam.h"
#include "support/QtApplication.h"

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabBar>

#include <cstdlib>
#include <numbers>
#include <set>

namespace {

// Looks a built-in pattern up by its number: -1 is the solid one and 1 is ANSI 31. Repeated calls
// are expected to give the same address, since the tests compare the pointers.
const qor::CHatchType* Legacy(std::int32_t number)
{
    return qor::CHatchTypeProvider::GetInstance().GetLegacyHatchType(number);
}

// Counts the dark pixels, those with a grey below 128; each true comparison adds 1. An all-black
// icon of 48 by 48 gives 2304.
int Ink(const QImage& image)
{
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            black += qGray(image.pixel(x, y)) < 128;
    return black;
}

// Every icon shows its pattern: the solid one is all ink, each pattern of lines leaves ink and paper, and no
// two patterns draw the same picture. With QOR_HATCH_SHEET set to a file name, the sheet of all the
// built-in patterns with their names is written there to be looked at.
TEST(HatchIcon, EveryBuiltInPatternDrawsItsOwnPicture)
{
    constexpr int kPixels = 48;
    EXPECT_EQ(Ink(DrawHatchIcon(*Legacy(-1), kPixels)), kPixels * kPixels);
    // Holds the raw bytes of the pictures drawn so far; an insert that finds the same bytes
    // already there reports false.
    std::set<QByteArray> pictures;
    const char* sheetPath = std::getenv("QOR_HATCH_SHEET");
    constexpr int kColumns = 8;
    constexpr int kCell = 3 * kPixels;
    // The number of rows is rounded up: (69 + 7) / 8 is 9, so the sheet is 8 * 144 = 1152 wide and
    // 9 * 144 = 1296 high.
    QImage sheet(kColumns * kCell, (69 + kColumns - 1) / kColumns * kCell, QImage::Format_RGB32);
    // A new QImage has undefined contents, so the paper is filled before anything is drawn on it.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (const qor::TLegacyHatchRow& row : qor::GetLegacyHatchRows()) {
        const QImage icon = DrawHatchIcon(*Legacy(row.number), 2 * kPixels, 8.0);
        // The numbers start at -1 for the solid pattern, so adding 1 gives a cell index from 0.
        // Number 39 has index 40: column 0, row 5, and its icon starts at (24, 724).
        const int index = row.number + 1;
        const QPoint at(index % kColumns * kCell + kPixels / 2, index / kColumns * kCell + 4);
        painter.drawImage(at, icon);
        painter.drawRect(QRect(at, icon.size()));
        // The name may use the whole width of the cell: taking away half an icon's width leads
        // back to the cell's left edge. It starts 2 pixels below the icon, which is 96 high.
        painter.drawText(QRect(at.x() - kPixels / 2, at.y() + 2 * kPixels + 2, kCell, 20), Qt::AlignHCenter,
                         QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size())));
        // The solid pattern belongs on the sheet but would fail the limit on ink below; it has its
        // own check above.
        if (row.number < 0)
            continue;
        const QImage small = DrawHatchIcon(*Legacy(row.number), kPixels);
        const int ink = Ink(small);
        EXPECT_GT(ink, 0) << row.name;
        // At most three quarters of the icon may be dark: the count must stay below 1728 of 2304.
        EXPECT_LT(ink, kPixels * kPixels * 3 / 4) << row.name;
        // QByteArray copies the bytes, so the set stays valid after small is gone. The icons share
        // one size, so equal bytes mean equal pictures.
        EXPECT_TRUE(
            pictures.insert(QByteArray(reinterpret_cast<const char*>(small.constBits()), small.sizeInBytes())).second)
            << row.name << " looks like another pattern";
    }
    // The painter must let go of the sheet before it is saved.
    painter.end();
    if (sheetPath) {
        EXPECT_TRUE(sheet.save(QString::fromLocal8Bit(sheetPath)));
    }
}

TEST(HatchChooser, TabsAndItemsFollowThePatternIds)
{
    // The provider is shared by the process, and the User tab must be empty at the end of this
    // test, so patterns left by others are dropped first.
    qor::CHatchTypeProvider::GetInstance().Clear();
    EXPECT_EQ(CHatchChooser(Legacy(1)).CurrentTab(), CHatchChooser::Ansi);    // ANSI 31
    EXPECT_EQ(CHatchChooser(Legacy(-1)).CurrentTab(), CHatchChooser::Others); // Solido
    EXPECT_EQ(CHatchChooser(Legacy(39)).CurrentTab(), CHatchChooser::Iso);    // ISO 2
    EXPECT_EQ(CHatchChooser(Legacy(19)).CurrentTab(), CHatchChooser::Aec);    // AR SAND
    // This pattern was not added to the provider, and the chooser must still find a tab for it.
    const qor::CHatchType stranger("Estraneo", {});
    EXPECT_EQ(CHatchChooser(&stranger).CurrentTab(), CHatchChooser::Others);

    const CHatchChooser chooser(nullptr);
    struct Tab
    {
        CHatchChooser::Tab tab;
        std::size_t count;
        std::uint32_t first;
        std::uint32_t last;
    };
    // Tab, number of items, first and last icon id. The counts fill their ranges without gaps,
    // such as 201 to 214 for 14 items, and together make the 69 built-in patterns.
    for (const Tab& expected : {Tab{CHatchChooser::Others, 36, 100, 135}, Tab{CHatchChooser::Iso, 14, 201, 214},
                                Tab{CHatchChooser::Ansi, 8, 301, 308}, Tab{CHatchChooser::Aec, 11, 401, 411}}) {
        const auto items = chooser.Items(expected.tab);
        // An ASSERT, since front and back below need at least one item.
        ASSERT_EQ(items.size(), expected.count);
        EXPECT_EQ(items.front().iconId, expected.first);
        EXPECT_EQ(items.back().iconId, expected.last);
        // Goes the other way round: the icon id gives the pattern's number, and the number must
        // lead to the very pattern the item holds.
        for (const auto& item : items)
            EXPECT_EQ(item.type, Legacy(qor::GetLegacyHatchNumber(item.iconId)));
    }
    EXPECT_EQ(chooser.Items(CHatchChooser::Others).front().name, "Solido");
    EXPECT_TRUE(chooser.Items(CHatchChooser::User).empty());
}

// The dialog on a document: the answerer works the dialog as the user would, then presses a key.
class HatchDialog : public Document
{
protected:
    using Work = std::function<int(CDlgEditHatch&, int round)>;
    // Installs the answerer for the dialogs that follow, in place of an earlier one. Message boxes
    // are recorded and get OK without reaching work, so work sees only dialogs. The closure keeps
    // its own copy of work but refers to the fixture by this.
    void Answer(Work work)
    {
        m_seam.reset(); // a scope gives back the answerer it found, so the old one goes first
        m_seam = std::make_unique<krt::ModalSeam::Scope>([this, work](krt::ModalRequest& request) -> int {
            if (request.kind == krt::ModalRequest::Kind::MessageBox) {
                messages.push_back(request.text.str());
                return krt::id::Ok;
            }
            if (request.kind != krt::ModalRequest::Kind::Dialog)
                return krt::id::Cancel;
            // The cast is unchecked: a test using Answer must open no dialog other than the hatch
            // dialog.
            return work(*static_cast<CDlgEditHatch*>(request.widget), request.round);
        });
    }
    void TearDown() override
    {
        // The answerer goes before the document is taken down, since it refers to this fixture.
        m_seam.reset();
        Document::TearDown();
    }
    static QLineEdit& Edit(CDlgEditHatch& dialog, std::uint32_t id) { return *dialog.Control<QLineEdit>(id); }

    // Answer does not empty this list; a test with several cases clears it itself.
    std::vector<std::string> messages;

private:
    std::unique_ptr<krt::ModalSeam::Scope> m_seam;
};

TEST_F(HatchDialog, OpensOnThePatternsTabWithItSelected)
{
    Answer([](CDlgEditHatch& dialog, int) {
        // The tab bar keeps the order of the Tab enumeration, so an index can be compared with its
        // values directly.
        EXPECT_EQ(dialog.Control<QTabBar>(CDlgEditHatch::kTabs)->currentIndex(), CHatchChooser::Ansi);
        const auto selected = dialog.Control<QListWidget>(CDlgEditHatch::kList)->selectedItems();
        EXPECT_EQ(selected.size(), 1);
        // value(0) gives null for an empty selection, so a failed count above does not lead to a
        // crash here.
        EXPECT_EQ(selected.value(0) ? selected.value(0)->text() : QString(), "ANSI 31");
        EXPECT_TRUE(Edit(dialog, CDlgEditHatch::kScale).isEnabled());
        return krt::id::Cancel;
    });
    const qor::CHatchType* type = Legacy(1);
    double scale = 2.0;
    double rotation = 0.5;
    // Cancel returns false, and the three variables keep what they held before the call.
    EXPECT_FALSE(dialogInitHatch(quor.get(), nullptr, &type, scale, rotation));
    EXPECT_EQ(type, Legacy(1));
    EXPECT_EQ(scale, 2.0);
    EXPECT_EQ(rotation, 0.5);
}

TEST_F(HatchDialog, SolidHasNoScaleOrRotation)
{
    Answer([](CDlgEditHatch& dialog, int) {
        EXPECT_EQ(dialog.Control<QTabBar>(CDlgEditHatch::kTabs)->currentIndex(), CHatchChooser::Others);
        EXPECT_FALSE(Edit(dialog, CDlgEditHatch::kScale).isEnabled());
        EXPECT_FALSE(Edit(dialog, CDlgEditHatch::kRotation).isEnabled());
        return krt::id::Ok;
    });
    const qor::CHatchType* type = Legacy(-1);
    double scale = 3.0;
    double rotation = 1.0;
    ASSERT_TRUE(dialogInitHatch(quor.get(), nullptr, &type, scale, rotation));
    EXPECT_EQ(type, Legacy(-1));
    // OK on the solid pattern writes neutral values, 1 and 0, over the 3 and 1 that were passed
    // in, though both fields were disabled.
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(rotation, 0.0);
}

TEST_F(HatchDialog, ChoosingAnotherPatternAndRotationInDegrees)
{
    SetAngleSystem(*quor, 0, 0.0, false);
    Answer([](CDlgEditHatch& dialog, int) {
        auto* tabs = dialog.Control<QTabBar>(CDlgEditHatch::kTabs);
        // Changing the tab refills the list, so items are taken from it only afterwards. The first
        // on this tab is ISO 2, number 39.
        tabs->setCurrentIndex(CHatchChooser::Iso);
        auto* list = dialog.Control<QListWidget>(CDlgEditHatch::kList);
        EXPECT_EQ(list->count(), 14);
        list->item(0)->setSelected(true);
        Edit(dialog, CDlgEditHatch::kScale).setText("0.5");
        Edit(dialog, CDlgEditHatch::kRotation).setText("90");
        return krt::id::Ok;
    });
    const qor::CHatchType* type = Legacy(1);
    double scale = 1.0;
    double rotation = 0.0;
    ASSERT_TRUE(dialogInitHatch(quor.get(), nullptr, &type, scale, rotation));
    EXPECT_EQ(type, Legacy(39)); // ISO 2
    EXPECT_EQ(scale, 0.5);
    // Typed as 90 degrees and returned in radians, about 1.5708.
    EXPECT_NEAR(rotation, std::numbers::pi / 2, 1e-9);
}

// A scale of 0 would collapse the pattern; the field is refused and the dialog stays open on it. The scale
// is the one reported when both fields are wrong.
TEST_F(HatchDialog, BadScaleOrRotationKeepsTheDialogOpenOnThatField)
{
    // What is typed in the two fields and the id of the field that must have the focus after the
    // refusal.
    struct Case
    {
        const char* scale;
        const char* rotation;
        std::uint32_t refused;
    };
    for (const Case& bad : {Case{"0", "0", CDlgEditHatch::kScale}, Case{"-1", "0", CDlgEditHatch::kScale},
                            Case{"1", "abc", CDlgEditHatch::kRotation}, Case{"x", "abc", CDlgEditHatch::kScale}}) {
        messages.clear();
        std::uint32_t focused = 0;
        Answer([&](CDlgEditHatch& dialog, int round) {
            if (round == 0) {
                Edit(dialog, CDlgEditHatch::kScale).setText(bad.scale);
                Edit(dialog, CDlgEditHatch::kRotation).setText(bad.rotation);
                return krt::id::Ok;
            }
            QWidget* focus = dialog.focusWidget();
            // The object name is the control's id as text. 0 stands for no focus and equals none
            // of the expected ids.
            focused = focus ? focus->objectName().toUInt() : 0;
            return krt::id::Cancel;
        });
        const qor::CHatchType* type = Legacy(1);
        double scale = 1.0;
        double rotation = 0.0;
        EXPECT_FALSE(dialogInitHatch(quor.get(), nullptr, &type, scale, rotation)) << bad.scale << bad.rotation;
        // Exactly one message, even in the case where both fields are wrong.
        EXPECT_EQ(messages, std::vector<std::string>{"Valore inserito non valido!"}) << bad.scale << bad.rotation;
        EXPECT_EQ(focused, bad.refused) << bad.scale << bad.rotation;
        EXPECT_EQ(scale, 1.0);
    }
}

// Every built-in pattern of every tab is shown whole at the dialog's opening size: its name fits its cell, as
// the list itself measures it, and no row is cut at the list's edge or hidden below it.
TEST_F(HatchDialog, EveryBuiltInPatternIsShownWhole)
{
    int tabsSeen = 0;
    bool mattoneSeen = false;
    Answer([&](CDlgEditHatch& dialog, int) {
        auto* tabs = dialog.Control<QTabBar>(CDlgEditHatch::kTabs);
        auto* list = dialog.Control<QListWidget>(CDlgEditHatch::kList);
        const QSize cell = list->gridSize();
        // The User tab is left out, because its contents depend on the user's own patterns and not
        // on the built-in ones.
        for (int tab = 0; tab < CHatchChooser::User; ++tab) {
            tabs->setCurrentIndex(tab);
            ++tabsSeen;
            EXPECT_GT(list->count(), 0) << tab;
            // Read again for every tab, after its items are in place.
            const QRect shown = list->viewport()->rect();
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem* item = list->item(row);
                const std::string name = item->text().toStdString();
                // The size the list's own delegate asks for, to be held against the fixed grid
                // cell; a larger one would mean a clipped name.
                const QSize needed = list->sizeHintForIndex(list->model()->index(row, 0));
                EXPECT_LE(needed.height(), cell.height()) << name;
                EXPECT_LE(needed.width(), cell.width()) << name;
                EXPECT_TRUE(shown.contains(list->visualItemRect(item))) << name << " is cut or hidden";
                mattoneSeen = mattoneSeen || name == "Mattone e Pietra";
            }
        }
        return krt::id::Cancel;
    });
    const qor::CHatchType* type = Legacy(1);
    double scale = 1.0;
    double rotation = 0.0;
    EXPECT_FALSE(dialogInitHatch(quor.get(), nullptr, &type, scale, rotation));
    // The checks above run inside the answerer, so these two make sure that it ran through the
    // tabs and met the named pattern, and did not pass by doing nothing.
    EXPECT_EQ(tabsSeen, CHatchChooser::User);
    EXPECT_TRUE(mattoneSeen);
}

TEST_F(HatchDialog, UserPatternOpensThePersonalTab)
{
    qor::CHatchTypeProvider& provider = qor::CHatchTypeProvider::GetInstance();
    // Both patterns stay in the shared provider after this test. The count of 2 below also needs
    // it to hold no user patterns before.
    provider.AddUserHatch(qor::CHatchType("Parcella", {{0.3, {0, 0}, {0.1, 2.0}, {1.0, -0.5}}}));
    provider.AddUserHatch(qor::CHatchType("Fosso", {{0.0, {0, 0}, {0.0, 1.0}, {}}}));
    // The second one added, so the selection expected below is row 1 and not the row a list might
    // choose by default.
    const qor::CHatchType* fosso = provider.GetUserHatches()[1];
    Answer([](CDlgEditHatch& dialog, int) {
        EXPECT_EQ(dialog.Control<QTabBar>(CDlgEditHatch::kTabs)->currentIndex(), CHatchChooser::User);
        auto* list = dialog.Control<QListWidget>(CDlgEditHatch::kList);
        EXPECT_EQ(list->count(), 2);
        EXPECT_TRUE(list->item(1)->isSelected());
        return krt::id::Ok;
    });
    const qor::CHatchType* type = fosso;
    // This variant takes no scale or rotation; OK gives back the pattern that was already
    // selected.
    ASSERT_TRUE(dialogInitHatchSimple(quor.get(), nullptr, &type));
    EXPECT_EQ(type, fosso);
}

} // namespace
