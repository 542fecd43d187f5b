/*
 * Asks a view's display list manager for the display entities near a rectangle and wraps the
 * answer in an iterator.
 */
#include "select/pick/CDisplayEntCandidates.h"

#include "displaylist/manager/CDisplayListManager.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/strategy/IQUORViewStrategy.h"

krt::Ref<IDisplayEntIterator> CDisplayEntCandidates::Near(const CQUORView& view, const krt::geom::RECT_2D& rect)
{
    CQuorViewDrawMgr& drawer = view.GetViewStrategy()->GetDrawMgr();
    drawer.UpdateDisplayEntRegions();
    CDisplayListManager* lists = drawer.GetDisplayListManager();
    // Without a manager the result is an iterator over nothing, not a null one.
    return krt::MakeRef<CDisplayEntCandidates>(lists ? lists->FindDisplayEnts(rect) : std::vector<CDisplayEnt*>{});
}
