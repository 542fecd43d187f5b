#include "core/api/DocumentApi.h"

#include "core/CQUOR.h"
#include "core/CQUORVars.h"
#include "core/api/DocumentSettings.h"
#include "core/api/QuorModule.h"
#include "core/api/ViewApi.h"
#include "displaylist/util/EntAttributes.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/fonts/CFontTable.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TableFunctions.h"
#include "select/extents/CEntVolumeComputer.h"
#include "select/iter/CSelectedEntTable.h"
#include "view/fonts/IFontQUOR.h"

#include <vector>

namespace {

// Views draw selected entities in the selection colour.
bool s_colorSelectedEnts = false;

void SetPredefinedUcs(CQUOR& cad, unsigned index)
{
    SetCurUcs(cad, GetPredefinedUcs(index));
}

void RotateUcs(CQUOR& cad, void (krt::geom::CRefSys::*rotate)(double), double radians)
{
    krt::geom::CRightRefSys sys = cad.GetVars().GetCurUcsRefSys();
    (sys.*rotate)(radians);
    SetCurUcs(cad, sys.GetOrigin(), sys.GetXAxis(), sys.GetYAxis());
}

} // namespace

void SetCurUcs(CQUOR& cad, const qor::CUcs* ucs)
{
    cad.GetVars().SetCurUcs(ucs);
}

void SetCurUcs(CQUOR& cad, const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
               const krt::geom::VECTOR_3D& yAxis)
{
    cad.GetVars().SetCurUcs(origin, xAxis, yAxis);
}

void SetTopUcs(CQUOR& cad)
{
    SetPredefinedUcs(cad, 2);
}
void SetBottomUcs(CQUOR& cad)
{
    SetPredefinedUcs(cad, 3);
}
void SetLeftUcs(CQUOR& cad)
{
    SetPredefinedUcs(cad, 4);
}
void SetRightUcs(CQUOR& cad)
{
    SetPredefinedUcs(cad, 5);
}
void SetFrontUcs(CQUOR& cad)
{
    SetPredefinedUcs(cad, 6);
}
void SetBackUcs(CQUOR& cad)
{
    SetPredefinedUcs(cad, 7);
}

void SetUcsFromView(CQUOR& cad, const CQUORView& view)
{
    const krt::geom::CLeftRefSys sys = GetViewSys(view);
    SetCurUcs(cad, cad.GetVars().GetCurUcsRefSys().GetOrigin(), sys.GetXAxis(), sys.GetYAxis());
}

void RotateUcsX(CQUOR& cad, double radians)
{
    RotateUcs(cad, &krt::geom::CRefSys::RotateRefX, radians);
}
void RotateUcsY(CQUOR& cad, double radians)
{
    RotateUcs(cad, &krt::geom::CRefSys::RotateRefY, radians);
}
void RotateUcsZ(CQUOR& cad, double radians)
{
    RotateUcs(cad, &krt::geom::CRefSys::RotateRefZ, radians);
}

krt::geom::RECT_3D GetDataVolume(CQUOR& cad)
{
    return cad.GetVolumeComputer().GetBdry();
}

const qor::CEntCollection& GetSelectedEntCollection(const CQUOR& cad)
{
    return cad.GetSelectedEntTable().GetEntCollection();
}

std::uint32_t GetNoSelectedEnts(const CQUOR& cad)
{
    return cad.GetSelectedEntTable().GetNoEnts();
}

void DoSelectEnt(CQUOR& cad, qor::CEnt* ent)
{
    cad.GetSelectedEntTable().Add(ent);
}

void DoSelectEnt(CQUOR& cad, qor::CEnt* ent, bool select)
{
    if (select)
        cad.GetSelectedEntTable().Add(ent);
    else
        cad.GetSelectedEntTable().Remove(ent);
}

void DoDeselectEnt(CQUOR& cad, qor::CEnt* ent)
{
    cad.GetSelectedEntTable().Remove(ent);
}

void DoDeselectAll(CQUOR& cad)
{
    cad.GetSelectedEntTable().RemoveAll();
}

void ResetDrawing(CQUOR& cad)
{
    qor::CData& data = *cad.GetData();
    krt::CEventBracket bracket(cad.GetQuorSourceEvent());
    qor::RemoveEntireEntCollectionFromTables(data);
    qor::CDataTables& tables = data.GetDataTables();
    {
        krt::CEventBracket tablesBracket(tables.GetDataTablesSourceEvent());
        tables.SetCurLayer(qor::GetLayer0(data));
        tables.SetCurLtype(qor::GetLtypeContinuous(data));
        tables.SetCurStyle(qor::GetStyleStandard(data));
    }
    SetCurUcs(cad, GetPredefinedUcs(1u));
    qor::PurgeUnusedObjects(data);
    if (qor::CUcsTable* ucsTable = qor::GetMainUcsTable(data)) {
        std::vector<qor::CUcs*> all;
        qor::CData::CUcsIterator walk(data);
        while (qor::CUcs* ucs = walk.GetNext())
            all.push_back(ucs);
        for (qor::CUcs* ucs : all)
            ucsTable->Remove(ucs);
    }
    // The insert, attribute-definition and layer-isolation commands must not reach what just went.
    cad.ForgetRemovedItems();
}

short GetRealColorOfEnt(const qor::CEnt& ent)
{
    // A member of a group draws its by-block parts in its own colour.
    const auto byBlock = static_cast<std::uint16_t>(ent.GetGroup() ? ent.GetColor() : qor::color::White);
    return static_cast<short>(
        displaylist::ResolveEntColor(ent.GetDrawing(), &ent, nullptr, ent.GetColor(), ent.GetLayer(), byBlock));
}

view::IFontQUOR* CreateCADFont(const char* name)
{
    return dynamic_cast<view::IFontQUOR*>(qor::CFontTable::GetInstance().Get(name ? name : ""));
}

bool SetFontOfStyle(const char* name, qor::CStyle* style)
{
    if (!style || !name || !qor::CFontTable::GetInstance().Get(name))
        return false;
    style->SetFont(name);
    return true;
}

bool DoColorSelectedEnts()
{
    return s_colorSelectedEnts;
}

void SetDoColorSelectedEnts(bool on)
{
    s_colorSelectedEnts = on;
}
