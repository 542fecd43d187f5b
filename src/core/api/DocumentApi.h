#pragma once
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/String.h"

#include <cstdint>

class CQUOR;
class CQUORView;
namespace view {
class IFontQUOR;
}
namespace qor {
class CEnt;
class CEntCollection;
class CStyle;
class CUcs;
} // namespace qor

// The document-level services of the library: user coordinate systems, the selection without notification,
// emptying a drawing, fonts and the process-wide display switches.

// --- user coordinate systems (id 114 on each change)
// Makes the named system current.
void SetCurUcs(CQUOR& cad, const qor::CUcs* ucs);
// Makes an unnamed system of the origin and axes current.
void SetCurUcs(CQUOR& cad, const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
               const krt::geom::VECTOR_3D& yAxis);
// Predefined system 2, looking down from above.
void SetTopUcs(CQUOR& cad);
// Predefined system 3, looking up from below.
void SetBottomUcs(CQUOR& cad);
// Predefined system 4.
void SetLeftUcs(CQUOR& cad);
// Predefined system 5.
void SetRightUcs(CQUOR& cad);
// Predefined system 6.
void SetFrontUcs(CQUOR& cad);
// Predefined system 7.
void SetBackUcs(CQUOR& cad);
// The current origin with the X and Y axes of the view's projection.
void SetUcsFromView(CQUOR& cad, const CQUORView& view);
// The current system rotated by radians about its own X axis.
void RotateUcsX(CQUOR& cad, double radians);
// About its own Y axis.
void RotateUcsY(CQUOR& cad, double radians);
// About its own Z axis.
void RotateUcsZ(CQUOR& cad, double radians);

// --- extents and selection (no notification to the host or the listeners)
// The bounding box of every entity of the document; an invalid region when there is none.
krt::geom::RECT_3D GetDataVolume(CQUOR& cad);
// The selected entities in the order they were selected.
const qor::CEntCollection& GetSelectedEntCollection(const CQUOR& cad);
// How many entities are selected.
std::uint32_t GetNoSelectedEnts(const CQUOR& cad);
// Adds the entity to the selection.
void DoSelectEnt(CQUOR& cad, qor::CEnt* ent);
// Adds the entity to the selection, or takes it out.
void DoSelectEnt(CQUOR& cad, qor::CEnt* ent, bool select);
// Takes the entity out of the selection.
void DoDeselectEnt(CQUOR& cad, qor::CEnt* ent);
// Empties the selection.
void DoDeselectAll(CQUOR& cad);

// Empties the drawing: every entity goes, layer 0, the continuous linetype, the default text style and the
// World system become current, unused table items are purged and the user coordinate systems removed. What
// the controller remembered of removed items (last block and attribute definition, isolated layers) is cleared.
void ResetDrawing(CQUOR& cad);

// The colour index the entity is drawn with.
short GetRealColorOfEnt(const qor::CEnt& ent);

// --- fonts
// The CAD font of that name (null when none is registered).
view::IFontQUOR* CreateCADFont(const char* name);
// Gives the style the font of that name; false when there is none.
bool SetFontOfStyle(const char* name, qor::CStyle* style);

// --- process-wide switches
// Whether the clipboard holds something that paste accepts.
bool IsPasteEnabled();
// The host's availability of dynamic input (nothing before the command line made it).
void EnableDynamicInput(bool enabled);
// Whether views draw selected entities in the selection colour.
bool DoColorSelectedEnts();
// Sets that switch for every document.
void SetDoColorSelectedEnts(bool on);
