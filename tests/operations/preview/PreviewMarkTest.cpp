#include "core/CQUOR.h"
#include "core/CQuorIniFile.h"
#include "core/IEventNotify.h"
#include "core/api/ViewApi.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/ISingleton.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "support/QtApplication.h"
#include "view/CQUORView.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using krt::geom::PNT_3D;

// Two real top views of one document, 101 x 101 pixels over the window (0,0)-(100,100): world (x, y) is pixel
// (x, 100 - y). Previews are drawn by exclusive-or in white on the black background.
class PreviewMark : public testing::Test
{
protected:
    void SetUp() override
    {
        krt::ISingleton::DestroyAll();
        std::filesystem::remove_all(CQuorIniFile().GetPath());
        quor.reset(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
        qor::CDrawingManager& drawings = quor->GetData()->GetDrawingManager();
        drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
        drawings.AddDrawing(0, "Strato 1", true, false, false, true);
        for (auto& view : views) {
            view.reset(CreateNewView(*quor, nullptr, nullptr, true, nullptr, nullptr, 0, true, false));
            view->resize(101, 101);
            SetViewWindowRect(*view, krt::geom::RECT_2D(0.0, 0.0, 100.0, 100.0));
            SetViewUcsOn(*view, false);
            view->UpdateWindow();
        }
    }
    void TearDown() override
    {
        for (auto& view : views)
            view.reset();
        transactions.FreeUndoList();
        quor.reset();
        krt::ISingleton::DestroyAll();
    }

    static bool Lit(const QImage& picture, int x, int y) { return qGray(picture.pixel(x, y)) > 128; }
    QImage Picture(int view = 0) const { return views[view]->Surface().Front().copy(); }
    // Which of the pixels x0..x1 on row y are lit, as a string of '#' and '.'.
    static std::string Row(const QImage& picture, int y, int x0, int x1)
    {
        std::string row;
        for (int x = x0; x <= x1; ++x)
            row += Lit(picture, x, y) ? '#' : '.';
        return row;
    }

    krt::CChangeTransactionManager transactions;
    IEventNotify sink;
    std::unique_ptr<CQUOR> quor;
    std::unique_ptr<CQUORView> views[2];
};

TEST_F(PreviewMark, WindowFromTheLeftIsSolidFromTheRightDashed)
{
    const krt::Ref<COperationSkeletonMark> solid = COperationSkeletonMark::Create(0xFFFFFF);
    solid->AddSelectionRect({20, 70, 0}, {80, 20, 0});
    solid->Draw(views[0].get(), MarkFlag::Draw);
    QImage picture = Picture();
    EXPECT_EQ(Row(picture, 30, 20, 39), "####################");
    EXPECT_TRUE(Lit(picture, 20, 50) && Lit(picture, 80, 50) && Lit(picture, 50, 80));
    solid->Draw(views[0].get(), MarkFlag::Draw); // drawn again: gone
    EXPECT_EQ(Row(Picture(), 30, 20, 39), "....................");

    const krt::Ref<COperationSkeletonMark> dashed = COperationSkeletonMark::Create(0xFFFFFF);
    dashed->AddSelectionRect({80, 70, 0}, {20, 20, 0});
    dashed->Draw(views[0].get(), MarkFlag::Draw);
    picture = Picture();
    // Five pixels on, five off, from the left end.
    EXPECT_EQ(Row(picture, 30, 20, 39), "#####.....#####.....");
}

TEST_F(PreviewMark, SidesOutsideTheVisibleWindowAreNotDrawn)
{
    const krt::Ref<COperationSkeletonMark> mark = COperationSkeletonMark::Create(0xFFFFFF);
    mark->AddSelectionRect({50, 80, 0}, {150, 40, 0}); // beyond the right edge
    mark->Draw(views[0].get(), MarkFlag::Draw);
    const QImage picture = Picture();
    EXPECT_TRUE(Lit(picture, 50, 30));   // the left side
    EXPECT_TRUE(Lit(picture, 99, 20));   // the top side, up to the window's edge
    EXPECT_FALSE(Lit(picture, 100, 40)); // no right side at the window's edge
    EXPECT_FALSE(Lit(picture, 100, 50));
}

TEST_F(PreviewMark, ItemsOfOneViewShowOnlyThere)
{
    const krt::Ref<COperationSkeletonMark> mark = COperationSkeletonMark::Create(0xFFFFFF);
    EXPECT_FALSE(mark->HasElements());
    mark->AddConstructionLine({10, 50, 0}, {90, 50, 0}, views[0].get());
    mark->AddRect({10, 10, 0}, {30, 30, 0});
    EXPECT_TRUE(mark->HasElements());
    const QImage before = Picture(1);
    mark->Draw(views[1].get(), MarkFlag::Draw);
    const QImage other = Picture(1);
    EXPECT_FALSE(Lit(other, 50, 50)); // the line belongs to the first view
    EXPECT_TRUE(Lit(other, 20, 90));  // the rectangle to every view
    mark->Draw(views[0].get(), MarkFlag::Draw);
    const QImage own = Picture(0);
    EXPECT_TRUE(Lit(own, 50, 50));
    EXPECT_TRUE(Lit(own, 10, 80));
    mark->Draw(views[1].get(), MarkFlag::Draw);
    EXPECT_TRUE(Picture(1) == before);
}

} // namespace
