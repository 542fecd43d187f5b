// What the dash walk needs to know of a linetype beyond its elements, derived from the pattern: whether its
// ends are drawn solid, the length its density is judged by, and whether its texts turn with the line.
#pragma once

namespace qor {
class CLtype;
}

namespace view {

// Ends are solid (half a dash, not a dot) when the pattern holds a dash of positive length.
bool LtypeHasSolidEnds(const qor::CLtype& ltype);
// The pattern is denser than a pixel when its whole length is: the walk then draws a plain line.
double LtypeReferenceLength(const qor::CLtype& ltype);
// Embedded texts are written along the line.
bool LtypeFollowsLine(const qor::CLtype& ltype);

// fmod that answers a value in [0, y) for negative x too.
double FmodPositive(double x, double y);

} // namespace view
