#pragma once

#include "platform/geometry/Point.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qor {

// A triangulated surface (terrain model): shared vertices and triangles of vertex indices, each triangle
// with its own selected and deleted marks. Deleted triangles stay in place (indices remain valid) until
// Compact.
class CTris
{
public:
    struct Triangle
    {
        std::array<std::uint32_t, 3> v{};
        bool selected = false;
        bool deleted = false;
        friend bool operator==(const Triangle&, const Triangle&) = default;
    };

    std::uint32_t GetNoVertices() const noexcept { return static_cast<std::uint32_t>(m_vertices.size()); }
    const krt::geom::PNT_3D& GetVertex(std::uint32_t index) const { return m_vertices.at(index); }
    std::uint32_t AddVertex(const krt::geom::PNT_3D& pnt);
    void SetVertex(std::uint32_t index, const krt::geom::PNT_3D& pnt) { m_vertices.at(index) = pnt; }

    std::uint32_t GetNoTriangles() const noexcept { return static_cast<std::uint32_t>(m_triangles.size()); }
    const Triangle& GetTriangle(std::uint32_t index) const { return m_triangles.at(index); }
    // False when an index is out of range.
    bool AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void SelectTriangle(std::uint32_t index, bool selected) { m_triangles.at(index).selected = selected; }
    void DeleteTriangle(std::uint32_t index) { m_triangles.at(index).deleted = true; }
    void UndeleteTriangle(std::uint32_t index) { m_triangles.at(index).deleted = false; }
    void SelectAll(bool selected);
    std::uint32_t GetNoSelected() const;
    // Deletes the selected triangles; returns how many.
    std::uint32_t DeleteSelected();
    // Drops deleted triangles and unused vertices.
    void Compact();

    friend bool operator==(const CTris&, const CTris&) = default;

private:
    std::vector<krt::geom::PNT_3D> m_vertices;
    std::vector<Triangle> m_triangles;
};

} // namespace qor
