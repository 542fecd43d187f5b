#pragma once
#include "displaylist/ents/CDisplayEnt.h"

#include <memory>
#include <vector>

// The pieces of one entity (walls, faces, an image and its frame...). Intersects records which children the
// rectangle touched and a culled draw with that clip rectangle draws those; any other draw (inside a block, or
// without culling) draws all of them.
class CDisplayEntSet final : public CDisplayEnt
{
public:
    CDisplayEntSet(qor::CEnt* ent, std::uint32_t word, std::vector<std::unique_ptr<CDisplayEnt>> children);

    bool DrawsFromModel() const override;
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
    void DrawNested(displaylist::TDrawContext& ctx, bool highlight) override;
    bool Intersects(double pixelSize, const krt::geom::RECT_2D& rect) override;
    void SetSelected(bool on) override;

    const std::vector<std::unique_ptr<CDisplayEnt>>& GetChildren() const noexcept { return m_children; }

private:
    std::vector<std::unique_ptr<CDisplayEnt>> m_children;
    std::vector<bool> m_hit;
    krt::geom::RECT_2D m_hitRect; // the rectangle of the last Intersects
    bool m_culled = false;        // the hit bits are those of m_hitRect
};
