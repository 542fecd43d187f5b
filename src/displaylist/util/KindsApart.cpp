/*
 * Decides which entities may be handled on several threads at once: plain geometry by its kind,
 * texts by the font of their style.
 */
#include "displaylist/util/KindsApart.h"

#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CStyle.h"
#include "view/fonts/CFontVect.h"

namespace displaylist {

bool IsHandledApart(const qor::CEnt& ent)
{
    // Fixed entities are refused whatever their kind; IsStrokeText refuses them too.
    if (ent.IsEntFixed())
        return false;
    switch (ent.GetType()) {
    case qor::EntType::Line:
    case qor::EntType::Point:
    case qor::EntType::Circle:
    case qor::EntType::Arc:
    case qor::EntType::Polyline3D:
        return true;
    case qor::EntType::Polyline2D:
        return !static_cast<const qor::CEntPolyline2D&>(ent).IsWide();
    default:
        return false;
    }
}

bool IsStrokeText(const qor::CEnt& ent, StrokeStyles& styles)
{
    if (ent.GetType() != qor::EntType::Text || ent.IsEntFixed())
        return false;
    const qor::CStyle* style = static_cast<const qor::CEntText&>(ent).GetText().GetStyle();
    if (!style)
        return false;
    // The linear search spares a dynamic_cast for a style already met. A new style is appended
    // below, so one list must not be shared between threads that call this.
    for (const auto& [known, stroke] : styles)
        if (known == style)
            return stroke;
    const bool stroke = dynamic_cast<const view::CFontVect*>(style->GetFont()) != nullptr;
    styles.emplace_back(style, stroke);
    return stroke;
}

} // namespace displaylist
