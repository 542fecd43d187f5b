#pragma once

#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"

namespace krt::geom {

// An orthonormal frame in space: an origin and three unit axes. Points pass between world coordinates and the
// frame's own; the derived classes fix the handedness when the frame is built from two directions.
class CRefSys
{
public:
    // The world frame.
    CRefSys() = default;

    const PNT_3D& GetOrigin() const { return m_origin; }
    const VECTOR_3D& GetXAxis() const { return m_x; }
    const VECTOR_3D& GetYAxis() const { return m_y; }
    const VECTOR_3D& GetZAxis() const { return m_z; }
    void SetOrigin(const PNT_3D& origin) { m_origin = origin; }

    // World point to the frame's coordinates, and back.
    PNT_3D ToRefSys(const PNT_3D& world) const;
    PNT_3D ToWorld(const PNT_3D& local) const;
    // Directions (no translation), same two ways.
    VECTOR_3D VectorToRefSys(const VECTOR_3D& world) const;
    VECTOR_3D VectorToWorld(const VECTOR_3D& local) const;
    // The height of a world point above the frame's XY plane (its z in the frame).
    double GetRefSysZ(const PNT_3D& world) const;
    // The unit direction at the angle in the frame's XY plane: cos(angle) X + sin(angle) Y.
    VECTOR_3D GetDirAtAngle(double angle) const;

    // Rows 0 to 2 are the axes, row 3 the origin: frame coordinates times it give world coordinates.
    Matrix44 GetToWorldMatrix() const;
    // The inverse of GetToWorldMatrix.
    Matrix44 GetToRefSysMatrix() const;

    // Turn the frame about its own X, Y or Z axis through its origin, counter-clockwise looking down the axis.
    void RotateRefX(double angle);
    void RotateRefY(double angle);
    void RotateRefZ(double angle);
    // Moves the origin by dx along the X axis and dy along the Y axis.
    void Pan(double dx, double dy);

    bool IsRightHanded() const { return m_x.Cross(m_y).Dot(m_z) > 0.0; }
    // True when the axes are exactly those of the world.
    bool HasWorldAxes() const;

    friend bool operator==(const CRefSys&, const CRefSys&) = default;

protected:
    CRefSys(const PNT_3D& origin, const VECTOR_3D& x, const VECTOR_3D& y, const VECTOR_3D& z)
        : m_origin(origin), m_x(x), m_y(y), m_z(z)
    {}
    // Builds X from the first direction and Y from the part of the second perpendicular to it; Z follows with the
    // given handedness. Answers false, leaving the frame as it was, when the directions are zero or parallel.
    bool Build(const PNT_3D& origin, const VECTOR_3D& xDir, const VECTOR_3D& yDir, bool rightHanded);

    PNT_3D m_origin = PNT_3D::Origin;
    VECTOR_3D m_x = VECTOR_3D::VctXAxis;
    VECTOR_3D m_y = VECTOR_3D::VctYAxis;
    VECTOR_3D m_z = VECTOR_3D::VctZAxis;
};

// A right-handed frame (X x Y = Z): user coordinate systems and entity systems.
class CRightRefSys : public CRefSys
{
public:
    CRightRefSys() = default;
    CRightRefSys(const PNT_3D& origin, const VECTOR_3D& xDir, const VECTOR_3D& yDir) { SetRefSys(origin, xDir, yDir); }

    // Origin, X along xDir, Y in the plane of the two directions; false (unchanged) when they are parallel or zero.
    bool SetRefSys(const PNT_3D& origin, const VECTOR_3D& xDir, const VECTOR_3D& yDir)
    {
        return Build(origin, xDir, yDir, true);
    }
};

// A left-handed frame (Y x X = Z): view systems, whose Z axis points into the screen. The top view has the world
// X and Y axes and Z = (0, 0, -1).
class CLeftRefSys : public CRefSys
{
public:
    CLeftRefSys() : CRefSys(PNT_3D::Origin, VECTOR_3D::VctXAxis, VECTOR_3D::VctYAxis, -VECTOR_3D::VctZAxis) {}
    CLeftRefSys(const PNT_3D& origin, const VECTOR_3D& xDir, const VECTOR_3D& yDir) : CLeftRefSys()
    {
        SetRefSys(origin, xDir, yDir);
    }

    bool SetRefSys(const PNT_3D& origin, const VECTOR_3D& xDir, const VECTOR_3D& yDir)
    {
        return Build(origin, xDir, yDir, false);
    }
};

// The entity coordinate system of an extrusion direction, by the arbitrary-axis rule of drawing exchange files:
// with N the unit normal, X = (0, 1, 0) x N when |Nx| and |Ny| are both below 1/64, else (0, 0, 1) x N, normalised;
// Y = N x X. The origin is the world origin. A zero normal gives the world frame.
class CEcs : public CRightRefSys
{
public:
    CEcs() = default;
    explicit CEcs(const VECTOR_3D& normal);
    // The frame of the normal pointer an entity keeps: null stands for the world Z axis.
    explicit CEcs(const VECTOR_3D* normal) : CEcs(normal ? *normal : VECTOR_3D::VctZAxis) {}
};

// The arbitrary-axis X direction of a unit normal (see CEcs).
VECTOR_3D ArbitraryXAxis(const VECTOR_3D& unitNormal);

// Completes a right-handed frame from a Z direction by the arbitrary-axis rule: unit x, y and z out. False when the
// direction is zero.
bool CalcRefSys(const VECTOR_3D& zDir, VECTOR_3D& x, VECTOR_3D& y, VECTOR_3D& z);

// The angle of a vector in the XY plane of the system, counter-clockwise from its X axis, in [0, 2π).
double ComputeAngle(const CRefSys& sys, const VECTOR_3D& v);
// The same from the system's two axes.
double ComputeAngle(const VECTOR_3D& xAxis, const VECTOR_3D& yAxis, const VECTOR_3D& v);

} // namespace krt::geom
