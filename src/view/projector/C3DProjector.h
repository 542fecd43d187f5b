#pragma once
#include "view/projector/IProjector.h"

namespace krt::geom {
class CProjSys;
}

// The segment p0-p1 in view coordinates (toView: world to view), cut where it passes in front of the front
// plane (view z below front); false when all of it is in front.
bool ClipSegmentToFrontPlane(const krt::geom::Matrix44& toView, const krt::geom::PNT_3D& p0,
                             const krt::geom::PNT_3D& p1, double front, krt::geom::LINE_3D& out);

// The projector of the 3D strategy, on the drawing manager's projection system (re-pointed when a view stops
// sharing its display lists). Its queries solve the nearest point in view coordinates, so that a tilted or
// perspective view answers where the entity is drawn.
class C3DProjector final : public IProjector
{
public:
    explicit C3DProjector(const krt::geom::CProjSys* projSys) : m_projSys(projSys) {}

    void SetProjSys(const krt::geom::CProjSys* projSys) noexcept { m_projSys = projSys; }
    const krt::geom::CProjSys& GetProjSys() const noexcept { return *m_projSys; }

    bool To2D(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, krt::geom::LINE_2D& out) const override;
    bool To2D(const krt::geom::PNT_3D& point, krt::geom::PNT_2D& out) const override;
    bool To2D(double x, double y, double z, krt::geom::PNT_2D& out) const override;
    bool GetParam(const krt::geom::LINE_3D& line, const krt::geom::PNT_2D& point, double& t) const override;
    bool GetParam(const krt::geom::Matrix44& toWorld, const krt::geom::CIRCLE_3D& circle,
                  const krt::geom::PNT_2D& point, double& angle) const override;
    bool GetParam(const krt::geom::Matrix44& toWorld, const krt::geom::ELLIPSE_3D& ellipse,
                  const krt::geom::PNT_2D& point, double& param) const override;

private:
    ~C3DProjector() override = default;

    const krt::geom::CProjSys* m_projSys;
};
