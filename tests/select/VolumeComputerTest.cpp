/*
 * Follows the bounding box of a document's entities through its valid and invalid states. Asking
 * for the box computes it and makes it valid; from then on an added entity enlarges it, until an
 * invalidation forces the next request to start again from the drawing.
 */
#include "SelectFixtures.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/entities/CEntLine.h"
#include "select/extents/CEntVolumeComputer.h"
#include "support/ModelEntities.h"

#include <gtest/gtest.h>

namespace {

TEST(VolumeComputer, GrowsWhileValidAndRecomputesAfterInvalidation)
{
    krt::Ref<qor::CData> data = selecttest::NewData();
    qor::CDrawingManager& drawings = data->GetDrawingManager();
    drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
    qor::CDrawing* drawing = drawings.AddDrawing(0, "Strato 1", true, false, false, true);
    ASSERT_NE(drawing, nullptr);
    CEntVolumeComputer volume(data.get());

    // An empty document has no valid region, yet the computation counts as done, so the computer
    // is valid afterwards.
    EXPECT_FALSE(volume.GetBdry().validRegion());
    EXPECT_TRUE(volume.IsValid());

    qor::CEntLine* near = qor::test::AddNewEnt<qor::CEntLine>(*data, *drawing);
    near->SetLine({0, 0, 0}, {10, 5, 1});
    // The request above left an empty box marked valid, so the new line shows up only after this
    // call.
    volume.Invalidate();
    EXPECT_EQ(volume.GetBdry(), krt::geom::RECT_3D({0, 0, 0}, {10, 5, 1}));

    // Added while valid: grown in place.
    qor::CEntLine* far = qor::test::AddNewEnt<qor::CEntLine>(*data, *drawing);
    far->SetLine({2500000, 5000000, 0}, {2500001, 5000001, 0});
    // Called after SetLine, so that the box grows by the line's final position.
    volume.AddEnt(*far);
    EXPECT_EQ(volume.GetBdry(), krt::geom::RECT_3D({0, 0, 0}, {2500001, 5000001, 1}));

    // Invalid: adding does nothing and the next request recomputes everything, that line included.
    volume.Invalidate();
    krt::Ref<qor::CEntLine> outside = qor::test::MakeEnt<qor::CEntLine>(*data);
    outside->SetLine({-100, -100, -100}, {-99, -99, -99});
    volume.AddEnt(*outside);
    EXPECT_EQ(volume.GetBdry(), krt::geom::RECT_3D({0, 0, 0}, {2500001, 5000001, 1}));
}

} // namespace
