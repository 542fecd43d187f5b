#include "displaylist/util/KindsApart.h"

#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntPolyline2D.h"

namespace displaylist {

bool IsHandledApart(const qor::CEnt& ent)
{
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

} // namespace displaylist
