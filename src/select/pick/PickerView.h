#pragma once
#include "core/CQUOR.h"
#include "platform/geometry/WndVpt.h"
#include "platform/render/IRendition.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <vector>

class IEntSelectorStrategy;

// The filters a selector asks in turn: the controller's select filters (when asked for), then the caller's own.
inline std::vector<IEntSelectorStrategy*> FilterChain(const CQUORView& view, IEntSelectorStrategy* strategy,
                                                      bool useControllerFilters)
{
    std::vector<IEntSelectorStrategy*> chain;
    if (useControllerFilters)
        for (const krt::Ref<IEntSelectorStrategy>& filter :
             view.GetViewStrategy()->GetQUOR()->GetSelectFilterStrategySet())
            chain.push_back(filter.get());
    if (strategy)
        chain.push_back(strategy);
    return chain;
}

// World units per pixel of the view's current rendition; 0 without a view or a rendition.
inline double PixelSizeOf(const CQUORView* view)
{
    if (!view || !view->GetViewStrategy())
        return 0;
    render::IRendition* rendition = view->GetViewStrategy()->GetDrawMgr().GetRendition();
    const krt::geom::CWndVpt* viewport = rendition ? rendition->GetWndVpt() : nullptr;
    return viewport ? viewport->GetPixelSize() : 0;
}
