/*
 * Answers questions about a linetype by scanning its elements, and holds a modulo helper; an empty
 * pattern gives false for both scans.
 */
#include "view/linetype/LtypeTraits.h"

#include "platform/model/tables/CLtype.h"

#include <cmath>

namespace view {

bool LtypeHasSolidEnds(const qor::CLtype& ltype)
{
    // Only simple elements count: a text element of positive length does not make the ends solid.
    for (std::uint32_t i = 0; i < ltype.GetNoDashes(); ++i)
        if (ltype.GetDash(i).IsSimple() && ltype.GetDash(i).GetLength() > 0.0)
            return true;
    return false;
}

double LtypeReferenceLength(const qor::CLtype& ltype)
{
    return ltype.GetPatternLength();
}

bool LtypeFollowsLine(const qor::CLtype& ltype)
{
    for (std::uint32_t i = 0; i < ltype.GetNoDashes(); ++i)
        if (!ltype.GetDash(i).IsSimple())
            return true;
    return false;
}

double FmodPositive(double x, double y)
{
    return x >= 0.0 ? std::fmod(x, y) : y - std::fmod(-x, y);
}

} // namespace view
