/*
 * Combines the rights of an entity's user type with the state of its drawing, layer or linetype,
 * and compares numbers with a tolerance.
 */
#include "dialogs/common/EntityRules.h"

#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"

#include <cmath>

bool EntGrants(const qor::CEnt& ent, std::uint32_t right)
{
    const qor::CQuorUserType* type = ent.GetUserType();
    return type && type->CanPerform(right);
}

bool InSpecialDrawing(const qor::CEnt& ent)
{
    const qor::CDrawing* drawing = ent.GetDrawing();
    return drawing && drawing->GetTypeId() != 0;
}

bool CanChangeEntDrawing(const qor::CEnt& ent)
{
    return EntGrants(ent, qor::right::DrawingRow) && !InSpecialDrawing(ent);
}

bool CanChangeEntLayer(const qor::CEnt& ent)
{
    // An entity without a layer needs only the right.
    return EntGrants(ent, qor::right::LayerRow) && (!ent.GetLayer() || ent.GetLayer()->CanBeChangedFromEnt());
}

bool CanChangeEntLtype(const qor::CEnt& ent)
{
    return EntGrants(ent, qor::right::LtypeRow) && (!ent.GetLtype() || ent.GetLtype()->CanBeChangedFromEnt());
}

bool SameValue(double a, double b)
{
    // An infinite b would make the tolerance infinite and match every finite a; NaN equals
    // nothing, itself included.
    if (!std::isfinite(b))
        return a == b;
    // The fixed term serves values near 0, the relative one large values: for b = 1e6 the
    // tolerance is about 1e-6.
    return std::abs(a - b) <= std::abs(b) * 1e-12 + 1e-12;
}
