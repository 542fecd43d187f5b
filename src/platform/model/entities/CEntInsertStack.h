#pragma once

#include "platform/geometry/Matrix44.h"

#include <cstdint>
#include <vector>

namespace qor {

class CEnt;

// The chain of block references through which a nested entity was reached (picking, snapping): the
// outermost first, with the accumulated block-to-world matrix.
class CEntInsertStackState
{
public:
    std::uint32_t GetNoInsert() const noexcept { return static_cast<std::uint32_t>(m_inserts.size()); }
    CEnt* GetInsert(std::uint32_t index) const { return m_inserts.at(index); }
    // The outermost insert, or null.
    CEnt* GetBaseInsert() const noexcept { return m_inserts.empty() ? nullptr : m_inserts.front(); }
    const krt::geom::Matrix44& GetMatrix() const noexcept { return m_matrix; }
    // Whether the accumulated transformation scales equally along every axis, and by how much.
    bool IsUniformScale() const noexcept { return m_uniform; }
    double GetScale() const noexcept { return m_scale; }

    void Push(CEnt* insert, const krt::geom::Matrix44& cellMatrix);
    void Pop();
    void Clear();

private:
    std::vector<CEnt*> m_inserts;
    std::vector<krt::geom::Matrix44> m_saved;
    krt::geom::Matrix44 m_matrix;
    bool m_uniform = true;
    double m_scale = 1.0;
};

// Pushes an insert onto a state for the lifetime of the scope.
class CEntInsertStack
{
public:
    CEntInsertStack(CEntInsertStackState& state, CEnt* insert, const krt::geom::Matrix44& cellMatrix) : m_state(state)
    {
        m_state.Push(insert, cellMatrix);
    }
    CEntInsertStack(const CEntInsertStack&) = delete;
    CEntInsertStack& operator=(const CEntInsertStack&) = delete;
    ~CEntInsertStack() { m_state.Pop(); }

private:
    CEntInsertStackState& m_state;
};

} // namespace qor
