/*
 * Gives the modify commands their pick filter, tolerant comparison and private copy of the
 * selection.
 */
#include "commands/modify/ModifyCommon.h"

#include "core/api/DocumentApi.h"
#include "select/filter/CEntSelectorStrategies.h"

#include <cmath>

namespace modify {

krt::Ref<IEntSelectorStrategy> KindFilter(std::initializer_list<qor::EntType> kinds, bool selectedToo)
{
    // Kinds start out barred, so an empty list lets none through.
    CEntPermissionArray permissions{};
    for (const qor::EntType kind : kinds)
        permissions[qor::ToCode(kind)] = 1;
    if (selectedToo)
        return CEntSelectorPermissionStrategy::Create(permissions);
    return CEntSelectorPermissionSelectedExcludedStrategy::Create(permissions);
}

bool IsEqual(double a, double b) noexcept
{
    // With an infinite b the margin below would be infinite too and accept a finite a.
    if (!std::isfinite(b))
        return a == b;
    // For b = 1000 the margin is 1e-9 + 1e-12.
    return std::abs(a - b) <= std::abs(b) * 1e-12 + 1e-12;
}

bool IsEqualXY(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b) noexcept
{
    return IsEqual(a.x, b.x) && IsEqual(a.y, b.y);
}

qor::CEntCollection WorkingSet(const CQUOR& quor)
{
    qor::CEntCollection ents;
    ents.AddAll(GetSelectedEntCollection(quor));
    return ents;
}

} // namespace modify
