#include "core/api/DocumentSettings.h"

#include "core/CQUOR.h"
#include "core/CQUORVars.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/tables/CDimStyle.h"

namespace {

qor::CDataTables& Tables(const CQUOR& cad)
{
    return cad.GetData()->GetDataTables();
}

} // namespace

krt::geom::RECT_2D GetLims(const CQUOR& cad)
{
    return cad.GetVars().GetLims();
}
void SetLims(CQUOR& cad, const krt::geom::RECT_2D& limits)
{
    cad.GetVars().SetLims(limits);
}
double GetElevation(const CQUOR& cad)
{
    return cad.GetVars().GetElevation();
}
void SetElevation(CQUOR& cad, double elevation)
{
    cad.GetVars().SetElevation(elevation);
}
double GetThickness(const CQUOR& cad)
{
    return cad.GetVars().GetThickness();
}
void SetThickness(CQUOR& cad, double thickness)
{
    cad.GetVars().SetThickness(thickness);
}
double GetLtypeScale(const CQUOR& cad)
{
    return cad.GetVars().GetLtypeScale();
}
void SetLtypeScale(CQUOR& cad, double scale)
{
    cad.GetVars().SetLtypeScale(scale);
}
double GetPLineWid(const CQUOR& cad)
{
    return cad.GetVars().GetPLineWid();
}
void SetPLineWid(CQUOR& cad, double width)
{
    cad.GetVars().SetPLineWid(width);
}
bool IsOrtho(const CQUOR& cad)
{
    return cad.GetVars().IsOrtho();
}
void SetOrtho(CQUOR& cad, bool on)
{
    cad.GetVars().SetOrtho(on);
}
bool IsPLineGen(const CQUOR& cad)
{
    return cad.GetVars().IsPLineGen();
}
void SetPLineGen(CQUOR& cad, bool on)
{
    cad.GetVars().SetPLineGen(on);
}

void GetUnitSystem(const CQUOR& cad, unsigned& format, unsigned& precision)
{
    format = cad.GetVars().GetUnitFormat();
    precision = cad.GetVars().GetUnitPrecision();
}
void SetUnitSystem(CQUOR& cad, unsigned format, unsigned precision)
{
    cad.GetVars().SetUnitInfo(format, precision);
}
ICoordConverter* GetUnitConverter(const CQUOR& cad)
{
    return cad.GetVars().GetCoordConverter();
}
void GetAngleSystem(const CQUOR& cad, short& format, double& start, bool& clockWise)
{
    cad.GetVars().GetAngleSystem(format, start, clockWise);
}
void SetAngleSystem(CQUOR& cad, short format, double start, bool clockWise)
{
    cad.GetVars().SetAngleSystem(format, start, clockWise);
}
const IAngleConverter& GetAngleConverter(const CQUOR& cad)
{
    return cad.GetVars().GetAngleConverter();
}

const krt::geom::CRightRefSys& GetCurUcsRefSys(const CQUOR& cad)
{
    return cad.GetVars().GetCurUcsRefSys();
}
const qor::CUcs* GetCurUcs(const CQUOR& cad)
{
    return cad.GetVars().GetCurUcs();
}
void GetAxisNames(const CQUOR& cad, krt::String& x, krt::String& y, krt::String& z)
{
    cad.GetVars().GetAxisNames(x, y, z);
}
void SetAxisNames(CQUOR& cad, const krt::String& x, const krt::String& y, const krt::String& z)
{
    cad.GetVars().SetAxisNames(x, y, z);
}

std::uint32_t GetDeltaPick(const CQUOR& cad)
{
    return cad.GetVars().GetDeltaPick();
}
void SetDeltaPick(CQUOR& cad, std::uint32_t pixels)
{
    cad.GetVars().SetDeltaPick(pixels);
}
std::uint32_t GetCrossDim(const CQUOR& cad)
{
    return cad.GetVars().GetCrossDim();
}
void SetCrossDim(CQUOR& cad, std::uint32_t size)
{
    cad.GetVars().SetCrossDim(size);
}
std::uint32_t GetMinTextHeight(const CQUOR& cad)
{
    return cad.GetVars().GetMinTextHeight();
}
void SetMinTextHeight(CQUOR& cad, std::uint32_t pixels)
{
    cad.GetVars().SetMinTextHeight(pixels);
}
void DisactivateMinTextHeight(CQUOR& cad)
{
    cad.GetVars().DisactivateMinTextHeight();
}
krt::GColor GetClrGrphWndBkGrnd(const CQUOR& cad)
{
    return cad.GetVars().GetClrGrphWndBkGrnd();
}
void SetClrGrphWndBkGrnd(CQUOR& cad, krt::GColor colour)
{
    cad.GetVars().SetClrGrphWndBkGrnd(colour);
}
krt::GColor GetClrLogCrossHair(const CQUOR& cad)
{
    return cad.GetVars().GetClrLogCrossHair();
}
krt::GColor GetClrImpCrossHair(const CQUOR& cad)
{
    return cad.GetVars().GetClrImpCrossHair();
}
void SetClrCrossHair(CQUOR& cad, krt::GColor colour)
{
    cad.GetVars().SetClrCrossHair(colour);
}
krt::GColor GetClrEntSelected(const CQUOR& cad)
{
    return cad.GetVars().GetClrEntSelected();
}
void SetClrEntSelected(CQUOR& cad, krt::GColor colour)
{
    cad.GetVars().SetClrEntSelected(colour);
}
krt::GColor GetClrGrid(const CQUOR& cad)
{
    return cad.GetVars().GetClrGrid();
}
void SetClrGrid(CQUOR& cad, krt::GColor colour)
{
    cad.GetVars().SetClrGrid(colour);
}
bool GetShowPolyDir(const CQUOR& cad)
{
    return cad.GetVars().GetShowPolyDir();
}
std::uint32_t GetPolyDirColorIndex(const CQUOR& cad)
{
    return cad.GetVars().GetPolyDirColorIndex();
}
std::uint32_t GetPolyDirDim(const CQUOR& cad)
{
    return cad.GetVars().GetPolyDirDim();
}
void SetPolyDir(CQUOR& cad, bool show, std::uint32_t colourIndex, std::uint32_t size)
{
    cad.GetVars().SetPolyDir(show, colourIndex, size);
}
const krt::GColor& GetClrNo(const CQUOR& cad, long index)
{
    return cad.GetVars().GetClrNo(index);
}
const krt::GPen& GetPenNo(const CQUOR& cad, long index)
{
    return cad.GetVars().GetPenNo(index);
}

qor::CLayer* GetCurLayer(const CQUOR& cad)
{
    return Tables(cad).GetCurLayer();
}
void SetCurLayer(CQUOR& cad, qor::CLayer* layer)
{
    Tables(cad).SetCurLayer(layer);
}
qor::CLtype* GetCurLtype(const CQUOR& cad)
{
    return Tables(cad).GetCurLtype();
}
void SetCurLtype(CQUOR& cad, qor::CLtype* ltype)
{
    Tables(cad).SetCurLtype(ltype);
}
qor::CStyle* GetCurStyle(const CQUOR& cad)
{
    return Tables(cad).GetCurStyle();
}
void SetCurStyle(CQUOR& cad, qor::CStyle* style)
{
    Tables(cad).SetCurStyle(style);
}
const qor::COverriddenDimStyle& GetCurDimStyle(const CQUOR& cad)
{
    return Tables(cad).GetCurDimStyle();
}
void SetCurDimStyle(CQUOR& cad, const qor::COverriddenDimStyle& style)
{
    Tables(cad).SetCurDimStyle(style);
}
void SetCurDimStyle(CQUOR& cad, qor::CDimStyle* style, const qor::TDimStyle& overrides)
{
    Tables(cad).SetCurDimStyle(qor::COverriddenDimStyle(style, overrides));
}
short GetCurColor(const CQUOR& cad)
{
    return Tables(cad).GetCurColor();
}
void SetCurColor(CQUOR& cad, short colour)
{
    qor::CDataTables& tables = Tables(cad);
    krt::CEventBracket bracket(tables.GetDataTablesSourceEvent());
    tables.SetCurColor(colour);
}
qor::enumLineWidth GetCurLineWidth(const CQUOR& cad)
{
    return Tables(cad).GetCurLineWidth();
}
void SetCurLineWidth(CQUOR& cad, qor::enumLineWidth width)
{
    qor::CDataTables& tables = Tables(cad);
    krt::CEventBracket bracket(tables.GetDataTablesSourceEvent());
    tables.SetCurLineWidth(width);
}
