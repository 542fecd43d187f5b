#pragma once

#include "platform/model/entities/TEntKind.h"

#include <vector>

namespace qor {

// A closed polygon in world coordinates: its control points, without a repeated closing point (its visible
// list does not repeat the first vertex either).
class CEntPolygon final : public TEntKind<CEntPolygon, CEnt, EntType::Polygon>
{
public:
    std::uint32_t GetNoCtrlPnts() const noexcept { return static_cast<std::uint32_t>(m_pnts.size()); }
    const krt::geom::PNT_3D& GetCtrlPntPos(std::uint32_t index) const { return m_pnts.at(index); }
    const std::vector<krt::geom::PNT_3D>& GetCtrlPnts() const noexcept { return m_pnts; }
    // The number of control points that differ from the one before them (the first against the last).
    std::uint32_t GetNoCtrlPntsDistinct() const;
    void SetCtrlPnts(std::vector<krt::geom::PNT_3D> pnts);
    void DoSetCtrlPnt(std::uint32_t index, const krt::geom::PNT_3D& pnt);
    void DoInsertCtrlPnt(std::uint32_t index, const krt::geom::PNT_3D& pnt);
    void DoRemoveCtrlPnt(std::uint32_t index);
    bool IsFilled() const noexcept { return m_filled; }
    void SetFilled(bool filled);

private:
    friend class TEntKind<CEntPolygon, CEnt, EntType::Polygon>;
    friend class CObjectFactory;
    CEntPolygon() = default;
    CEntPolygon(const CEntPolygon&) = default;
    void AssignValues(const CEntPolygon& other)
    {
        m_pnts = other.m_pnts;
        m_filled = other.m_filled;
    }
    bool EqualValues(const CEntPolygon& other) const { return m_pnts == other.m_pnts && m_filled == other.m_filled; }

    std::vector<krt::geom::PNT_3D> m_pnts;
    bool m_filled = false;
};

} // namespace qor
