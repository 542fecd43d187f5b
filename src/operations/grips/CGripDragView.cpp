/*
 * Adapts a view to the Start that works on plain positions, copying its grip positions in index
 * order and passing its viewport, its projection and the system grip size.
 */
#include "operations/grips/CGripDrag.h"

#include "core/CSystemVars.h"
#include "operations/grips/CGripHandler.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <vector>

bool CGripDrag::Start(CGripHandler& handler, const CQUORView& view, std::uint32_t hot)
{
    // Returning here leaves an earlier drag untouched.
    if (!view.GetWndVpt() || !view.GetViewDrawMgr())
        return false;
    std::vector<krt::geom::PNT_2D> shown(view.GetNoGrips());
    for (std::uint32_t i = 0; i < shown.size(); ++i)
        shown[i] = view.GetGripPos(i);
    return Start(handler, shown, *view.GetWndVpt(), view.GetViewDrawMgr()->GetProjSys(),
                 CSystemVars::GetInstance().GetGripsDim(), hot);
}
