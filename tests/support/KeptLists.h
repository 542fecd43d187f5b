#pragma once
// What a view keeps between edits (its display lists, in display order, and its picture) and what lists built
// anew from the model give: after any edits the two must be equal.

#include "displaylist/ents/CDisplayBlock.h"
#include "displaylist/ents/CDisplayBlockInsert.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/IBlockQuery.h"
#include "platform/model/tables/CBlock.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace qor::test {

struct TDisplayRow
{
    const qor::CEnt* ent;
    std::uint32_t word;
    krt::geom::RECT_2D region;
    // Kept apart by its list as drawing beyond its region: a mark that the model's changes must keep true.
    bool drawnBeyond = false;
    friend bool operator==(const TDisplayRow&, const TDisplayRow&) = default;
};

// The same entity, colour word and mark of drawing beyond the region, and regions equal but for rounding: a
// region measured against the view (a fixed insert's, in pixels about its insertion point) differs in its last
// digits when it was measured at another window. A fixed insert's region is the difference of two map-sized
// coordinates divided by the pixel size, so its rounding grows as the view zooms in; it is allowed a thousandth
// of a pixel, which moves no pick, or at a pixel size given, as many pixels as a few units in the last place of
// its insertion point's coordinates make, where the view is zoomed in so far that those are more.
inline bool SameButRounding(const TDisplayRow& a, const TDisplayRow& b, double pixelSize = 0.0)
{
    constexpr double kLastPlaces = 16.0;
    double pixels = 0.0;
    if (a.ent && a.ent->GetType() == qor::EntType::FixedInsert) {
        pixels = 1e-3;
        if (pixelSize > 0.0) {
            const krt::geom::PNT_3D& p = static_cast<const qor::CEntBlockInsert*>(a.ent)->GetInsertPnt();
            const double magnitude = std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)});
            pixels = std::max(pixels, kLastPlaces * std::numeric_limits<double>::epsilon() * magnitude / pixelSize);
        }
    }
    // A region far out (a text at 1e20) is measured in coordinates that mix its x and y: either may be off by a
    // few units in the last place of the larger.
    const krt::geom::RECT_2D& r = a.region;
    const krt::geom::RECT_2D& q = b.region;
    const double magnitude = std::max({std::abs(r.xmin), std::abs(r.ymin), std::abs(r.xmax), std::abs(r.ymax),
                                       std::abs(q.xmin), std::abs(q.ymin), std::abs(q.xmax), std::abs(q.ymax)});
    const double mixed = kLastPlaces * std::numeric_limits<double>::epsilon() * magnitude;
    const auto close = [pixels, mixed](double x, double y) {
        return x == y || std::abs(x - y) <= std::max({pixels, mixed, 1e-9 * std::max({1.0, std::abs(x), std::abs(y)})});
    };
    return a.ent == b.ent && a.word == b.word && a.drawnBeyond == b.drawnBeyond &&
           close(a.region.xmin, b.region.xmin) && close(a.region.ymin, b.region.ymin) &&
           close(a.region.xmax, b.region.xmax) && close(a.region.ymax, b.region.ymax);
}

// What the view's lists hold, in display order.
inline std::vector<TDisplayRow> DisplayRows(const CQUORView& view)
{
    std::vector<TDisplayRow> rows;
    for (const TDisplayListPair& pair : view.GetDisplayListManager()->GetLists())
        for (const CDisplayEnt* ent = pair.list->First(); ent; ent = ent->Next())
            rows.push_back({ent->GetEnt(), ent->GetWord(), ent->GetRegion(), ent->IsDrawnBeyondRegion()});
    return rows;
}

// The picture the view shows once redrawn from what it keeps, whole: a draw cut into time slices is painted on
// to its end, as the window would be, so that what is compared is never the part of a picture drawn so far.
inline QImage ViewPicture(CQUORView& view)
{
    // Every slice draws thousands of entities: the bound only keeps a draw that never ends from hanging a test.
    constexpr int kMaxPaints = 100000;
    view.RedrawView();
    view.UpdateWindow();
    for (int paints = 1; view.GetViewDrawMgr()->IsDrawInterrupted() && paints < kMaxPaints; ++paints)
        view.UpdateWindow();
    EXPECT_FALSE(view.GetViewDrawMgr()->IsDrawInterrupted()) << "a sliced draw that does not end";
    return view.Surface().Front().copy();
}

// The lists and the picture of lists built again from the model.
inline std::pair<std::vector<TDisplayRow>, QImage> Regenerated(CQUORView& view)
{
    view.GetDisplayListManager()->Invalidate();
    QImage picture = ViewPicture(view);
    return {DisplayRows(view), picture};
}

// Every display entity the view keeps is one of an entity of the drawing, and the list of a block appearance
// holds the entities its block holds now, in their order. Pointers are compared, never followed: lists that fail
// this may point at entities that are gone.
inline testing::AssertionResult ListsHoldTheModel(const CQUORView& view, const std::vector<CEnt*>& drawing)
{
    for (const TDisplayListPair& pair : view.GetDisplayListManager()->GetLists())
        for (const CDisplayEnt* shown = pair.list->First(); shown; shown = shown->Next()) {
            if (std::find(drawing.begin(), drawing.end(), shown->GetEnt()) == drawing.end())
                return testing::AssertionFailure() << "a display entity of an entity not in the drawing";
            const CDisplayBlock* appearance =
                shown->IsInsert() ? static_cast<const CDisplayBlockInsert*>(shown)->GetBlock() : nullptr;
            if (!appearance)
                continue;
            std::vector<const CEnt*> drawn, held;
            for (const CDisplayEnt* inner = appearance->GetList().First(); inner; inner = inner->Next())
                drawn.push_back(inner->GetEnt());
            CEntTable::Walk walk(shown->GetEnt()->GetBlockQuery()->GetBlock()->GetEntTable());
            while (const CEnt* ent = walk.GetNext())
                if (ent->GetType() != EntType::Attdef)
                    held.push_back(ent);
            if (drawn != held)
                return testing::AssertionFailure() << "a block list of " << drawn.size()
                                                   << " display entities holds others than its block's " << held.size();
        }
    return testing::AssertionSuccess();
}

} // namespace qor::test
