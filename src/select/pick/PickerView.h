#pragma once
#include "platform/geometry/WndVpt.h"
#include "platform/render/IRendition.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/strategy/IQUORViewStrategy.h"

// World units per pixel of the view's current rendition; 0 without a view or a rendition.
inline double PixelSizeOf(const CQUORView* view)
{
    if (!view || !view->GetViewStrategy())
        return 0;
    render::IRendition* rendition = view->GetViewStrategy()->GetDrawMgr().GetRendition();
    const krt::geom::CWndVpt* viewport = rendition ? rendition->GetWndVpt() : nullptr;
    return viewport ? viewport->GetPixelSize() : 0;
}
