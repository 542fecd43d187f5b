#include "ControllerFixture.h"
#include "core/CQUORMetaClass.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/ViewApi.h"
#include "operations/base/IOperation.h"
#include "operations/preview/CPolyDirMark.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/ModalSeam.h"
#include "support/QtApplication.h"
#include "view/CQUORView.h"
#include "view/marks/TMARKINFO.h"

#include <QImage>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class Closing : public INotifierCadChange
{
public:
    void OnCurrentCadChange(CQUOR*, bool active, bool closing) override { calls.push_back({active, closing}); }
    void OnCurrentOperationChange(CQUOR*) override {}
    std::vector<std::pair<bool, bool>> calls;
};

// Real views of the document: GDI-only, top, 101 x 101 pixels over the window (0,0)-(100,100), so that world
// (x, y) is pixel (x, 100 - y).
class Views : public Document
{
protected:
    std::unique_ptr<CQUORView> MakeView()
    {
        std::unique_ptr<CQUORView> view(CreateNewView(*quor, nullptr, nullptr, true, nullptr, nullptr, 0, true, false));
        view->resize(101, 101);
        SetViewWindowRect(*view, krt::geom::RECT_2D(0.0, 0.0, 100.0, 100.0));
        SetViewUcsOn(*view, false);
        return view;
    }
    const CPolyDirMark* PolyDirMark() const
    {
        for (const TMARKINFO& info : quor->GetMarkVector())
            if (auto* mark = dynamic_cast<const CPolyDirMark*>(info.mark.get()))
                return mark;
        return nullptr;
    }
};

TEST_F(Views, OnlyTheActiveOrLastViewReportsTheDocumentClosing)
{
    Closing listener;
    CQUORMetaClass::GetInstance().Register(&listener);
    std::unique_ptr<CQUORView> first = MakeView();
    std::unique_ptr<CQUORView> second = MakeView();
    quor->SetActiveView(first.get(), true);
    quor->SetActiveView(first.get(), true); // already active: nothing more
    EXPECT_EQ(first->GetOperation(), quor->GetActiveOperation());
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

// After a purge the listeners reload the document: it stops being current and becomes current again.
TEST_F(Views, PurgeMakesTheListenersReloadTheDocument)
{
    std::unique_ptr<CQUORView> view = MakeView();
    quor->SetActiveView(view.get(), true);
    Closing listener;
    CQUORMetaClass::GetInstance().Register(&listener);
    {
        krt::ModalSeam::Scope cancel([](krt::ModalRequest&) { return krt::id::Cancel; });
        quor->execute(87, 0, -1);
    }
    EXPECT_EQ(listener.calls, (std::vector<std::pair<bool, bool>>{{false, false}, {true, false}}));
    EXPECT_EQ(CQUORMetaClass::GetCurrentDocument(), quor.get());
    EXPECT_TRUE(quor->isCurOpDefault());
    CQUORMetaClass::GetInstance().Unregister(&listener);
}

// The direction arrows follow the setting: one mark while it is on, drawn at the end of every segment of a
// polyline in the colour the setting names at the time of drawing.
TEST_F(Views, PolylineDirectionArrowsFollowTheirSetting)
{
    std::unique_ptr<CQUORView> view = MakeView();
    quor->SetActiveView(view.get(), true);
    krt::Ref<qor::CEntPolyline2D> polyline = CreateEntPolyline2D(*quor, 0.0, 0, 0);
    polyline->SetCtrlPnts(
        {qor::CVertex2D::Create({10, 50}), qor::CVertex2D::Create({40, 50}), qor::CVertex2D::Create({70, 50})});
    qor::AddEnt(*quor->GetData(), polyline.get());

    const auto colourNear = [&](int x, int y, const krt::GColor& colour) {
        view->UpdateWindow();
        const QImage pixels = view->Surface().Front();
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 0; ++dx)
                if ((pixels.pixel(x + dx, 100 - y + dy) | 0xFF000000u) == colour.ToRgb())
                    return true;
        return false;
    };

    SetPolyDir(*quor, true, 1, 8);
    const CPolyDirMark* mark = PolyDirMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetArrowSize(), 8u);
    const krt::GColor& red = GetClrNo(*quor, 1);
    EXPECT_TRUE(colourNear(40, 50, red));
    EXPECT_TRUE(colourNear(70, 50, red));
    EXPECT_FALSE(colourNear(10, 50, red)); // no arrow at the start

    SetPolyDir(*quor, true, 3, 8); // a new mark, and the new colour
    EXPECT_NE(PolyDirMark(), nullptr);
    EXPECT_EQ(std::count_if(quor->GetMarkVector().begin(), quor->GetMarkVector().end(),
                            [](const TMARKINFO& info) { return dynamic_cast<const CPolyDirMark*>(info.mark.get()); }),
              1);
    EXPECT_TRUE(colourNear(70, 50, GetClrNo(*quor, 3)));

    SetPolyDir(*quor, false, 3, 8);
    EXPECT_EQ(PolyDirMark(), nullptr);
    EXPECT_FALSE(colourNear(70, 50, GetClrNo(*quor, 3)));
}

// The document outlives its only view: undo afterwards suspends the default operation, which worked in that
// view, without reaching it.
TEST_F(Views, UndoAfterTheLastViewWentReachesNoView)
{
    std::unique_ptr<CQUORView> view = MakeView();
    quor->SetActiveView(view.get(), true);
    quor->execute(144, 0, -1); // isolate: nothing to isolate yet
    qor::CLayer* layer = qor::AddNewLayer(*quor->GetData(), "rilievo");
    layer->SetOff(true);
    quor->SetIsolatedLayers({layer});
    quor->execute(144, 0, -1); // back from isolation: one undo step
    ASSERT_EQ(transactions.GetNoUndo(), 1u);
    view.reset();
    EXPECT_EQ(quor->GetActiveOperation()->GetActiveView(), nullptr);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_TRUE(layer->IsOff());
}

} // namespace
