/*
 * Makes a new default strategy for every call, bound to the given view, cursor and aperture.
 */
#include "select/snap/ISnapperStrategy.h"

krt::Ref<ISnapperStrategy>
CDefaultSnapperStrategyFactory::CreateStrategy(CQUORView& view, const krt::geom::PNT_2D& cursor, double ax, double ay)
{
    return krt::MakeRef<CDefaultSnapperStrategy>(view, cursor, ax, ay);
}
