#pragma once
#include "operations/grips/EntityGrips.h"

#include <cstdint>
#include <optional>

namespace qor {
class CEntDimensionAligned;
class CEntDimensionAngular3Pt;
class CEntDimensionLinear;
class CEntImage;
class CObjectFactory;
} // namespace qor

// The grips of dimensions and raster images. A dimension grip moves its entity through the dimension's
// whole-geometry setter; an image previews as its outline polyline.

// Points 0 to 4 of a dimension: for a linear or aligned one the two definition points, the dimension-line point,
// the other end of the dimension line and the text point, measured in the entity system turned by the direction
// angle (x along the measured direction, y across it); for a three-point angular one its vertex, its two points,
// the arc point and the text point.
template <class Dim>
class TEntDimPointGrip final : public TEntGrip<Dim>
{
public:
    TEntDimPointGrip(qor::CObjectFactory& factory, Dim& ent, std::uint32_t index) : TEntGrip<Dim>(factory, ent, index)
    {}
    krt::geom::PNT_3D& GetPos(krt::geom::PNT_3D& pos) const override;

private:
    bool Apply(Dim& target, const krt::geom::PNT_3D& point) const override;
};
using CEntDimLinearPointGrip = TEntDimPointGrip<qor::CEntDimensionLinear>;
using CEntDimAlignedPointGrip = TEntDimPointGrip<qor::CEntDimensionAligned>;
using CEntDimAngular3PtPointGrip = TEntDimPointGrip<qor::CEntDimensionAngular3Pt>;

// A corner: the image scales about its opposite corner and keeps its height; a factor of 0 or one that is not
// finite leaves it unchanged and shows no preview.
class CEntImagePointGrip final : public CDefaultGrip
{
public:
    CEntImagePointGrip(qor::CObjectFactory& factory, qor::CEntImage& ent, const krt::geom::PNT_3D& pos,
                       std::uint32_t corner)
        : m_factory(&factory), m_ent(&ent), m_pos(pos), m_corner(corner)
    {}
    qor::CEnt* GetEnt() const override;
    krt::geom::PNT_3D& GetPos(krt::geom::PNT_3D& pos) const override { return pos = m_pos; }
    krt::Ref<qor::CEnt> GetDragPreview(const krt::geom::PNT_3D& point) const override;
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
    CEntImageMidPointGrip(qor::CObjectFactory& factory, qor::CEntImage& ent, const krt::geom::PNT_3D& pos)
        : m_factory(&factory), m_ent(&ent), m_pos(pos)
    {}
    qor::CEnt* GetEnt() const override;
    krt::geom::PNT_3D& GetPos(krt::geom::PNT_3D& pos) const override { return pos = m_pos; }
    krt::Ref<qor::CEnt> GetDragPreview(const krt::geom::PNT_3D& point) const override;
    void MoveTo(const krt::geom::PNT_3D& point) override;

private:
    qor::CObjectFactory* m_factory;
    qor::CEntImage* m_ent;
    krt::geom::PNT_3D m_pos;
};

// The scale factor of a corner move about the opposite corner; nothing when it is 0 or not finite.
std::optional<double> ImageCornerFactor(const krt::geom::PNT_3D& opposite, const krt::geom::PNT_3D& corner,
                                        const krt::geom::PNT_3D& moved) noexcept;
