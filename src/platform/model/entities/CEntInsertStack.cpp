#include "platform/model/entities/CEntInsertStack.h"

#include <cmath>

namespace qor {

namespace {

// Whether the linear part scales equally along every axis (rows of equal length, at right angles), and by
// how much.
bool UniformScale(const krt::geom::Matrix44& m, double& scale)
{
    double length[3];
    for (int r = 0; r < 3; ++r)
        length[r] = std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]);
    scale = length[0];
    const double tolerance = 1e-9 * std::max(1.0, scale);
    for (int r = 1; r < 3; ++r)
        if (std::abs(length[r] - scale) > tolerance)
            return false;
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            const double dot = m.m[a][0] * m.m[b][0] + m.m[a][1] * m.m[b][1] + m.m[a][2] * m.m[b][2];
            if (std::abs(dot) > tolerance * std::max(1.0, scale))
                return false;
        }
    return true;
}

} // namespace

void CEntInsertStackState::Push(CEnt* insert, const krt::geom::Matrix44& cellMatrix)
{
    m_inserts.push_back(insert);
    m_saved.push_back(m_matrix);
    // The inner block's points go through the inner cell first, then the outer placements.
    m_matrix = cellMatrix * m_matrix;
    m_uniform = UniformScale(m_matrix, m_scale);
}

void CEntInsertStackState::Pop()
{
    if (m_inserts.empty())
        return;
    m_inserts.pop_back();
    m_matrix = m_saved.back();
    m_saved.pop_back();
    m_uniform = UniformScale(m_matrix, m_scale);
}

void CEntInsertStackState::Clear()
{
    m_inserts.clear();
    m_saved.clear();
    m_matrix = krt::geom::Matrix44();
    m_uniform = true;
    m_scale = 1.0;
}

} // namespace qor
