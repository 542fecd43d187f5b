#pragma once

#include "platform/model/entities/TEntKind.h"

#include <array>

namespace qor {

// A filled quadrilateral in the entity's own system: four 2D corners round the perimeter at one elevation;
// a triangle repeats corner 2 as corner 3.
class CEntSolid final : public TEntKind<CEntSolid, CEnt, EntType::Solid>
{
public:
    krt::geom::PNT_3D GetVertexPos(std::uint32_t index) const;
    const krt::geom::PNT_2D& GetCorner(std::uint32_t index) const { return m_corners.at(index); }
    double GetElevation() const noexcept { return m_elevation; }
    void SetVertexPos(std::uint32_t index, const krt::geom::PNT_2D& corner);
    void SetSolid(const std::array<krt::geom::PNT_2D, 4>& corners, double elevation);
    void SetElevation(double elevation);
    bool IsTriangular() const { return m_corners[3] == m_corners[2]; }

private:
    friend class TEntKind<CEntSolid, CEnt, EntType::Solid>;
    friend class CObjectFactory;
    CEntSolid() = default;
    CEntSolid(const CEntSolid&) = default;
    void AssignValues(const CEntSolid& other)
    {
        m_corners = other.m_corners;
        m_elevation = other.m_elevation;
    }
    bool EqualValues(const CEntSolid& other) const
    {
        return m_corners == other.m_corners && m_elevation == other.m_elevation;
    }

    std::array<krt::geom::PNT_2D, 4> m_corners{};
    double m_elevation = 0.0;
};

} // namespace qor
