#pragma once

#include "platform/model/entities/TEntKind.h"

namespace qor {

// A circular arc, counter-clockwise from the start to the end angle (radians) about its centre, in the
// entity's own system.
class CEntArc final : public TEntKind<CEntArc, CEnt, EntType::Arc>
{
public:
    const krt::geom::PNT_3D& GetCenter() const noexcept { return m_center; }
    double GetRadius() const noexcept { return m_radius; }
    double GetStartAngle() const noexcept { return m_start; }
    double GetEndAngle() const noexcept { return m_end; }
    void SetArc(const krt::geom::PNT_3D& center, double radius, double startAngle, double endAngle);
    krt::geom::PNT_3D GetStartPnt() const;
    krt::geom::PNT_3D GetEndPnt() const;

private:
    friend class TEntKind<CEntArc, CEnt, EntType::Arc>;
    friend class CObjectFactory;
    CEntArc() = default;
    CEntArc(const CEntArc&) = default;
    void AssignValues(const CEntArc& other)
    {
        m_center = other.m_center;
        m_radius = other.m_radius;
        m_start = other.m_start;
        m_end = other.m_end;
    }
    bool EqualValues(const CEntArc& other) const
    {
        return m_center == other.m_center && m_radius == other.m_radius && m_start == other.m_start &&
               m_end == other.m_end;
    }

    krt::geom::PNT_3D m_center;
    double m_radius = 0.0;
    double m_start = 0.0;
    double m_end = 0.0;
};

} // namespace qor
