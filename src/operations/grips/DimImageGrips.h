#pragma once
#include "operations/grips/IGrip.h"

#include <cstdint>
#include <optional>

namespace qor {
class CEntDimensionAligned;
class CEntDimensionAngular3Pt;
class CEntDimensionLinear;
class CEntImage;
class CObjectFactory;
} // namespace qor

// The grips of dimensions and raster images. They preview with entities built anew (a dimension of the same
// kind with the dragged one's properties, an outline polyline for an image) and move their entity through its
// whole-geometry setters.

// Points 0 to 4 of a dimension: for a linear or aligned one the two definition points, the dimension-line point,
// the text point and the middle of the dimension line, measured in the system turned by the direction angle;
// for a three-point angular one its three definition points, the arc point and the text point.
template <class Dim>
class TEntDimPointGrip final : public CDefaultGrip
{
public:
    TEntDimPointGrip(qor::CObjectFactory& factory, Dim& ent, std::uint32_t index)
        : m_factory(&factory), m_ent(&ent), m_index(index)
    {}
    qor::CEnt* GetEnt() const override;
    krt::geom::PNT_3D& GetPos(krt::geom::PNT_3D& pos) const override;
    void DrawDrag(const krt::geom::PNT_3D& point, COperationSkeletonMark& mark) const override;
    void MoveTo(const krt::geom::PNT_3D& point) override;

private:
    qor::CObjectFactory* m_factory;
    Dim* m_ent;
    std::uint32_t m_index;
};
using CEntDimLinearPointGrip = TEntDimPointGrip<qor::CEntDimensionLinear>;
using CEntDimAlignedPointGrip = TEntDimPointGrip<qor::CEntDimensionAligned>;
using CEntDimAngular3PtPointGrip = TEntDimPointGrip<qor::CEntDimensionAngular3Pt>;

// A corner: the image scales about its opposite corner, keeping its height; a factor of 0 or one that is not
// finite leaves the image unchanged.
class CEntImagePointGrip final : public CDefaultGrip
{
public:
    CEntImagePointGrip(qor::CObjectFactory& factory, qor::CEntImage& ent, const krt::geom::PNT_3D& pos,
                       std::uint32_t corner);
    qor::CEnt* GetEnt() const override;
    krt::geom::PNT_3D& GetPos(krt::geom::PNT_3D& pos) const override;
    void DrawDrag(const krt::geom::PNT_3D& point, COperationSkeletonMark& mark) const override;
    void MoveTo(const krt::geom::PNT_3D& point) override;

private:
    qor::CObjectFactory* m_factory;
    qor::CEntImage* m_ent;
    krt::geom::PNT_3D m_pos;
    std::uint32_t m_corner;
};

// The middle: moves the image.
class CEntImageMidPointGrip final : public CDefaultGrip
{
public:
    CEntImageMidPointGrip(qor::CObjectFactory& factory, qor::CEntImage& ent, const krt::geom::PNT_3D& pos);
    qor::CEnt* GetEnt() const override;
    krt::geom::PNT_3D& GetPos(krt::geom::PNT_3D& pos) const override;
    void DrawDrag(const krt::geom::PNT_3D& point, COperationSkeletonMark& mark) const override;
    void MoveTo(const krt::geom::PNT_3D& point) override;

private:
    qor::CObjectFactory* m_factory;
    qor::CEntImage* m_ent;
    krt::geom::PNT_3D m_pos;
};

// The scale factor of a corner move about the opposite corner; nothing when it is 0 or not finite.
std::optional<double> ImageCornerFactor(const krt::geom::PNT_3D& opposite, const krt::geom::PNT_3D& corner,
                                        const krt::geom::PNT_3D& moved) noexcept;
