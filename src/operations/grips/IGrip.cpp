/*
 * Adds a default grip's preview entity to the operation's mark, or nothing when the preview is
 * null.
 */
#include "operations/grips/IGrip.h"

#include "operations/preview/COperationSkeletonMark.h"
#include "platform/model/entities/CEnt.h"

void CDefaultGrip::DrawDrag(const krt::geom::PNT_3D& point, COperationSkeletonMark& mark) const
{
    if (krt::Ref<qor::CEnt> preview = GetDragPreview(point))
        mark.AddEntity(*preview, false);
}
