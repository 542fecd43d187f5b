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
krt::geom::RECT_2D GetLims(const CQUOR& cad);
void SetLims(CQUOR& cad, const krt::geom::RECT_2D& limits);
double GetElevation(const CQUOR& cad);
void SetElevation(CQUOR& cad, double elevation);
double GetThickness(const CQUOR& cad);
void SetThickness(CQUOR& cad, double thickness);
double GetLtypeScale(const CQUOR& cad);
void SetLtypeScale(CQUOR& cad, double scale);
double GetPLineWid(const CQUOR& cad);
void SetPLineWid(CQUOR& cad, double width);
bool IsOrtho(const CQUOR& cad);
void SetOrtho(CQUOR& cad, bool on);
bool IsPLineGen(const CQUOR& cad);
void SetPLineGen(CQUOR& cad, bool on);

// --- unit and angle systems
// Format (2, decimal) and precision of the coordinate converter.
void GetUnitSystem(const CQUOR& cad, unsigned& format, unsigned& precision);
void SetUnitSystem(CQUOR& cad, unsigned format, unsigned precision);
ICoordConverter* GetUnitConverter(const CQUOR& cad);
void GetAngleSystem(const CQUOR& cad, short& format, double& start, bool& clockWise);
void SetAngleSystem(CQUOR& cad, short format, double start, bool clockWise);
// Valid until the next change of the angle system.
const IAngleConverter& GetAngleConverter(const CQUOR& cad);

// --- user coordinate system and axis names
const krt::geom::CRightRefSys& GetCurUcsRefSys(const CQUOR& cad);
const qor::CUcs* GetCurUcs(const CQUOR& cad);
void GetAxisNames(const CQUOR& cad, krt::String& x, krt::String& y, krt::String& z);
void SetAxisNames(CQUOR& cad, const krt::String& x, const krt::String& y, const krt::String& z);

// --- graphic settings
std::uint32_t GetDeltaPick(const CQUOR& cad);
void SetDeltaPick(CQUOR& cad, std::uint32_t pixels);
std::uint32_t GetCrossDim(const CQUOR& cad);
void SetCrossDim(CQUOR& cad, std::uint32_t size);
std::uint32_t GetMinTextHeight(const CQUOR& cad);
void SetMinTextHeight(CQUOR& cad, std::uint32_t pixels);
// Every text is drawn as text again (minimum height 100000).
void DisactivateMinTextHeight(CQUOR& cad);
krt::GColor GetClrGrphWndBkGrnd(const CQUOR& cad);
void SetClrGrphWndBkGrnd(CQUOR& cad, krt::GColor colour);
krt::GColor GetClrLogCrossHair(const CQUOR& cad);
// The colour the cross-hair is drawn in over the background.
krt::GColor GetClrImpCrossHair(const CQUOR& cad);
void SetClrCrossHair(CQUOR& cad, krt::GColor colour);
krt::GColor GetClrEntSelected(const CQUOR& cad);
void SetClrEntSelected(CQUOR& cad, krt::GColor colour);
krt::GColor GetClrGrid(const CQUOR& cad);
void SetClrGrid(CQUOR& cad, krt::GColor colour);
bool GetShowPolyDir(const CQUOR& cad);
std::uint32_t GetPolyDirColorIndex(const CQUOR& cad);
std::uint32_t GetPolyDirDim(const CQUOR& cad);
void SetPolyDir(CQUOR& cad, bool show, std::uint32_t colourIndex, std::uint32_t size);
// Palette colour of 1..255 (entry 1 for any other index).
const krt::GColor& GetClrNo(const CQUOR& cad, long index);
// Pen of 1..255 (that of entry 1 for any other index).
const krt::GPen& GetPenNo(const CQUOR& cad, long index);

// --- current table items of the model
qor::CLayer* GetCurLayer(const CQUOR& cad);
void SetCurLayer(CQUOR& cad, qor::CLayer* layer);
qor::CLtype* GetCurLtype(const CQUOR& cad);
void SetCurLtype(CQUOR& cad, qor::CLtype* ltype);
qor::CStyle* GetCurStyle(const CQUOR& cad);
void SetCurStyle(CQUOR& cad, qor::CStyle* style);
const qor::COverriddenDimStyle& GetCurDimStyle(const CQUOR& cad);
void SetCurDimStyle(CQUOR& cad, const qor::COverriddenDimStyle& style);
void SetCurDimStyle(CQUOR& cad, qor::CDimStyle* style, const qor::TDimStyle& overrides);
short GetCurColor(const CQUOR& cad);
// In one bracket of the tables' own change events.
void SetCurColor(CQUOR& cad, short colour);
qor::enumLineWidth GetCurLineWidth(const CQUOR& cad);
// In one bracket of the tables' own change events.
void SetCurLineWidth(CQUOR& cad, qor::enumLineWidth width);
