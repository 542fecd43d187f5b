#pragma once

#include "platform/model/entities/TEntKind.h"

namespace qor {

// A circle: centre in the entity's own system (its extrusion), radius.
class CEntCircle final : public TEntKind<CEntCircle, CEnt, EntType::Circle>
{
public:
    const krt::geom::PNT_3D& GetCenter() const noexcept { return m_center; }
    double GetRadius() const noexcept { return m_radius; }
    void SetCircle(const krt::geom::PNT_3D& center, double radius);
    void SetCenter(const krt::geom::PNT_3D& center);
    void SetRadius(double radius);

private:
    friend class TEntKind<CEntCircle, CEnt, EntType::Circle>;
    friend class CObjectFactory;
    CEntCircle() = default;
    CEntCircle(const CEntCircle&) = default;
    void AssignValues(const CEntCircle& other)
    {
        m_center = other.m_center;
        m_radius = other.m_radius;
    }
    bool EqualValues(const CEntCircle& other) const { return m_center == other.m_center && m_radius == other.m_radius; }

    krt::geom::PNT_3D m_center;
    double m_radius = 0.0;
};

} // namespace qor
