#pragma once
#include "platform/geometry/Rect.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/String.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/window/GDrawTools.h"

#include <cstdint>

class CQUOR;
class IAngleConverter;
class ICoordConverter;
namespace qor {
class CDimStyle;
class CLayer;
class CLtype;
class COverriddenDimStyle;
class CStyle;
class CUcs;
struct TDimStyle;
} // namespace qor

// The settings of a document as the host and the dialogs read and write them: the controller's drawing and
// graphic settings, and the current table items kept by the model. Each setter announces its variable id.

// --- drawing settings
// The drawing limits, (0, 0) to (420, 297) at first.
krt::geom::RECT_2D GetLims(const CQUOR& cad);
// Announces 101 when a corner changes.
void SetLims(CQUOR& cad, const krt::geom::RECT_2D& limits);
// The elevation of new points.
double GetElevation(const CQUOR& cad);
// Announces 102 on a change.
void SetElevation(CQUOR& cad, double elevation);
// The thickness of new entities; 0 for none.
double GetThickness(const CQUOR& cad);
// Announces 103 always.
void SetThickness(CQUOR& cad, double thickness);
// The global linetype scale.
double GetLtypeScale(const CQUOR& cad);
// Announces 104 on a change.
void SetLtypeScale(CQUOR& cad, double scale);
// The width of new polylines.
double GetPLineWid(const CQUOR& cad);
// Announces 105 always.
void SetPLineWid(CQUOR& cad, double width);
// Whether points are drawn orthogonally to the last one.
bool IsOrtho(const CQUOR& cad);
// Announces 110 always.
void SetOrtho(CQUOR& cad, bool on);
// Whether a polyline's linetype runs on across its vertices.
bool IsPLineGen(const CQUOR& cad);
// Announces 111 always.
void SetPLineGen(CQUOR& cad, bool on);

// --- unit and angle systems
// Format (2, decimal) and precision of the coordinate converter.
void GetUnitSystem(const CQUOR& cad, unsigned& format, unsigned& precision);
// A new decimal converter with the precision; announces 115.
void SetUnitSystem(CQUOR& cad, unsigned format, unsigned precision);
// The coordinate converter; a holder that keeps it adds its own reference.
ICoordConverter* GetUnitConverter(const CQUOR& cad);
// Format (0 degrees, 2 grads, 3 radians), start direction in radians, and direction.
void GetAngleSystem(const CQUOR& cad, short& format, double& start, bool& clockWise);
// A new angle converter (degrees from east for an unknown format); announces 113.
void SetAngleSystem(CQUOR& cad, short format, double start, bool clockWise);
// Valid until the next change of the angle system.
const IAngleConverter& GetAngleConverter(const CQUOR& cad);

// --- user coordinate system and axis names
// The current user coordinate system's origin and axes.
const krt::geom::CRightRefSys& GetCurUcsRefSys(const CQUOR& cad);
// The current named system; null when it was set from an origin and axes.
const qor::CUcs* GetCurUcs(const CQUOR& cad);
// The names shown for the three axes.
void GetAxisNames(const CQUOR& cad, krt::String& x, krt::String& y, krt::String& z);
// Announces 118 always.
void SetAxisNames(CQUOR& cad, const krt::String& x, const krt::String& y, const krt::String& z);

// --- graphic settings
// The pick tolerance in pixels.
std::uint32_t GetDeltaPick(const CQUOR& cad);
// Announces 1 on a change.
void SetDeltaPick(CQUOR& cad, std::uint32_t pixels);
// The cross-hair size.
std::uint32_t GetCrossDim(const CQUOR& cad);
// Announces 2 on a change.
void SetCrossDim(CQUOR& cad, std::uint32_t size);
// The minimum text height, in pixels.
std::uint32_t GetMinTextHeight(const CQUOR& cad);
// Announces 3 on a change.
void SetMinTextHeight(CQUOR& cad, std::uint32_t pixels);
// Sets the minimum text height to 100000 (announced when it changes).
void DisactivateMinTextHeight(CQUOR& cad);
// The background colour of the views.
krt::GColor GetClrGrphWndBkGrnd(const CQUOR& cad);
// Adjusts the palette to stay visible on it; announces 4 on a change.
void SetClrGrphWndBkGrnd(CQUOR& cad, krt::GColor colour);
// The cross-hair colour as chosen.
krt::GColor GetClrLogCrossHair(const CQUOR& cad);
// The colour the cross-hair is drawn in over the background.
krt::GColor GetClrImpCrossHair(const CQUOR& cad);
// Announces 5 on a change.
void SetClrCrossHair(CQUOR& cad, krt::GColor colour);
// The colour of selected entities.
krt::GColor GetClrEntSelected(const CQUOR& cad);
// Announces 6 on a change.
void SetClrEntSelected(CQUOR& cad, krt::GColor colour);
// The grid colour.
krt::GColor GetClrGrid(const CQUOR& cad);
// Announces 7 on a change.
void SetClrGrid(CQUOR& cad, krt::GColor colour);
// Whether polylines show their direction with arrows.
bool GetShowPolyDir(const CQUOR& cad);
// The palette index of those arrows.
std::uint32_t GetPolyDirColorIndex(const CQUOR& cad);
// The size of those arrows.
std::uint32_t GetPolyDirDim(const CQUOR& cad);
// Announces 11 when any of the three changes.
void SetPolyDir(CQUOR& cad, bool show, std::uint32_t colourIndex, std::uint32_t size);
// Palette colour of 1..255 (entry 1 for any other index).
const krt::GColor& GetClrNo(const CQUOR& cad, long index);
// Pen of 1..255 (that of entry 1 for any other index).
const krt::GPen& GetPenNo(const CQUOR& cad, long index);

// --- current table items of the model
// The layer of new entities.
qor::CLayer* GetCurLayer(const CQUOR& cad);
// Makes the layer current.
void SetCurLayer(CQUOR& cad, qor::CLayer* layer);
// The linetype of new entities.
qor::CLtype* GetCurLtype(const CQUOR& cad);
// Makes the linetype current.
void SetCurLtype(CQUOR& cad, qor::CLtype* ltype);
// The text style of new texts.
qor::CStyle* GetCurStyle(const CQUOR& cad);
// Makes the text style current.
void SetCurStyle(CQUOR& cad, qor::CStyle* style);
// The dimension style of new dimensions, with its overrides.
const qor::COverriddenDimStyle& GetCurDimStyle(const CQUOR& cad);
// Makes the dimension style current with its overrides.
void SetCurDimStyle(CQUOR& cad, const qor::COverriddenDimStyle& style);
// Makes the dimension style current with the given overriding values.
void SetCurDimStyle(CQUOR& cad, qor::CDimStyle* style, const qor::TDimStyle& overrides);
// The colour index of new entities (0 by block, 256 by layer).
short GetCurColor(const CQUOR& cad);
// In one bracket of the tables' own change events.
void SetCurColor(CQUOR& cad, short colour);
// The line width of new entities.
qor::enumLineWidth GetCurLineWidth(const CQUOR& cad);
// In one bracket of the tables' own change events.
void SetCurLineWidth(CQUOR& cad, qor::enumLineWidth width);
