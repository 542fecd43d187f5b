/*
 * Decides which items the manager's lists show, how layers are ordered and which typed names are
 * refused. The functions keep no state and report through their results; LayerSort alone remembers
 * something, namely the column and direction that LayerComesBefore takes as arguments. The name
 * checks return the message to show, or nothing when the name may stand.
 */
#include "dialogs/tables/LayerManagerRules.h"

#include "dialogs/tables/CLayerLtypeCtrlDlg.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"
#include "resources/strings/Str.h"

using qor::Str;

bool PassesFilter(const qor::ITableItem& item, TableFilter filter)
{
    const int bits = static_cast<int>(filter);
    // With Used (1) an item without references tests 1 & 2 = 0 and is hidden; All (3) has both
    // bits and shows everything.
    return item.GetNoRef() == 0 ? (bits & 2) != 0 : (bits & 1) != 0;
}

namespace {

// The column's own key: <0 when a's key comes first in ascending order.
int CompareKeys(const qor::CLayer& a, const qor::CLayer& b, LayerColumn column)
{
    // Needs nothing but <, so it serves flags, colours and widths alike; false sorts before true,
    // which puts layers that are on before those that are off.
    const auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (column) {
    case LayerColumn::Name:
        return a.GetName().CompareIgnoreCase(b.GetName());
    case LayerColumn::On:
        return order(a.IsOff(), b.IsOff());
    case LayerColumn::Frozen:
        return order(a.IsFrozen(), b.IsFrozen());
    case LayerColumn::Locked:
        return order(a.IsLocked(), b.IsLocked());
    case LayerColumn::Color:
        return order(a.GetColor(), b.GetColor());
    case LayerColumn::Ltype: {
        // Stands in for the name of a layer without linetype, and is a named object so that x and
        // y can refer to it.
        const krt::String none;
        const krt::String& x = a.GetLtype() ? a.GetLtype()->GetName() : none;
        const krt::String& y = b.GetLtype() ? b.GetLtype()->GetName() : none;
        return x.CompareIgnoreCase(y);
    }
    case LayerColumn::LineWidth:
        return order(a.GetLineWidth(), b.GetLineWidth());
    }
    return 0;
}

} // namespace

bool LayerComesBefore(const qor::CLayer& a, const qor::CLayer& b, LayerColumn column, int direction)
{
    if (const int key = CompareKeys(a, b, column); key != 0)
        return key * direction < 0;
    // Equal names give false both ways, as a strict order for sorting requires.
    return column != LayerColumn::Name && a.GetName().CompareIgnoreCase(b.GetName()) < 0;
}

void LayerSort::ColumnClicked(LayerColumn clicked)
{
    // From direction 1 a second click gives -1; with appended set it gives 1 whatever came before.
    if (clicked == column)
        direction = appended ? 1 : -direction;
    else {
        column = clicked;
        direction = 1;
    }
    appended = false;
}

std::optional<Str> CheckLayerName(const CLayerLtypeCtrlDlg& run, std::string_view text)
{
    if (text.empty())
        return Str::LayerNameEmpty;
    std::optional<Str> refusal;
    // One match is allowed, as the layer being named may be that match.
    if (run.CountLayersNamed(text) > 1)
        refusal = Str::LayerNameNotUnique;
    // A name the layer had when the manager opened may stay, whatever its characters.
    if (!qor::is_valid_table_name14(text, false) && run.IsLayerNameChanged(text))
        refusal = Str::LayerNameBadChars;
    return refusal;
}

std::optional<Str> CheckLtypeName(const CLayerLtypeCtrlDlg& run, std::string_view text)
{
    if (text.empty())
        return Str::LtypeNameEmpty;
    std::optional<Str> refusal;
    std::uint32_t named = 0;
    qor::CData::CLtypeIterator ltypes(run.GetData());
    // Ignores case, so Dashed and DASHED count as two and are refused.
    while (const qor::CLtype* ltype = ltypes.GetNext())
        if (ltype->GetName().EqualsIgnoreCase(text))
            ++named;
    if (named > 1)
        refusal = Str::LtypeNameNotUnique;
    // Tested last, so for a name that is both duplicate and badly formed the characters are
    // reported.
    if (!qor::is_valid_table_name14(text, false) && run.IsLtypeNameChanged(text))
        refusal = Str::LtypeNameBadChars;
    return refusal;
}
