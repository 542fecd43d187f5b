#pragma once

#include "platform/geometry/RefSys.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "resources/strings/Str.h"

#include <memory>
#include <optional>
#include <vector>

class CQUOR;
class CUcsCmdExecuted;
namespace qor {
class CUcs;
}

// One row of the UCS manager: a copy of a coordinate system with the named UCS it stands for (if any), its name
// and its state while the manager is open. Nothing reaches the document before the rows are applied.
struct TUcsItem
{
    krt::geom::CRightRefSys system;
    qor::CUcs* tableUcs = nullptr; // null for World, the predefined systems, the unnamed row and a new name
    krt::String name;
    std::uint32_t predefined = 0; // 0 named or unnamed; 1 World, 2 Top, 3 Bottom, 4 Left, 5 Right, 6 Front, 7 Back
    bool editing = false;
    bool current = false;
    bool unnamed = false;
    bool deleted = false;
};

using UcsRows = std::vector<std::unique_ptr<TUcsItem>>;

// The rows of the named page: World, the unnamed current system (when the current system has no name), then the
// document's named UCSs in table order.
UcsRows MakeNamedUcsRows(const CQUOR& document);
// The rows of the orthographic page: Top, Bottom, Front, Back, Left, Right.
UcsRows MakePredefinedUcsRows();
// The row that stands for the document's current UCS, or null.
TUcsItem* FindCurrentRow(const CQUOR& document, const UcsRows& rows);

// "Senza nome" for an unnamed row, else the row's name.
krt::String UcsDisplayName(const TUcsItem& row);
// Whether the row's name may be edited in place: named and unnamed rows, never World or a predefined one.
bool CanRenameUcsRow(const TUcsItem& row);
// Ends an in-place edit of one of the rows: a changed text becomes the row's name (taken as typed) and the row
// has a name. An empty or blank text leaves the row as it was; so does the name of another named row, with the
// warning to give.
std::optional<qor::Str> RenameUcsRow(const UcsRows& rows, TUcsItem& row, const krt::String& text,
                                     const krt::String& shownBefore);

// Deletes the row from the named page's rows: the current row becomes unnamed and stays, a row with a table UCS
// is marked deleted and moves to `deleted`. The warning when the row cannot go, nothing when it went.
std::optional<qor::Str> DeleteUcsRow(UcsRows& rows, UcsRows& deleted, TUcsItem* row);

// Applies the named page's rows (and those deleted from it) with the current row to the document; the undo
// record of the change. The current row may belong to either page.
std::unique_ptr<CUcsCmdExecuted> ApplyUcsRows(CQUOR& document, const UcsRows& rows, const UcsRows& deleted,
                                              const TUcsItem* current);

// The twelve numbers of the details: the row's origin and its X, Y and Z axes in the reference system.
std::array<double, 12> UcsDetailValues(const krt::geom::CRefSys& row, const krt::geom::CRefSys& reference);
