/*
 * Stores one position; its private copy and comparison are open to the friends TEntKind and
 * CObjectFactory.
 */
#pragma once

#include "platform/model/entities/TEntKind.h"

namespace qor {

// A point, in world coordinates.
class CEntPnt final : public TEntKind<CEntPnt, CEnt, EntType::Point>
{
public:
    const krt::geom::PNT_3D& GetPnt() const noexcept { return m_pnt; }
    void SetPnt(const krt::geom::PNT_3D& pnt);

private:
    friend class TEntKind<CEntPnt, CEnt, EntType::Point>;
    friend class CObjectFactory;
    CEntPnt() = default;
    CEntPnt(const CEntPnt&) = default;
    void AssignValues(const CEntPnt& other) { m_pnt = other.m_pnt; }
    // Compares exactly what AssignValues copies; a new field has to go into both.
    bool EqualValues(const CEntPnt& other) const { return m_pnt == other.m_pnt; }

    krt::geom::PNT_3D m_pnt;
};

} // namespace qor
