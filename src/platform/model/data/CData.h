#pragma once

#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/data/CDrawingManager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qor {

class CEntCollection;
class CHandleGestorFoo;
class CObjectFactory;
class CQuorSourceEvent;
class CRasterImage;

// One document's drawing data: its source event, handle manager, object factory, tables with the current
// settings, drawing manager and raster images. Several documents live at once; nothing here is global.
class CData : public krt::IRefCounter
{
public:
    // The data keeps a reference to each of the three objects given (null ones are made here). tableFlags are
    // handed to the drawings it makes; the trailing flag of the host's creation call has no meaning here.
    static krt::Ref<CData> Create(const krt::String& name, CQuorSourceEvent* event, CHandleGestorFoo* handles,
                                  CObjectFactory* factory, std::uint32_t tableFlags = 1, bool hostOwned = false);

    const krt::String& GetName() const noexcept { return m_name; }
    CQuorSourceEvent* GetSourceEvent() const noexcept { return m_event.get(); }
    CHandleGestorFoo* GetHandleGestor() const noexcept { return m_handles.get(); }
    CObjectFactory* GetObjectFactory() const noexcept { return m_factory.get(); }
    CDataTables& GetDataTables() noexcept { return *m_tables; }
    const CDataTables& GetDataTables() const noexcept { return *m_tables; }
    CDrawingManager& GetDrawingManager() noexcept { return *m_drawings; }
    const CDrawingManager& GetDrawingManager() const noexcept { return *m_drawings; }
    std::uint32_t GetTableFlags() const noexcept { return m_tableFlags; }

    CLayer* GetLayer0() const { return m_tables->GetLayer0(); }
    CLtype* GetLtypeContinuous() const { return m_tables->GetLtypeContinuous(); }
    CLtype* GetLtypeByLayer() const { return m_tables->GetLtypeByLayer(); }
    CLtype* GetLtypeByBlock() const { return m_tables->GetLtypeByBlock(); }

    // --- raster images: each belongs to a drawing; one is current.
    void AddImage(CDrawing& drawing, CRasterImage* image);
    // Takes the image out of its drawing (and out of being current); gives back that drawing, or null when
    // no drawing held it, so that a replacement can take its place.
    CDrawing* RemoveImage(CRasterImage* image);
    CRasterImage* GetCurImage() const noexcept { return m_curImage.get(); }
    void SetCurImage(CRasterImage* image);
    std::uint32_t GetNoMaxVisibImages() const noexcept { return m_maxVisibleImages; }
    void SetNoMaxVisibImages(std::uint32_t count) noexcept { m_maxVisibleImages = count; }

    // Walks a main table of the document in table order, yielding null at the end.
    template <class Item>
    class TItemIterator
    {
    public:
        explicit TItemIterator(const CData& data);
        Item* GetNext() { return static_cast<Item*>(m_walk.GetNext()); }

    private:
        CHandleObjectIterator m_walk;
    };
    using CLayerIterator = TItemIterator<CLayer>;
    using CLtypeIterator = TItemIterator<CLtype>;
    using CStyleIterator = TItemIterator<CStyle>;
    using CDimStyleIterator = TItemIterator<CDimStyle>;
    using CBlockIterator = TItemIterator<CBlock>;
    using CUcsIterator = TItemIterator<CUcs>;

private:
    CData(const krt::String& name, CQuorSourceEvent* event, CHandleGestorFoo* handles, CObjectFactory* factory,
          std::uint32_t tableFlags);
    ~CData() override;

    krt::String m_name;
    krt::Ref<CQuorSourceEvent> m_event;
    krt::Ref<CHandleGestorFoo> m_handles;
    krt::Ref<CObjectFactory> m_factory;
    std::uint32_t m_tableFlags;
    std::unique_ptr<CDataTables> m_tables;
    std::unique_ptr<CDrawingManager> m_drawings;
    krt::Ref<CRasterImage> m_curImage;
    std::uint32_t m_maxVisibleImages = 8;
};

// Every entity of every drawing of the document, in drawing order then table order.
void GetEntireEntCollection(const CData& data, CEntCollection& out);
// The table an entity belongs to (its drawing's or block's), or null.
CEntTable* GetEntTable(const CEnt& ent);
// Adds the entity to the active drawing of type 0 (the graphic drawing).
bool AddEnt(CData& data, CEnt* ent);
void AddEnts(CData& data, const CEntCollection& ents);
// Removes each entity from its table.
void RemoveEnts(const CEntCollection& ents);
void RemoveEntireEntCollectionFromTables(CData& data);

} // namespace qor
