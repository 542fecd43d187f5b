#include "ControllerFixture.h"
#include "core/CQUORMetaClass.h"
#include "core/CQUORVars.h"
#include "core/api/PickZoomSelect.h"
#include "operations/preview/CPolyDirMark.h"
#include "view/CQUORView.h"
#include "view/IMark.h"

#include <algorithm>
#include <vector>

namespace {

// A view as the controller sees it: it keeps the operation and marks it is given and counts redraws.
class FakeView final : public CQUORView
{
public:
    explicit FakeView(CQUOR& quor) : m_document(quor) { AttachToDocument(quor); }
    ~FakeView() override { DetachFromDocument(m_document); }

    CQUOR& GetQUOR() const override { return m_document; }
    IEventNotify& GetEventNotify() const override { return m_document.GetDefaultEventNotify(); }
    void SetOperation(IOperation* op) override { operation = op; }
    IOperation* GetOperation() const override { return operation; }
    void AddMark(IMark* mark, std::uint32_t) override { marks.push_back(mark); }
    void RemoveMark(IMark* mark) override { std::erase(marks, mark); }
    void RedrawView() override { ++redraws; }
    void RegenView() override {}
    std::uint32_t GetNoMementos() const override { return 0; }
    void PopMemento() override {}
    void SetKeyboardFocus() override {}
    void OnDigitMove(const QUOR_VIEW_DIGIT_INFO&) override {}
    void OnDigitButton(const QUOR_VIEW_DIGIT_INFO&) override {}
    void PostRightButtonDown() override {}

    IOperation* operation = nullptr;
    std::vector<IMark*> marks;
    int redraws = 0;

private:
    CQUOR& m_document;
};

class Closing : public INotifierCadChange
{
public:
    void OnCurrentCadChange(CQUOR*, bool active, bool closing) override { calls.push_back({active, closing}); }
    void OnCurrentOperationChange(CQUOR*) override {}
    std::vector<std::pair<bool, bool>> calls;
};

using Views = Document;

TEST_F(Views, OnlyTheActiveOrLastViewReportsTheDocumentClosing)
{
    Closing listener;
    CQUORMetaClass::GetInstance().Register(&listener);
    auto first = std::make_unique<FakeView>(*quor);
    auto second = std::make_unique<FakeView>(*quor);
    quor->SetActiveView(first.get(), true);
    quor->SetActiveView(first.get(), true); // already active: nothing more
    EXPECT_EQ(first->operation, quor->GetActiveOperation());
    EXPECT_EQ(listener.calls, (std::vector<std::pair<bool, bool>>{{true, false}}));

    second.reset(); // neither active nor last: the document stays current
    EXPECT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(CQUORMetaClass::GetCurrentDocument(), quor.get());
    EXPECT_EQ(quor->GetNoViews(), 1u);

    first.reset();
    EXPECT_EQ(listener.calls.back(), (std::pair<bool, bool>{false, true}));
    EXPECT_EQ(CQUORMetaClass::GetCurrentDocument(), nullptr);
    EXPECT_EQ(quor->GetActiveView(), nullptr);
    CQUORMetaClass::GetInstance().Unregister(&listener);
}

TEST_F(Views, PolylineDirectionMarkFollowsItsSetting)
{
    FakeView view(*quor);
    CQUORVars& vars = quor->GetVars();
    vars.SetPolyDir(true, 5, 20);
    ASSERT_EQ(view.marks.size(), 1u);
    EXPECT_EQ(static_cast<CPolyDirMark*>(view.marks.front())->GetColourIndex(), 5u);
    vars.SetPolyDir(true, 3, 20); // a new mark with the new colour
    ASSERT_EQ(view.marks.size(), 1u);
    EXPECT_EQ(static_cast<CPolyDirMark*>(view.marks.front())->GetColourIndex(), 3u);
    vars.SetPolyDir(false, 3, 20);
    EXPECT_TRUE(view.marks.empty());
    EXPECT_TRUE(quor->GetMarkVector().empty());

    redrawAllViews(*quor);
    EXPECT_EQ(view.redraws, 1);
}

} // namespace
