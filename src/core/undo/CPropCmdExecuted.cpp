/*
 * Replays changes of current properties and of the layer and linetype tables in both directions
 * through one Apply per record. The colour and line-width record stores both pairs of values and
 * simply sets one of them. The layer and linetype record stores before and after for the current
 * items, but exchanges the linetype scale and the mementos in place, so its undo and redo have to
 * alternate. Its undo and redo call Apply with the added and removed lists in opposite roles.
 */
#include "core/undo/CPropCmdExecuted.h"

#include "core/CQUOR.h"
#include "core/CQUORVars.h"
#include "core/api/DocumentSettings.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"

// --- current colour and line width

CPropColorLwCmdExecuted::CPropColorLwCmdExecuted(CQUOR* quor, short colour, qor::enumLineWidth width)
    : ICADCmdExecuted(quor), m_colourBefore(GetCurColor(*quor)), m_colourAfter(colour),
      m_widthBefore(GetCurLineWidth(*quor)), m_widthAfter(width)
{}

CPropColorLwCmdExecuted* CreateColLWCmdExecuted(CQUOR* quor, short colour, qor::enumLineWidth width)
{
    // The constructor reads the old values through the pointer, so null has to be caught here.
    return quor ? new CPropColorLwCmdExecuted(quor, colour, width) : nullptr;
}

// Sets both values outright and keeps nothing back, so the record itself never changes. The
// bracket joins the two settings into one group of change events.
void CPropColorLwCmdExecuted::Apply(short colour, qor::enumLineWidth width)
{
    CQUOR& quor = *GetQUOR();
    krt::CEventBracket bracket(quor.GetQuorSourceEvent());
    SetCurColor(quor, colour);
    SetCurLineWidth(quor, width);
}

void CPropColorLwCmdExecuted::DoCADUndo()
{
    Apply(m_colourBefore, m_widthBefore);
}

void CPropColorLwCmdExecuted::DoCADRedo()
{
    Apply(m_colourAfter, m_widthAfter);
}

// --- layers and linetypes

CPropLayerLtypeCmdExecuted::CPropLayerLtypeCmdExecuted(CQUOR* quor, qor::CLayer* layer, qor::CLtype* ltype,
                                                       double ltypeScaleBefore,
                                                       const qor::CHandleObjectVectorCollection& addedLayers,
                                                       const qor::CHandleObjectVectorCollection& removedLayers,
                                                       const qor::CHandleObjectVectorCollection& addedLtypes,
                                                       const qor::CHandleObjectVectorCollection& removedLtypes)
    : ICADCmdExecuted(quor), m_ltypeScale(ltypeScaleBefore), m_layerBefore(GetCurLayer(*quor)), m_layerAfter(layer),
      m_ltypeBefore(GetCurLtype(*quor)), m_ltypeAfter(ltype), m_addedLayers(addedLayers),
      m_removedLayers(removedLayers), m_addedLtypes(addedLtypes), m_removedLtypes(removedLtypes)
{}

CPropLayerLtypeCmdExecuted::~CPropLayerLtypeCmdExecuted() = default;

// A null argument is replaced by the current item, so before and after are the same and undo
// leaves that setting as it was. The four empty collections make the table additions and removals
// do nothing.
CPropLayerLtypeCmdExecuted* CreateLLCmdExecutedForOnlyModify(CQUOR* quor, qor::CLayer* layer, qor::CLtype* ltype)
{
    if (!quor)
        return nullptr;
    return new CPropLayerLtypeCmdExecuted(quor, layer ? layer : GetCurLayer(*quor), ltype ? ltype : GetCurLtype(*quor),
                                          GetLtypeScale(*quor), {}, {}, {}, {});
}

// The item and its memento are appended together because SwapMementos pairs them by index. Enter
// each layer once: with two mementos for one layer, the later would be set over the earlier on
// undo.
void CPropLayerLtypeCmdExecuted::Changed(qor::CLayer* layer, krt::Ref<krt::IMemento> before)
{
    m_modifiedLayers.Add(layer);
    m_layerMementos.push_back(std::move(before));
}

void CPropLayerLtypeCmdExecuted::Changed(qor::CLtype* ltype, krt::Ref<krt::IMemento> before)
{
    m_modifiedLtypes.Add(ltype);
    m_ltypeMementos.push_back(std::move(before));
}

// Undo adds what the command removed and removes what it added; the modified items need no
// direction, since their mementos are swapped.
void CPropLayerLtypeCmdExecuted::DoCADUndo()
{
    Apply(m_layerBefore.get(), m_ltypeBefore.get(), m_removedLayers, m_addedLayers, m_removedLtypes, m_addedLtypes);
}

void CPropLayerLtypeCmdExecuted::DoCADRedo()
{
    Apply(m_layerAfter.get(), m_ltypeAfter.get(), m_addedLayers, m_removedLayers, m_addedLtypes, m_removedLtypes);
}

namespace {

// Sets each item to its stored state and stores the state it had, so a second call reverses the
// first. Item has to be the real type of the objects, since the cast is unchecked. The loop ends
// with the shorter list.
template <class Item>
void SwapMementos(const qor::CHandleObjectVectorCollection& items, std::vector<krt::Ref<krt::IMemento>>& mementos)
{
    for (std::uint32_t i = 0; i < items.GetNoElems() && i < mementos.size(); ++i) {
        Item* item = static_cast<Item*>(items.GetObjectNo(i));
        krt::Ref<krt::IMemento> now = item->CreateMemento();
        item->SetMemento(*mementos[i]);
        mementos[i] = std::move(now);
    }
}

// Item is named by the caller because the collection holds untyped handle objects; Table is
// deduced. A null table is skipped, as in RemoveAll.
template <class Item, class Table>
void AddAll(Table* table, const qor::CHandleObjectVectorCollection& items)
{
    if (table)
        for (std::uint32_t i = 0; i < items.GetNoElems(); ++i)
            table->Add(static_cast<Item*>(items.GetObjectNo(i)));
}

template <class Item, class Table>
void RemoveAll(Table* table, const qor::CHandleObjectVectorCollection& items)
{
    if (table)
        for (std::uint32_t i = 0; i < items.GetNoElems(); ++i)
            table->Remove(static_cast<Item*>(items.GetObjectNo(i)));
}

} // namespace

void CPropLayerLtypeCmdExecuted::Apply(qor::CLayer* layer, qor::CLtype* ltype,
                                       const qor::CHandleObjectVectorCollection& layersToAdd,
                                       const qor::CHandleObjectVectorCollection& layersToRemove,
                                       const qor::CHandleObjectVectorCollection& ltypesToAdd,
                                       const qor::CHandleObjectVectorCollection& ltypesToRemove)
{
    CQUOR& quor = *GetQUOR();
    qor::CData& data = *quor.GetData();
    krt::CEventBracket bracket(data.GetDataTables().GetDataTablesSourceEvent());
    // The current items change before the removals, so a layer or linetype added by the command is
    // no longer current when undo takes it out of its table.
    SetCurLayer(quor, layer);
    SetCurLtype(quor, ltype);
    // The member holds the scale for the next call. With 1.0 stored and 2.5 in the document, undo
    // sets 1.0 and stores 2.5, and redo then sets 2.5 and stores 1.0.
    const double current = GetLtypeScale(quor);
    SetLtypeScale(quor, m_ltypeScale);
    m_ltypeScale = current;
    AddAll<qor::CLayer>(qor::GetMainLayerTable(data), layersToAdd);
    AddAll<qor::CLtype>(qor::GetMainLtypeTable(data), ltypesToAdd);
    RemoveAll<qor::CLayer>(qor::GetMainLayerTable(data), layersToRemove);
    RemoveAll<qor::CLtype>(qor::GetMainLtypeTable(data), ltypesToRemove);
    // Still within the bracket opened above, so the restored item states belong to the same group
    // of table events as the additions and removals.
    SwapMementos<qor::CLayer>(m_modifiedLayers, m_layerMementos);
    SwapMementos<qor::CLtype>(m_modifiedLtypes, m_ltypeMementos);
}
