/*
 * Works on a whole document: measures its entities, names its current UCS, changes its selection
 * and answers snap and redraw requests. The selection calls share one table and one event source:
 * the table is brought up to date first, then a single notice goes out, so a listener that reads
 * the table finds the new state. That notice is sent even when the table needed no change; only a
 * null entity or an empty selection ends a call silently.
 */
#include "core/api/PickZoomSelect.h"

#include "core/CQUOR.h"
#include "core/CQUORVars.h"
#include "core/CQuorViewNotifier.h"
#include "displaylist/iter/CCalcEntBdryVisitor3D.h"
#include "operations/base/IOperation.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TableFunctions.h"
#include "resources/strings/Str.h"
#include "select/iter/CSelectedEntTable.h"
#include "select/snap/SnapKinds.h"

#include <optional>

// --- extents

krt::geom::RECT_2D GetExtentBdry(const CQUOR& cad, const krt::geom::CProjSys& proj, const krt::geom::CWndVpt* viewport)
{
    krt::geom::RECT_2D extents;
    CCalcEntBdryVisitor3D::CEntBdryComputer computer(proj, viewport);
    qor::CEntCollection all;
    qor::GetEntireEntCollection(*cad.GetData(), all);
    qor::CEntCollection::Walk walk(all);
    while (const qor::CEnt* ent = walk.GetNext()) {
        krt::geom::RECT_2D region;
        computer.Compute(region, *ent);
        // An entity without a valid region is left out, so it cannot disturb the union of the
        // others.
        if (region.validRegion())
            extents.updateRegion(region);
    }
    return extents;
}

qor::CUcs* AddCurUcs(CQUOR& cad, const krt::String& name)
{
    CQUORVars& vars = cad.GetVars();
    if (vars.GetCurUcs())
        return nullptr;
    qor::CUcsTable* table = qor::GetMainUcsTable(*cad.GetData());
    if (!table)
        return nullptr;
    const krt::Ref<qor::CUcs> ucs = qor::CUcs::Create(name, vars.GetCurUcsRefSys());
    // The UCS becomes current only once the table has accepted it; after a refusal the unnamed
    // system stays current.
    if (!table->Add(ucs.get()))
        return nullptr;
    vars.SetCurUcs(ucs.get());
    return ucs.get();
}

void NtfySelectedEnt(CQUOR& cad, qor::CEnt* ent)
{
    if (!ent)
        return;
    if (!ent->IsSelected())
        cad.GetSelectedEntTable().Add(ent);
    cad.GetQuorSourceEvent()->NotifySelectedEnt(*ent, true);
}

void NtfySelectedEnt(CQUOR& cad, qor::CEntCollection& ents)
{
    qor::CEntCollection::Walk walk(ents);
    // Only the table skips entities already selected. Of three entities with one selected before,
    // two are added and the notice still carries all three.
    while (qor::CEnt* ent = walk.GetNext())
        if (!ent->IsSelected())
            cad.GetSelectedEntTable().Add(ent);
    cad.GetQuorSourceEvent()->NotifySelectedEnts(ents, true);
}

void NtfyDeselectedEnt(CQUOR& cad, qor::CEnt* ent)
{
    if (!ent)
        return;
    if (ent->IsSelected())
        cad.GetSelectedEntTable().Remove(ent);
    cad.GetQuorSourceEvent()->NotifySelectedEnt(*ent, false);
}

void NtfyDeselectedEnt(CQUOR& cad, qor::CEntCollection& ents)
{
    qor::CEntCollection::Walk walk(ents);
    while (qor::CEnt* ent = walk.GetNext())
        if (ent->IsSelected())
            cad.GetSelectedEntTable().Remove(ent);
    cad.GetQuorSourceEvent()->NotifySelectedEnts(ents, false);
}

void NtfyDeselectAll(CQUOR& cad)
{
    CSelectedEntTable& selection = cad.GetSelectedEntTable();
    if (selection.IsEmpty())
        return;
    cad.GetQuorSourceEvent()->NotifySelectedEnts(selection.TakeAll(), false);
}

std::uint32_t GetActiveSnapMask(const CQUOR& cad)
{
    // A one-shot mask wins even while the running snap is off.
    if (const IOperation* op = cad.GetActiveOperation())
        if (op->GetTemporarySnapMask() != IOperation::kNoTemporarySnap)
            return op->GetTemporarySnapMask();
    return cad.IsOSnapperOn() ? cad.GetOSnapperMask() : 0;
}

krt::String GetOSnapName(std::uint32_t kind)
{
    const std::optional<qor::Str> name = SnapKindName(kind);
    return name ? qor::LoadStr(*name) : krt::String{};
}

void redrawAllViews(CQUOR& cad)
{
    CInvalidateNotification redraw;
    cad.Notify(redraw);
}
