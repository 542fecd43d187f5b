/*
 * Builds the UCS manager's rows from the document, decides what renaming and deleting do to them,
 * and finally writes them back. Renaming and deleting change rows alone; ApplyUcsRows later reads
 * the resulting flags and names to remove, add or rename UCSs and to set the current one, noting
 * the changes in an undo record. Rows own their copied system and name but only borrow the table
 * UCS, so that UCS has to outlive them.
 */
#include "dialogs/space/ucs/UcsRows.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/QuorModule.h"
#include "dialogs/space/ucs/CUcsCmdExecuted.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TableFunctions.h"

#include <algorithm>

using qor::Str;

namespace {

constexpr std::uint32_t kWorld = 1;

std::unique_ptr<TUcsItem> PredefinedRow(std::uint32_t index, Str name)
{
    auto row = std::make_unique<TUcsItem>();
    // Without a UCS for the index the row is still made, with a default system.
    if (const qor::CUcs* ucs = GetPredefinedUcs(index))
        row->system = ucs->GetRefSys();
    row->name = qor::LoadStr(name);
    row->predefined = index;
    return row;
}

} // namespace

UcsRows MakeNamedUcsRows(const CQUOR& document)
{
    UcsRows rows;
    // World must stay first: the sheet falls back to the first row when it finds no current one.
    rows.push_back(PredefinedRow(kWorld, Str::UcsWorldName));
    // No current UCS means that the current system has no name, so a row is made from the system
    // itself.
    if (!GetCurUcs(document)) {
        auto unnamed = std::make_unique<TUcsItem>();
        unnamed->system = GetCurUcsRefSys(document);
        unnamed->unnamed = true;
        rows.push_back(std::move(unnamed));
    }
    qor::CData::CUcsIterator walk(*document.GetData());
    while (qor::CUcs* ucs = walk.GetNext()) {
        auto row = std::make_unique<TUcsItem>();
        row->system = ucs->GetRefSys();
        row->name = ucs->GetName();
        row->tableUcs = ucs;
        rows.push_back(std::move(row));
    }
    return rows;
}

UcsRows MakePredefinedUcsRows()
{
    static constexpr std::pair<std::uint32_t, Str> kRows[] = {
        {2, Str::UcsTopName},  {3, Str::UcsBottomName}, {6, Str::UcsFrontName},
        {7, Str::UcsBackName}, {4, Str::UcsLeftName},   {5, Str::UcsRightName},
    };
    UcsRows rows;
    for (const auto& [index, name] : kRows)
        rows.push_back(PredefinedRow(index, name));
    return rows;
}

TUcsItem* FindCurrentRow(const CQUOR& document, const UcsRows& rows)
{
    // With a current UCS, rows match by its address, through the table or the predefined index.
    // Without one, only an unnamed row can match, so a search of the orthographic rows gives null.
    const qor::CUcs* current = GetCurUcs(document);
    for (const std::unique_ptr<TUcsItem>& row : rows) {
        if (row->unnamed && !current)
            return row.get();
        if (current &&
            (row->tableUcs == current || (row->predefined != 0 && GetPredefinedUcs(row->predefined) == current)))
            return row.get();
    }
    return nullptr;
}

krt::String UcsDisplayName(const TUcsItem& row)
{
    // The flag outranks the name, because a current row that was deleted still holds its old name.
    return row.unnamed ? qor::LoadStr(Str::UcsUnnamed) : row.name;
}

bool CanRenameUcsRow(const TUcsItem& row)
{
    return row.predefined == 0;
}

std::optional<qor::Str> RenameUcsRow(const UcsRows& rows, TUcsItem& row, const krt::String& text,
                                     const krt::String& shownBefore)
{
    // Cleared first, so that each way out below ends the edit.
    row.editing = false;
    // A UCS without a name could not be chosen by name, and a drawing file keeps none: an emptied text is no
    // new name.
    if (text == shownBefore || text.view().find_first_not_of(" \t") == std::string_view::npos)
        return std::nullopt;
    // Names are told apart without regard to case, and a drawing file keeps only the first UCS of a name.
    for (const std::unique_ptr<TUcsItem>& other : rows)
        if (other.get() != &row && other->predefined == 0 && !other->unnamed &&
            other->name.EqualsIgnoreCase(text.view()))
            return Str::UcsNameUsed;
    // Clearing the flag also takes back an earlier delete of the current row: its table UCS is
    // still set, so ApplyUcsRows renames it at most instead of removing it.
    row.name = text;
    row.unnamed = false;
    return std::nullopt;
}

std::optional<qor::Str> DeleteUcsRow(UcsRows& rows, UcsRows& deleted, TUcsItem* row)
{
    if (!row)
        return Str::UcsSelectToDelete;
    if (row->predefined == kWorld)
        return Str::UcsCannotDeleteWorld;
    // Tested before the table UCS, so deleting the unnamed current row succeeds and changes
    // nothing.
    if (row->current) {
        // Its system stays current, without a name; its UCS leaves the table at OK.
        row->unnamed = true;
        return std::nullopt;
    }
    // Reached, for example, by the unnamed row once another row has been made current.
    if (!row->tableUcs)
        return Str::UcsCannotDelete;
    const auto found = std::find_if(rows.begin(), rows.end(), [row](const auto& r) { return r.get() == row; });
    if (found == rows.end())
        return Str::UcsCannotDelete;
    // The row is moved to its new owner before the erase, which would otherwise destroy it while
    // the caller still reads its deleted flag.
    row->deleted = true;
    deleted.push_back(std::move(*found));
    rows.erase(found);
    return std::nullopt;
}

std::unique_ptr<CUcsCmdExecuted> ApplyUcsRows(CQUOR& document, const UcsRows& rows, const UcsRows& deleted,
                                              const TUcsItem* current)
{
    auto record = std::make_unique<CUcsCmdExecuted>(&document);
    const qor::CUcs* stored = GetCurUcs(document);
    // The state to return to is recorded before the rows change anything.
    record->StoreCurrent(stored, GetCurUcsRefSys(document));
    qor::CUcsTable* table = qor::GetMainUcsTable(*document.GetData());
    bool currentRemoved = false;

    const auto apply = [&](const TUcsItem& row) {
        if (row.predefined != 0)
            return;
        // The record is told before the table changes. The UCS must still exist after Remove,
        // since its system may be read again below to stay current.
        if (row.tableUcs && (row.deleted || row.unnamed)) {
            record->AddRemoved(*row.tableUcs);
            if (table)
                table->Remove(row.tableUcs);
            currentRemoved = currentRemoved || &row == current;
            return;
        }
        if (row.unnamed)
            return;
        // A name without a table UCS is the unnamed system after a rename. AddCurUcs works on the
        // document's current system, so this has to happen before another one is made current
        // below.
        if (!row.tableUcs) {
            if (qor::CUcs* added = AddCurUcs(document, row.name))
                record->SetAdded(*added);
            return;
        }
        if (row.tableUcs->GetName() == row.name)
            return;
        // Recorded while the UCS still has its old name.
        record->AddRenamed(*row.tableUcs);
        row.tableUcs->SetName(row.name);
    };
    for (const std::unique_ptr<TUcsItem>& row : rows)
        apply(*row);
    for (const std::unique_ptr<TUcsItem>& row : deleted)
        apply(*row);

    if (!current)
        return record;
    // A removed current UCS leaves its system current without a name; this is asked first, since the removed
    // UCS is also the one stored above.
    if (currentRemoved) {
        const krt::geom::CRightRefSys& system = current->tableUcs->GetRefSys();
        SetCurUcs(document, system.GetOrigin(), system.GetXAxis(), system.GetYAxis());
    } else if (current->predefined != 0) {
        SetCurUcs(document, GetPredefinedUcs(current->predefined));
    } else if (current->tableUcs && current->tableUcs == stored) {
        // Already current.
    } else if (current->tableUcs) {
        SetCurUcs(document, current->tableUcs);
    }
    // A current row with neither a table UCS nor a predefined index needs no call: it was made
    // from the system that was current already.
    return record;
}

std::array<double, 12> UcsDetailValues(const krt::geom::CRefSys& row, const krt::geom::CRefSys& reference)
{
    // The origin is converted as a point and the axes as directions. The result holds the origin
    // at 0 to 2, X at 3 to 5, Y at 6 to 8 and Z at 9 to 11.
    const krt::geom::PNT_3D o = reference.ToRefSys(row.GetOrigin());
    const krt::geom::VECTOR_3D x = reference.VectorToRefSys(row.GetXAxis());
    const krt::geom::VECTOR_3D y = reference.VectorToRefSys(row.GetYAxis());
    const krt::geom::VECTOR_3D z = reference.VectorToRefSys(row.GetZAxis());
    return {o.x, o.y, o.z, x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
}
