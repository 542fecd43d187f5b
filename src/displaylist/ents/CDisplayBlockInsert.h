#pragma once
#include "displaylist/ents/CDisplayEnt.h"
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/render/RenderTypes.h"

#include <memory>
#include <optional>
#include <vector>

class CDisplayBlock;

// An insert (or hatch, or dimension) drawn from the shared display list of its block appearance, once per
// array cell, then its own attribute texts. Its region is kept in one form (the view plane); when it is not
// yet known it is computed on demand, so a window selection before the first draw is right.
class CDisplayBlockInsert : public CDisplayEnt
{
public:
    CDisplayBlockInsert(qor::CEnt* ent, std::uint32_t word, krt::Ref<CDisplayBlock> block,
                        std::vector<std::unique_ptr<CDisplayEnt>> children,
                        const std::optional<krt::geom::RECT_2D>& region, bool nordOriented);

    bool IsInsert() const override { return true; }
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
    bool Intersects(double pixelSize, const krt::geom::RECT_2D& rect) override;
    bool IsInside(double pixelSize, const krt::geom::RECT_2D& rect) override;
    void RecalcRegion(CCalcEntBdryVisitor3D::CEntBdryComputer& computer) override;
    void SetSelected(bool on) override;

    bool IsNordOriented() const noexcept { return m_nordOriented; }
    CDisplayBlock* GetBlock() const noexcept { return m_block.get(); }
    // The projected insertion point, relative to the projection's origin and as a pixel point.
    void CalcRegion(displaylist::TDrawContext& ctx);

protected:
    // The region now: computed from the block's region and the insertion when not yet known.
    const krt::geom::RECT_2D& EnsureRegion(double pixelSize);

    krt::Ref<CDisplayBlock> m_block; // may be null
    std::vector<std::unique_ptr<CDisplayEnt>> m_children;
    bool m_regionKnown = false;
    bool m_nordOriented;
    krt::geom::PNT_3D m_insertionOffset;
    render::TPixelPoint m_insertionPixel;
};

// An insert drawn at a fixed screen size: its block units are pixels about the projected insertion point.
class CDisplayBlockFixedInsert final : public CDisplayBlockInsert
{
public:
    CDisplayBlockFixedInsert(qor::CEnt* ent, std::uint32_t word, krt::Ref<CDisplayBlock> block,
                             const krt::geom::PNT_3D& projectedInsertion, double scale,
                             std::vector<std::unique_ptr<CDisplayEnt>> children,
                             const std::optional<krt::geom::RECT_2D>& region, bool nordOriented);

    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
    bool Intersects(double pixelSize, const krt::geom::RECT_2D& rect) override;
    bool IsInside(double pixelSize, const krt::geom::RECT_2D& rect) override;
    void AddToRegion(krt::geom::RECT_2D& rect) const override;
    // The fixed-insert pass: the scale (view-plane units per pixel) and where it stands now.
    void Locate(displaylist::TDrawContext& ctx, double scale, const krt::geom::RECT_2D& rect);

private:
    krt::geom::PNT_3D m_projectedInsertion;
    double m_scale;
    bool m_located = false;
};
