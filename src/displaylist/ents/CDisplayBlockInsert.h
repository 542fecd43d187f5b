#pragma once
#include "displaylist/ents/CDisplayEnt.h"
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/render/RenderTypes.h"

#include <memory>
#include <vector>

class CDisplayBlock;

// An insert (or hatch, or dimension) drawn from the shared display list of its block appearance, once per
// array cell at the cell's projected place, with its own attribute texts. Without a block list it is drawn from
// its model entity. Its region is known from construction on, so culling, picks and window selections before
// the first draw are right.
class CDisplayBlockInsert : public CDisplayEnt
{
public:
    // With a block, cells are the projected world translations of the insert's array cells (view plane, as
    // offsets from the projected world origin) and their cells in the local-origin window; the region covers
    // every cell's block region and the children. Without a block, region is the insert's projected extent.
    struct TCell
    {
        krt::geom::PNT_3D offset;  // projected translation minus the projected world origin
        render::TPixelPoint pixel; // the projected translation as a cell of the window
    };

    CDisplayBlockInsert(qor::CEnt* ent, std::uint32_t word, krt::Ref<CDisplayBlock> block, std::vector<TCell> cells,
                        std::vector<std::unique_ptr<CDisplayEnt>> children, const krt::geom::RECT_2D& region,
                        bool nordOriented);
    ~CDisplayBlockInsert() override;

    bool IsInsert() const override { return true; }
    bool DrawsBeyondRegion() const override;
    bool DrawsFromModel() const override { return true; }
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
    void SetSelected(bool on) override;

    bool IsNordOriented() const noexcept { return m_nordOriented; }
    CDisplayBlock* GetBlock() const noexcept { return m_block.get(); }
    const std::vector<TCell>& GetCells() const noexcept { return m_cells; }
    const std::vector<std::unique_ptr<CDisplayEnt>>& GetChildren() const noexcept { return m_children; }

protected:
    // An insert whose every cell falls in one window pixel lights that pixel as its block would, without
    // walking the block: true when it was drawn so.
    bool DrawWithinPixel(displaylist::TDrawContext& ctx, bool highlight) const;

    krt::Ref<CDisplayBlock> m_block; // may be null
    std::vector<TCell> m_cells;
    std::vector<std::unique_ptr<CDisplayEnt>> m_children;
    bool m_nordOriented;
};

// An insert drawn at a fixed screen size from its model entity: its region is held in one form only, pixels
// about the projected insertion point, and scaled by the pixel size of each hit test.
class CDisplayBlockFixedInsert final : public CDisplayBlockInsert
{
public:
    // region: the insert's projected extent (view plane) measured at pixelSize; kept relative in pixels.
    CDisplayBlockFixedInsert(qor::CEnt* ent, std::uint32_t word, const krt::geom::PNT_3D& projectedInsertion,
                             double pixelSize, const krt::geom::RECT_2D& region, bool nordOriented);

    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
    bool Intersects(double pixelSize, const krt::geom::RECT_2D& rect) override;
    bool IsInside(double pixelSize, const krt::geom::RECT_2D& rect) override;
    // The insert's extent is in pixels: a view's extents take its insertion point only.
    void AddToRegion(krt::geom::RECT_2D& rect) const override;
    void RecalcRegion(CCalcEntBdryVisitor3D::CEntBdryComputer& computer) override;
    // The fixed-insert pass: where the insertion point stands now (the rendition's projection); true when it
    // lies inside the rectangle.
    bool Locate(displaylist::TDrawContext& ctx, const krt::geom::RECT_2D& rect);

    const krt::geom::PNT_3D& GetProjectedInsertion() const noexcept { return m_projectedInsertion; }
    // The region in view-plane units at a pixel size.
    krt::geom::RECT_2D RegionAt(double pixelSize) const;

private:
    void SetRelativeRegion(const krt::geom::RECT_2D& absolute, double pixelSize);

    krt::geom::PNT_3D m_projectedInsertion;
};
