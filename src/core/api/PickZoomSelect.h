#pragma once
#include "platform/geometry/Point.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/CPolyValue.h"
#include "platform/kit/String.h"
#include "platform/model/core/ModelTypes.h"

#include <cstdint>
#include <vector>

class CQUOR;
class CQUORView;
class IEntSelectorStrategy;
namespace krt {
class GWnd;
}
namespace qor {
class CEnt;
class CEntCollection;
class CUcs;
} // namespace qor

// Picking, panning and zooming, the current UCS as a named one, selection with notification, and a few small
// services of a document or view.

// --- picking
// The best hit at the point with half sizes dx, dy (the base insert for a hit inside a block), or null.
qor::CEnt* PickEntity(const CQUORView& view, const krt::geom::PNT_2D& point, double dx, double dy,
                      IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus locked, bool flag);
// The same, also giving the best-hit entity and the code of the part hit.
qor::CEnt* PickEntity(const CQUORView& view, const krt::geom::PNT_2D& point, double dx, double dy,
                      IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus locked, bool flag,
                      qor::CEnt*& hit, unsigned& hitCode);
// Appends every entity hit, at most maxCount of them.
void PickEntities(const CQUORView& view, const krt::geom::PNT_2D& point, double dx, double dy,
                  IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus locked, bool flag, int maxCount,
                  std::vector<qor::CEnt*>& hits);

// --- pan and zoom
// Moves the window centre by (dx, dy) world units and redraws.
void PanView(CQUORView& view, double dx, double dy);
// The window moves a third of its width: the picture shifts left.
void PanLeftView(CQUORView& view);
// The window moves a third of its width the other way.
void PanRightView(CQUORView& view);
// By a third of the window's height, downwards in y.
void PanUpView(CQUORView& view);
// By a third of the window's height, upwards in y.
void PanDownView(CQUORView& view);
// Nothing when the rectangle is the window already or no valid region.
void ZoomRegion(CQUORView& view, const krt::geom::RECT_2D& region, bool unused = false);
// The box projected by the view; nothing when it cannot be.
void ZoomRegion(CQUORView& view, const krt::geom::RECT_3D& box, bool unused = false);
// To the document's limits.
void ZoomAll(CQUORView& view, bool unused = false);
// To the extents of everything the view shows.
void ZoomExtents(CQUORView& view, bool unused = false);

// --- extents
// The projected extents of every entity; an empty region when there is none.
krt::geom::RECT_2D GetExtentBdry(const CQUOR& cad, const krt::geom::CProjSys& proj, const krt::geom::CWndVpt* viewport);
// The extents of all drawings in the view's projection, grown by the images the view shows.
krt::geom::RECT_2D GetExtentRect(const CQUORView& view);

// --- user coordinate systems
// The current unnamed system added to the table under the name and made current; null when a named one is
// current already.
qor::CUcs* AddCurUcs(CQUOR& cad, const krt::String& name);

// --- selection, each with one notice on the document's change events
// Selects the entity (when it is not) and announces it selected.
void NtfySelectedEnt(CQUOR& cad, qor::CEnt* ent);
// Selects each entity not yet selected and announces the whole collection.
void NtfySelectedEnt(CQUOR& cad, qor::CEntCollection& ents);
// Deselects the entity (when it is) and announces it deselected.
void NtfyDeselectedEnt(CQUOR& cad, qor::CEnt* ent);
// Deselects each selected entity and announces the whole collection.
void NtfyDeselectedEnt(CQUOR& cad, qor::CEntCollection& ents);
// Nothing when nothing is selected.
void NtfyDeselectAll(CQUOR& cad);

// --- object snap
// The current operation's one-shot mask when it has one, else the running mask when the running snap is on,
// else 0.
std::uint32_t GetActiveSnapMask(const CQUOR& cad);
// The name of snap kind 1..11; empty for 0 and any other kind.
krt::String GetOSnapName(std::uint32_t kind);

// --- small services
// The string-entry dialog; true on OK with the text in value.
bool DlgGetString(krt::GWnd* parent, const krt::String& title, const krt::String& prompt, krt::String& value);
// The colour dialog from the value's index (none when empty); true on OK with the choice in out.
bool ShowColorDlg(CQUOR& cad, krt::GWnd* parent, const krt::CPolyValue& in, krt::CPolyValue& out);
// Every view of the document redraws.
void redrawAllViews(CQUOR& cad);
