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
void SetCurUcs(CQUOR& cad, const qor::CUcs* ucs);
void SetCurUcs(CQUOR& cad, const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
               const krt::geom::VECTOR_3D& yAxis);
// The predefined systems 2 to 7.
void SetTopUcs(CQUOR& cad);
void SetBottomUcs(CQUOR& cad);
void SetLeftUcs(CQUOR& cad);
void SetRightUcs(CQUOR& cad);
void SetFrontUcs(CQUOR& cad);
void SetBackUcs(CQUOR& cad);
// The current origin with the X and Y axes of the view's projection.
void SetUcsFromView(CQUOR& cad, const CQUORView& view);
// The current system rotated about its own axis by radians.
void RotateUcsX(CQUOR& cad, double radians);
void RotateUcsY(CQUOR& cad, double radians);
void RotateUcsZ(CQUOR& cad, double radians);

// --- extents and selection (no notification to the host or the listeners)
// The bounding box of every entity of the document; an invalid region when there is none.
krt::geom::RECT_3D GetDataVolume(CQUOR& cad);
const qor::CEntCollection& GetSelectedEntCollection(const CQUOR& cad);
std::uint32_t GetNoSelectedEnts(const CQUOR& cad);
void DoSelectEnt(CQUOR& cad, qor::CEnt* ent);
void DoSelectEnt(CQUOR& cad, qor::CEnt* ent, bool select);
void DoDeselectEnt(CQUOR& cad, qor::CEnt* ent);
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
void SetDoColorSelectedEnts(bool on);
