#pragma once

#include "platform/model/entities/TEntKind.h"

namespace krt::geom {
class CAngleParamModel;
}

namespace qor {

// An ellipse or elliptical arc in the entity's own system: centre, the two semi-axes (the second may exceed
// the first), the rotation of the first axis, and start and end parameters (equal: the whole ellipse).
class CEntEllipse final : public TEntKind<CEntEllipse, CEnt, EntType::Ellipse>
{
public:
    struct Values
    {
        krt::geom::PNT_3D center;
        double radius1 = 0.0;
        double radius2 = 0.0;
        double rotation = 0.0;
        double startParam = 0.0;
        double endParam = 0.0;
        friend bool operator==(const Values&, const Values&) = default;
    };

    const Values& GetEllipse() const noexcept { return m_values; }
    void SetEllipse(const Values& values);
    bool IsWhole() const;
    // The parameters as everything that draws, measures, picks or snaps to the ellipse reads them: the whole
    // ellipse when IsWhole() or when they turn by a whole number of turns within a rounding, otherwise from the
    // start counter-clockwise to the end.
    krt::geom::CAngleParamModel GetParamRange() const;

private:
    friend class TEntKind<CEntEllipse, CEnt, EntType::Ellipse>;
    friend class CObjectFactory;
    CEntEllipse() = default;
    CEntEllipse(const CEntEllipse&) = default;
    void AssignValues(const CEntEllipse& other) { m_values = other.m_values; }
    bool EqualValues(const CEntEllipse& other) const { return m_values == other.m_values; }

    Values m_values;
};

} // namespace qor
