#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class CLayerLtypeCtrlDlg;
namespace qor {
class CLayer;
class CLtype;
class ITableItem;
enum class Str : std::uint32_t;
} // namespace qor

// The rules of the manager's lists and name fields, apart from any window.

// The filter of both pages ("Mostra:"): its item data.
enum class TableFilter : int
{
    Used = 1,
    Unused = 2,
    All = 3,
};
// Whether a filter shows an item: unused items need the unused bit, used ones the used bit.
bool PassesFilter(const qor::ITableItem& item, TableFilter filter);

// The columns of the layer list.
enum class LayerColumn : int
{
    Name = 0,
    On,
    Frozen,
    Locked,
    Color,
    Ltype,
    LineWidth,
};

// The layer list's order: by the column's key in the direction (+1 ascending, -1 descending), then by name
// (case ignored) ascending whatever the direction. True when a comes before b.
bool LayerComesBefore(const qor::CLayer& a, const qor::CLayer& b, LayerColumn column, int direction);

// The sort state of the layer list: a click on the column already sorted reverses it, unless a new layer was
// appended since the last sort; a click on another column sorts it ascending.
struct LayerSort
{
    LayerColumn column = LayerColumn::Name;
    int direction = 1;
    bool appended = false;

    void ColumnClicked(LayerColumn clicked);
};

// Why a typed name is refused, or nothing: layer names on the layer page, linetype names on the linetype page.
std::optional<qor::Str> CheckLayerName(const CLayerLtypeCtrlDlg& run, std::string_view text);
std::optional<qor::Str> CheckLtypeName(const CLayerLtypeCtrlDlg& run, std::string_view text);
