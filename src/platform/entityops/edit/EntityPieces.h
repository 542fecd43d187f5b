#pragma once

#include <vector>

namespace qor {

class CEnt;
class CEntCollection;
class CObjectFactory;
struct TCurvePath;

// A part of a curve between two lengths from its start; on a closed curve `to` may pass its end and go on
// from its start.
struct TRange
{
    double from;
    double to;
};

// Lengths closer than this along the curve are one position.
double PathTolerance(const TCurvePath& path);

// Gives the entity the first range of its curve, in place, and makes new entities of the others into `pieces`
// (clones that keep every property). A circle cannot hold a part of itself: it is to be removed (`remove`)
// and every range becomes a new arc. Polylines come out open, as plain polylines through their visible
// vertices, arcs and widths kept segment by segment.
void ApplyPieces(CObjectFactory& factory, CEnt& ent, const TCurvePath& path, const std::vector<TRange>& ranges,
                 CEntCollection& pieces, bool& remove);

// Copies the attributes every kind shares (layer, linetype, colour, line width, linetype scale, thickness,
// extrusion, user type) onto an entity of another kind.
void CopyCommonAttributes(const CEnt& from, CEnt& to);

} // namespace qor
