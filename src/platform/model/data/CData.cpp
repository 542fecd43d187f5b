/*
 * Assembles a document from its event, handle manager, factory, tables and drawings, and spreads
 * entity and image operations over those drawings. Construction follows dependencies: the three
 * shared objects come first, then the tables with their defaults, then the drawing manager. The
 * free functions at the end find the entity table concerned and leave the actual change to it, and
 * those that take the document to change many entities bracket its event.
 */
#include "platform/model/data/CData.h"

#include "platform/model/core/CHandleGestorFoo.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"

namespace qor {

krt::Ref<CData> CData::Create(const krt::String& name, CQuorSourceEvent* event, CHandleGestorFoo* handles,
                              CObjectFactory* factory, std::uint32_t tableFlags, bool hostOwned)
{
    (void)hostOwned;
    // The new object already carries its creator's reference, which Adopt takes over instead of
    // adding another.
    return krt::Ref<CData>::Adopt(new CData(name, event, handles, factory, tableFlags));
}

CData::CData(const krt::String& name, CQuorSourceEvent* event, CHandleGestorFoo* handles, CObjectFactory* factory,
             std::uint32_t tableFlags)
    : m_name(name), m_event(event), m_handles(handles), m_factory(factory), m_tableFlags(tableFlags)
{
    if (!m_event)
        m_event = CQuorSourceEvent::Create();
    if (!m_handles)
        m_handles = CHandleGestorFoo::Create();
    // The handle manager must be settled by now, because a factory made here is given it.
    if (!m_factory)
        m_factory = CObjectFactory::Create(m_handles.get());
    m_tables = std::make_unique<CDataTables>(*this, m_event.get());
    m_tables->CreateDefaults();
    m_drawings = std::make_unique<CDrawingManager>(*this);
}

CData::~CData()
{
    // Drawings first: their entities hold the table items.
    m_drawings.reset();
    // The event, handle manager and factory are members released after this body, so the document
    // still holds them while drawings and tables go.
    m_tables.reset();
}

void CData::AddImage(CDrawing& drawing, CRasterImage* image)
{
    drawing.AddImage(image);
    // The first image becomes current; later ones leave the current image alone.
    if (!m_curImage)
        m_curImage = krt::Ref<CRasterImage>(image);
}

CDrawing* CData::RemoveImage(CRasterImage* image)
{
    CDrawing* holder = nullptr;
    // RemoveImage stands before the holder test, so the search goes on after a hit: an image
    // listed in two drawings leaves both, and the first of them is returned.
    for (std::uint32_t i = 0; i < m_drawings->GetNoDrawings(); ++i)
        if (CDrawing* drawing = m_drawings->GetDrawingAtPos(i); drawing->RemoveImage(image) && !holder)
            holder = drawing;
    if (m_curImage.get() == image)
        m_curImage.reset();
    return holder;
}

void CData::SetCurImage(CRasterImage* image)
{
    m_curImage = krt::Ref<CRasterImage>(image);
}

namespace {

// The main table of each kind of item, chosen by the pointer type of the tag.
const CTableImp& MainTable(CDataTables& tables, CLayer*)
{
    return tables.GetLayerTable();
}
const CTableImp& MainTable(CDataTables& tables, CLtype*)
{
    return tables.GetLtypeTable();
}
const CTableImp& MainTable(CDataTables& tables, CStyle*)
{
    return tables.GetStyleTable();
}
const CTableImp& MainTable(CDataTables& tables, CDimStyle*)
{
    return tables.GetDimStyleTable();
}
const CTableImp& MainTable(CDataTables& tables, CBlock*)
{
    return tables.GetBlockTable();
}
const CTableImp& MainTable(CDataTables& tables, CUcs*)
{
    return tables.GetUcsTable();
}

} // namespace

// The null pointer is just a tag that picks the MainTable overload and is not dereferenced; the
// cast is needed because the table getters are non-const.
template <class Item>
CData::TItemIterator<Item>::TItemIterator(const CData& data)
    : m_walk(MainTable(const_cast<CData&>(data).GetDataTables(), static_cast<Item*>(nullptr)))
{}

// The constructor is defined in this source file, so an item type without a line here would fail
// to link elsewhere.
template class CData::TItemIterator<CLayer>;
template class CData::TItemIterator<CLtype>;
template class CData::TItemIterator<CStyle>;
template class CData::TItemIterator<CDimStyle>;
template class CData::TItemIterator<CBlock>;
template class CData::TItemIterator<CUcs>;

void GetEntireEntCollection(const CData& data, CEntCollection& out)
{
    data.GetDrawingManager().CollectEnts(out);
}

CEntTable* GetEntTable(const CEnt& ent)
{
    return ent.GetEntTable();
}

bool AddEnt(CData& data, CEnt* ent)
{
    if (!ent)
        return false;
    // An entity that already names a table, such as a block's, goes there; the active drawing of
    // type 0 is the fallback.
    CEntTable* table = ent->GetEntTable();
    if (!table) {
        CDrawing* drawing = data.GetDrawingManager().GetActiveDrawing(0);
        if (!drawing)
            return false;
        table = &drawing->GetEntTable();
    }
    return table->Add(ent);
}

void AddEnts(CData& data, const CEntCollection& ents)
{
    // One bracket spans the loop, so the additions form a single batch on the document's event.
    krt::CEventBracket bracket(data.GetSourceEvent());
    CEntCollection::Walk walk(ents);
    while (CEnt* ent = walk.GetNext())
        AddEnt(data, ent);
}

void RemoveEnts(const CEntCollection& ents)
{
    CEntCollection::Walk walk(ents);
    // Entities outside the model are skipped, which also keeps the table pointer from being used
    // for them.
    while (CEnt* ent = walk.GetNext())
        if (ent->IsInserted())
            ent->GetEntTable()->Remove(ent);
}

void RemoveEntireEntCollectionFromTables(CData& data)
{
    krt::CEventBracket bracket(data.GetSourceEvent());
    CDrawingManager& drawings = data.GetDrawingManager();
    // Empties the drawings' own tables; the drawings themselves stay, and block tables are not
    // visited.
    for (std::uint32_t i = 0; i < drawings.GetNoDrawings(); ++i)
        drawings.GetDrawingAtPos(i)->GetEntTable().RemoveAll();
}

} // namespace qor
