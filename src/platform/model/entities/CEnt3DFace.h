#pragma once

#include "platform/model/entities/TEntKind.h"

#include <array>

namespace qor {

// A planar or warped face in world coordinates: four corners round the perimeter (a triangle repeats corner
// 2). Flags: bits 0 to 3 hide edges 1 to 4; 0x80 draws it as the triangle of its first three corners.
class CEnt3DFace final : public TEntKind<CEnt3DFace, CEnt, EntType::Face3D>
{
public:
    static constexpr std::uint32_t flagTriangle = 0x80;

    const krt::geom::PNT_3D& GetVertexPos(std::uint32_t index) const { return m_corners.at(index); }
    void SetVertexPos(std::uint32_t index, const krt::geom::PNT_3D& corner);
    void SetVertexes(const std::array<krt::geom::PNT_3D, 4>& corners);
    void Set3DFace(const std::array<krt::geom::PNT_3D, 4>& corners, std::uint32_t flags);
    std::uint32_t GetFlags() const noexcept { return m_flags; }
    void SetFlags(std::uint32_t flags);
    bool IsEdgeVisible(std::uint32_t edge) const { return (m_flags & (1u << edge)) == 0; }

private:
    friend class TEntKind<CEnt3DFace, CEnt, EntType::Face3D>;
    friend class CObjectFactory;
    CEnt3DFace() = default;
    CEnt3DFace(const CEnt3DFace&) = default;
    void AssignValues(const CEnt3DFace& other)
    {
        m_corners = other.m_corners;
        m_flags = other.m_flags;
    }
    bool EqualValues(const CEnt3DFace& other) const { return m_corners == other.m_corners && m_flags == other.m_flags; }

    std::array<krt::geom::PNT_3D, 4> m_corners{};
    std::uint32_t m_flags = 0;
};

} // namespace qor
