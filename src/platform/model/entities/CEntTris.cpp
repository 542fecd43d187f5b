/*
 * Stores triangles as indexes into a shared vertex list, with selection and deletion kept as marks
 * on each triangle. Deleting just sets a mark, so indexes stay valid until Compact drops the
 * marked triangles and renumbers the vertices. The entity's methods wrap these operations in a
 * CModifyingEnt scope.
 */
#include "platform/model/entities/CEntTris.h"

#include "platform/model/entities/CModifyingEnt.h"

#include <algorithm>

namespace qor {

std::uint32_t CTris::AddVertex(const krt::geom::PNT_3D& pnt)
{
    m_vertices.push_back(pnt);
    return static_cast<std::uint32_t>(m_vertices.size() - 1);
}

bool CTris::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    const std::size_t n = m_vertices.size();
    // The corners must already have been added; otherwise nothing is stored.
    if (a >= n || b >= n || c >= n)
        return false;
    m_triangles.push_back({{a, b, c}});
    return true;
}

void CTris::SelectAll(bool selected)
{
    // Deleted triangles end up unselected, even when selecting all.
    for (Triangle& triangle : m_triangles)
        triangle.selected = selected && !triangle.deleted;
}

std::uint32_t CTris::GetNoSelected() const
{
    return static_cast<std::uint32_t>(std::count_if(m_triangles.begin(), m_triangles.end(),
                                                    [](const Triangle& t) { return t.selected && !t.deleted; }));
}

std::uint32_t CTris::DeleteSelected()
{
    std::uint32_t deleted = 0;
    for (Triangle& triangle : m_triangles)
        if (triangle.selected && !triangle.deleted) {
            triangle.deleted = true;
            triangle.selected = false;
            ++deleted;
        }
    return deleted;
}

// Vertices are kept in order of first use and unused ones vanish. If (0,1,2) is deleted and
// (3,1,2) stays, vertex 3 becomes 0 and the triangle becomes (0,1,2). Indexes held by callers are
// invalid afterwards.
void CTris::Compact()
{
    std::erase_if(m_triangles, [](const Triangle& t) { return t.deleted; });
    std::vector<std::uint32_t> remap(m_vertices.size(), UINT32_MAX);
    std::vector<krt::geom::PNT_3D> kept;
    for (Triangle& triangle : m_triangles)
        for (std::uint32_t& index : triangle.v) {
            if (remap[index] == UINT32_MAX) {
                remap[index] = static_cast<std::uint32_t>(kept.size());
                kept.push_back(m_vertices[index]);
            }
            index = remap[index];
        }
    m_vertices = std::move(kept);
}

void CEntTris::SetTris(CTris tris)
{
    CModifyingEnt scope(*this);
    m_tris = std::move(tris);
}

void CEntTris::SelectTriangle(std::uint32_t index, bool selected)
{
    CModifyingEnt scope(*this);
    m_tris.SelectTriangle(index, selected);
}

// Returns the number newly deleted; the triangles stay stored, as this does not compact.
std::uint32_t CEntTris::DeleteSelected()
{
    CModifyingEnt scope(*this);
    return m_tris.DeleteSelected();
}

} // namespace qor
