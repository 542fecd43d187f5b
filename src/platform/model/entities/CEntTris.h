#pragma once

#include "platform/model/entities/CTris.h"
#include "platform/model/entities/TEntKind.h"

namespace qor {

// A triangulation entity, in world coordinates. Per-triangle selection and deletion are changes of the
// entity (announced, undoable through its memento).
class CEntTris final : public TEntKind<CEntTris, CEnt, EntType::Triangulation>
{
public:
    const CTris& GetTris() const noexcept { return m_tris; }
    void SetTris(CTris tris);
    void SelectTriangle(std::uint32_t index, bool selected);
    std::uint32_t DeleteSelected();

private:
    friend class TEntKind<CEntTris, CEnt, EntType::Triangulation>;
    friend class CObjectFactory;
    CEntTris() = default;
    CEntTris(const CEntTris&) = default;
    void AssignValues(const CEntTris& other) { m_tris = other.m_tris; }
    bool EqualValues(const CEntTris& other) const { return m_tris == other.m_tris; }

    CTris m_tris;
};

} // namespace qor
