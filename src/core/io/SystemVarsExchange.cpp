/*
 * Carries drawing settings between a document and the neutral record that the DXF and DWG code
 * reads and writes. One direction fills the record from the document's variables, its current
 * dimension style and the program-wide settings. The other applies a record to the document,
 * touching only what the record holds, so a file that lacks a variable leaves the document's value
 * alone. The current user coordinate system is restored by name where possible, otherwise by its
 * frame.
 */
#include "core/io/SystemVarsExchange.h"

#include "core/AngleWrap.h"
#include "core/CQUOR.h"
#include "core/CQUORVars.h"
#include "core/CSystemVars.h"
#include "core/api/QuorModule.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TableFunctions.h"

qor::CACADSystemVars GetDocumentSystemVars(const CQUOR& cad)
{
    const CQUORVars& vars = cad.GetVars();
    qor::CACADSystemVars out;
    const krt::geom::RECT_2D& limits = vars.GetLims();
    out.limits = qor::CACADSystemVars::Limits{limits.minPnt(), limits.maxPnt()};
    out.ltypeScale = vars.GetLtypeScale();
    out.polylineWidth = vars.GetPLineWid();
    out.elevation = qor::CACADSystemVars::ElevationThickness{vars.GetElevation(), vars.GetThickness()};
    // The name is the base style's, but the values come from the current style with its overrides,
    // so the file holds what is in effect. Without a base style the field stays unset.
    const qor::COverriddenDimStyle& dimStyle = cad.GetData()->GetDataTables().GetCurDimStyle();
    if (const qor::CDimStyle* base = dimStyle.GetBaseDimStyle())
        out.dimVars = qor::CACADSystemVars::DimVars{base->GetName(), dimStyle.GetData()};
    out.ortho = vars.IsOrtho();
    // Taken from the program-wide settings, not from the document's variables; applying a record
    // sets both.
    out.lineWidthDisplay = CSystemVars::GetInstance().GetDisplayLw();
    out.polylineLtGen = vars.IsPLineGen();
    out.linearUnits = qor::CACADSystemVars::LinearUnits{static_cast<std::int32_t>(vars.GetUnitFormat()),
                                                        static_cast<std::int32_t>(vars.GetUnitPrecision())};
    qor::CACADSystemVars::Angles angles;
    angles.format = vars.GetAngFormat();
    angles.startDirection = vars.GetAngDir();
    angles.clockwise = vars.IsAngClockWise();
    out.angles = angles;
    const krt::geom::CRightRefSys& ucs = vars.GetCurUcsRefSys();
    // The frame travels beside the name, so a document that lacks the named system can still
    // rebuild it from origin and two axes.
    out.currentUcs = qor::CACADSystemVars::Ucs{vars.GetCurUcsName(), ucs.GetOrigin(), ucs.GetXAxis(), ucs.GetYAxis()};
    return out;
}

namespace {

void ApplyCurrentUcs(CQUOR& cad, const qor::CACADSystemVars::Ucs& ucs)
{
    CQUORVars& vars = cad.GetVars();
    if (!ucs.name.IsEmpty())
        if (const qor::CUcs* named = qor::FindUcs(*cad.GetData(), ucs.name.view())) {
            // A name known to the document wins: its own definition is used and the frame in the
            // record is not looked at.
            vars.SetCurUcs(named);
            return;
        }
    // Exactly the world's frame, as a file written without a user system holds it.
    if (ucs.origin == krt::geom::PNT_3D::Origin && ucs.xAxis == krt::geom::VECTOR_3D::VctXAxis &&
        ucs.yAxis == krt::geom::VECTOR_3D::VctYAxis) {
        // The comparison has no tolerance, so an origin even slightly off zero goes on to the
        // explicit frame below.
        vars.SetCurUcs(GetPredefinedUcs(1));
        return;
    }
    vars.SetCurUcs(ucs.origin, ucs.xAxis, ucs.yAxis);
}

} // namespace

void ApplyDocumentSystemVars(CQUOR& cad, const qor::CACADSystemVars& in)
{
    // Held until the function returns, so all the changes below fall inside one bracket.
    krt::CEventBracket bracket(cad.GetQuorSourceEvent());
    CQUORVars& vars = cad.GetVars();
    if (in.limits)
        vars.SetLims(krt::geom::RECT_2D(in.limits->min, in.limits->max));
    if (in.ltypeScale)
        vars.SetLtypeScale(*in.ltypeScale);
    if (in.polylineWidth)
        vars.SetPLineWid(*in.polylineWidth);
    qor::CDataTables& tables = cad.GetData()->GetDataTables();
    if (in.dimVars)
        if (qor::CDimStyle* base = tables.GetCurDimStyle().GetBaseDimStyle()) {
            // The values go into the base style first, and the current style is then set anew from
            // it; the other way round it would be built from the old values.
            base->SetData(in.dimVars->values);
            tables.SetCurDimStyle(qor::COverriddenDimStyle(base));
        }
    if (in.ortho)
        vars.SetOrtho(*in.ortho);
    if (in.lineWidthDisplay) {
        // Both copies are set, since GetDocumentSystemVars reads the program-wide one.
        vars.SetDisplayLw(*in.lineWidthDisplay);
        CSystemVars::GetInstance().SetDisplayLw(*in.lineWidthDisplay);
    }
    if (in.polylineLtGen)
        vars.SetPLineGen(*in.polylineLtGen);
    if (in.linearUnits)
        vars.SetUnitInfo(static_cast<unsigned>(in.linearUnits->format),
                         static_cast<unsigned>(in.linearUnits->precision));
    // The start direction must wrap to a valid angle; if it gives none, the format and the turning
    // sense are left alone too, as the three are set in one call.
    if (in.angles)
        if (const std::optional<double> start = WrapRadians(in.angles->startDirection))
            vars.SetAngleSystem(static_cast<short>(in.angles->format), *start, in.angles->clockwise);
    if (in.currentUcs)
        ApplyCurrentUcs(cad, *in.currentUcs);
    // Elevation and thickness share one optional field, so they are applied together or not at
    // all.
    if (in.elevation) {
        vars.SetElevation(in.elevation->elevation);
        vars.SetThickness(in.elevation->thickness);
    }
}
