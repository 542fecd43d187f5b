// The options sheet over documents that have views: a setting of the whole process reaches every view.
#include "SeamFixture.h"

#include "core/api/DocumentApi.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "dialogs/options/COptPropertySheet.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "support/KeptLists.h"
#include "support/PictureCompare.h"
#include "view/CQUORView.h"

#include <QtCore/QCoreApplication>

namespace options::test {
namespace {

using qor::test::Regenerated;
using qor::test::ViewPicture;

constexpr std::uint32_t kSheet = 0;
constexpr std::uint32_t kColoursPage = 4;

// A document of the host with one selected line across its view.
struct TShownDocument
{
    explicit TShownDocument(CQUOR& document)
        : view(CreateNewView(document, nullptr, nullptr, true, nullptr, nullptr, 0, true, false))
    {
        const krt::Ref<qor::CEntLine> line = CreateEntLine(document, {{0, 0, 0}, {10, 10, 0}});
        document.GetData()->GetDrawingManager().GetActiveDrawing(0)->GetEntTable().Add(line.get());
        view->resize(200, 150);
        view->show();
        ZoomExtents(*view);
        NtfySelectedEnt(document, line.get());
        QCoreApplication::processEvents();
    }
    std::unique_ptr<CQUORView> view;
};

class OptionsViews : public SeamTest
{
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        m_other.reset(CreateQUOR(&m_otherTransactions, &m_otherSink, nullptr, nullptr, nullptr, false));
        qor::CDrawingManager& drawings = m_other->GetData()->GetDrawingManager();
        drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
        drawings.AddDrawing(0, "Strato 1", true, false, false, true);
        m_shown.push_back(std::make_unique<TShownDocument>(*quor));
        m_shown.push_back(std::make_unique<TShownDocument>(*m_other));
        // A second view of the first document, which stays active in its first one.
        m_second.reset(CreateNewView(*quor, nullptr, nullptr, true, nullptr, nullptr, 0, true, false));
        m_second->resize(200, 150);
        m_second->show();
        ZoomExtents(*m_second);
        quor->SetActiveView(m_shown[0]->view.get(), true);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_second.reset();
        m_shown.clear();
        m_otherTransactions.FreeUndoList();
        m_other.reset();
        SeamTest::TearDown();
    }
    std::vector<CQUORView*> Views() const { return {m_shown[0]->view.get(), m_second.get(), m_shown[1]->view.get()}; }
    // What every view shows without drawing again is what a regeneration gives.
    void ExpectPicturesAsRegenerated(const char* when) const
    {
        const std::vector<CQUORView*> views = Views();
        for (std::size_t i = 0; i < views.size(); ++i) {
            SCOPED_TRACE(testing::Message() << when << ", view " << i);
            views[i]->UpdateWindow();
            const QImage kept = views[i]->Surface().Front().copy();
            EXPECT_TRUE(qor::test::SamePixels(kept, Regenerated(*views[i]).second));
        }
    }

private:
    krt::CChangeTransactionManager m_otherTransactions;
    IEventNotify m_otherSink;
    std::unique_ptr<CQUOR> m_other;
    std::vector<std::unique_ptr<TShownDocument>> m_shown;
    std::unique_ptr<CQUORView> m_second;
};

// Colouring the selection is one switch for the process: the views beside the active one, of its document and
// of another, hold a picture drawn by it at once (what they show without drawing again is what a regeneration
// gives), and again after undo and redo.
TEST_F(OptionsViews, ColouringTheSelectionReachesEveryViewOfEveryDocument)
{
    for (CQUORView* view : Views())
        ViewPicture(*view); // every view has drawn its lists before the switch
    const bool before = DoColorSelectedEnts();
    OnDialog(kSheet, [](krt::GDlg& dialog, int) {
        auto& sheet = static_cast<COptPropertySheet&>(dialog);
        sheet.Sheet().SetActivePage(kColoursPage);
        Click(sheet, CDlgOptColors::kColourSelected);
        return krt::id::Ok;
    });
    ASSERT_TRUE(RunOptions(*quor, nullptr, kColoursPage));
    ASSERT_NE(DoColorSelectedEnts(), before);
    ExpectPicturesAsRegenerated("after the sheet");
    transactions.Undo();
    ASSERT_EQ(DoColorSelectedEnts(), before);
    ExpectPicturesAsRegenerated("after undo");
    transactions.Redo();
    ExpectPicturesAsRegenerated("after redo");
}

// A document opens with the colouring of the preferences stored, which the sheet left as they were: the switch
// goes back for the whole process, and the views of the documents already open show it at once.
TEST_F(OptionsViews, ADocumentOpeningWithTheStoredColouringTurnsItInEveryView)
{
    for (CQUORView* view : Views())
        ViewPicture(*view);
    const bool stored = DoColorSelectedEnts();
    OnDialog(kSheet, [](krt::GDlg& dialog, int) {
        auto& sheet = static_cast<COptPropertySheet&>(dialog);
        sheet.Sheet().SetActivePage(kColoursPage);
        Click(sheet, CDlgOptColors::kColourSelected);
        return krt::id::Ok;
    });
    ASSERT_TRUE(RunOptions(*quor, nullptr, kColoursPage));
    ASSERT_NE(DoColorSelectedEnts(), stored);
    ExpectPicturesAsRegenerated("after the sheet");
    krt::CChangeTransactionManager transactions;
    IEventNotify sink;
    const std::unique_ptr<CQUOR> opened(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
    ASSERT_EQ(DoColorSelectedEnts(), stored);
    ExpectPicturesAsRegenerated("after a document opened");
}

} // namespace
} // namespace options::test
