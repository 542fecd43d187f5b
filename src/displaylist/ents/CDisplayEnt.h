#pragma once
#include "displaylist/iter/CCalcEntBdryVisitor3D.h"
#include "platform/geometry/Rect.h"

#include <cstdint>

class CDisplayList;
namespace displaylist {
class CLocalOriginStack;
class CRecordedShapes;
struct TDrawContext;
} // namespace displaylist
namespace qor {
class CEnt;
}
namespace render {
class C3DRndProjector;
}

// The cached drawable form of one model entity in one view's projection: a node of its display list (which
// owns it), a view-plane region for culling, picking and the spatial index, and the packed word (colour,
// line-width code, selected, visible). Not reference-counted.
class CDisplayEnt
{
public:
    CDisplayEnt(qor::CEnt* ent, std::uint32_t word);
    virtual ~CDisplayEnt() = default;
    CDisplayEnt(const CDisplayEnt&) = delete;
    CDisplayEnt& operator=(const CDisplayEnt&) = delete;

    virtual bool IsInsert() const { return false; }
    virtual bool IsComplex() const { return false; }
    // Whether Draw may light pixels outside the region (the texts of a complex linetype, also those of a path in an
    // insert's block): culling and a part of the picture drawn again cannot go by the region alone. Asked of the
    // model as it is now.
    virtual bool DrawsBeyondRegion() const { return false; }
    // Whether Draw goes through the model entity (and so needs the visitor's attributes set first).
    virtual bool DrawsFromModel() const { return false; }
    // Copies what Draw would draw out of the list, for a picture drawn again without the list (a dragged
    // selection); false, with nothing copied, for what draws otherwise than from its cells.
    virtual bool CopyCells(displaylist::CRecordedShapes& /*out*/) const { return false; }
    // Grows the region from the entity's pixel points or projected corners.
    virtual void UpdateRegion(render::C3DRndProjector& /*projector*/, const displaylist::CLocalOriginStack& /*window*/)
    {}
    // Sets the pen and counts one entity down (the loop's time check).
    virtual void Draw(displaylist::TDrawContext& ctx, bool highlight);
    // Sets the pen only: how a block insert draws its children.
    virtual void DrawNested(displaylist::TDrawContext& ctx, bool highlight);
    virtual bool Intersects(double pixelSize, const krt::geom::RECT_2D& rect);
    virtual bool IsInside(double pixelSize, const krt::geom::RECT_2D& rect);
    virtual void AddToRegion(krt::geom::RECT_2D& rect) const;
    // After a projection change: the entity's projected extent.
    virtual void RecalcRegion(CCalcEntBdryVisitor3D::CEntBdryComputer& computer);
    virtual void SetSelected(bool on);

    // DrawsBeyondRegion as it was when the node was linked into its list, which is how it has been drawn since: a
    // change of the entity links a new node, and one of a linetype, a layer or a block builds the lists again.
    bool IsDrawnBeyondRegion() const noexcept { return m_countedBeyond; }

    bool IsSelected() const noexcept;
    bool IsVisible() const noexcept;
    // The model entity drawn at once through the context's drawing manager and visitor.
    void DrawEntDirectly(displaylist::TDrawContext& ctx, bool highlight);

    qor::CEnt* GetEnt() const noexcept { return m_ent; }
    std::uint32_t GetWord() const noexcept { return m_word; }
    bool IsForcedWidth() const noexcept { return m_forcedWidth; }
    void SetWord(std::uint32_t word) noexcept { m_word = word; }
    const krt::geom::RECT_2D& GetRegion() const noexcept { return m_region; }
    CDisplayList* GetOwnerList() const noexcept { return m_owner; }
    void SetOwnerList(CDisplayList* list) noexcept { m_owner = list; }
    CDisplayEnt* Next() const noexcept { return m_next; }
    CDisplayEnt* Previous() const noexcept { return m_previous; }
    // Position in its list: grows along the list (display order for the spatial index).
    std::uint64_t GetRank() const noexcept { return m_rank; }

    // A whole draw of a long list draws it in interleaved passes, so that a draw cut short shows the whole picture
    // thinly rather than a part of it fully: an entity's pass is the remainder of its handle by this. Entities made
    // one after another fall in passes one after another, and each pass takes one of every so many along the
    // list; the order of two entities is their own, whatever else the list holds, the view shows or was drawn
    // again, and however often the lists are built.
    static constexpr std::uint32_t kInterleavedPasses = 4096;
    static std::uint16_t PassOfHandle(std::uint64_t handle) noexcept
    {
        return static_cast<std::uint16_t>(handle % kInterleavedPasses);
    }
    // The pass of this display entity's entity, read from its handle once the entity has one.
    std::uint16_t GetPass() noexcept;

protected:
    krt::geom::RECT_2D m_region; // empty until computed

private:
    friend class CDisplayList;
    friend class CDisplayEntIndex;

    CDisplayEnt* m_next = nullptr;
    CDisplayEnt* m_previous = nullptr;
    std::uint32_t m_word;
    // The entity's forced line-width display, kept like the word: a redraw of a million entities would otherwise
    // reach into each model entity for one bit.
    bool m_forcedWidth;
    // Counted by its list as drawing beyond its region, as it did when it was linked.
    bool m_countedBeyond = false;
    std::uint16_t m_pass; // kNoPass until the entity has a handle
    qor::CEnt* m_ent;     // not owned
    CDisplayList* m_owner = nullptr;
    std::uint64_t m_rank = 0;
    // The serial the spatial index gave it when it was inserted after the index's last rebuild, and which
    // packing of which index that was: anything else means the rebuild's tree holds it, or none does. Kept here,
    // a removal finds its entry without a lookup.
    std::uint32_t m_indexSerial = 0;
    std::uint32_t m_indexEpoch = 0;
};
