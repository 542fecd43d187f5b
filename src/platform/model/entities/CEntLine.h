/*
 * Holds a segment as its two end points. The constructors, the copy and the comparison are private
 * and reachable through two friends: the TEntKind base, which takes this class as a template
 * argument, and CObjectFactory.
 */
#pragma once

#include "platform/model/entities/TEntKind.h"

namespace qor {

// A line segment, in world coordinates.
class CEntLine final : public TEntKind<CEntLine, CEnt, EntType::Line>
{
public:
    const krt::geom::PNT_3D& GetStartPnt() const noexcept { return m_start; }
    const krt::geom::PNT_3D& GetEndPnt() const noexcept { return m_end; }
    void SetLine(const krt::geom::PNT_3D& start, const krt::geom::PNT_3D& end);
    void SetStartPnt(const krt::geom::PNT_3D& start);
    void SetEndPnt(const krt::geom::PNT_3D& end);
    double GetLength() const { return m_start.dist(m_end); }

private:
    friend class TEntKind<CEntLine, CEnt, EntType::Line>;
    friend class CObjectFactory;
    CEntLine() = default;
    CEntLine(const CEntLine&) = default;
    void AssignValues(const CEntLine& other)
    {
        m_start = other.m_start;
        m_end = other.m_end;
    }
    // The order of the ends counts: a line from (0,0,0) to (1,0,0) does not equal its reverse. A
    // new field has to join both this and AssignValues.
    bool EqualValues(const CEntLine& other) const { return m_start == other.m_start && m_end == other.m_end; }

    krt::geom::PNT_3D m_start;
    krt::geom::PNT_3D m_end;
};

} // namespace qor
