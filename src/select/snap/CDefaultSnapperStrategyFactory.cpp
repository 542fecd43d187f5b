#include "select/snap/ISnapperStrategy.h"

krt::Ref<ISnapperStrategy>
CDefaultSnapperStrategyFactory::CreateStrategy(CQUORView& view, const krt::geom::PNT_2D& cursor, double ax, double ay)
{
    (void)view, (void)cursor, (void)ax, (void)ay;
    return {};
}
