#pragma once

#include "platform/entityops/CPrimitiveEntDecomposerVisitor.h"
#include "platform/geometry/Rect.h"

namespace qor {

class CEnt;

// The 3D extents of entities: the box of what the decomposer yields, so curves are bounded exactly, inserts
// through their blocks and wide polylines by their outlines. Fixed inserts are measured at a pixel size of 1.
class CCalcVolumeVisitor final : private IPrimitiveSink
{
public:
    // growBox true: CalcVolume grows the box it is given (several entities into one box); false: it empties
    // the box first.
    explicit CCalcVolumeVisitor(bool growBox = true) : m_decomposer(*this), m_grow(growBox) {}
    CCalcVolumeVisitor(const CCalcVolumeVisitor&) = delete;
    CCalcVolumeVisitor& operator=(const CCalcVolumeVisitor&) = delete;

    // The entity's extents into the box; an entity that yields nothing leaves it as it was (or empty).
    void CalcVolume(const CEnt& ent, krt::geom::RECT_3D& box);

private:
    void AddPoint(const krt::geom::PNT_3D& point) override { m_box->updateRegion(point); }
    void AddLine(const krt::geom::LINE_3D& line) override
    {
        m_box->updateRegion(line.p1);
        m_box->updateRegion(line.p2);
    }
    bool WantsBoundsOnly() const override { return true; }

    CPrimitiveEntDecomposerVisitor m_decomposer;
    krt::geom::RECT_3D* m_box = nullptr;
    bool m_grow;
};

// The extents of one entity, empty when it yields nothing.
krt::geom::RECT_3D CalcVolume(const CEnt& ent);

} // namespace qor
