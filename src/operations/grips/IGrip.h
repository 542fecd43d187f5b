#pragma once
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"

#include <cstdint>

class COperationSkeletonMark;
namespace qor {
class CEnt;
}

// An editing handle on an entity of the selection: where it sits, how the entity would look with the grip
// moved (a preview copy added to the mark, nothing when the geometry would not be valid), and the move itself
// (no veto, no undo record: the caller brackets and records it).
class IGrip
{
public:
    enum class Type : std::uint32_t
    {
        Point = 1,       // a square at its position
        Directional = 2, // a triangle along GetDirAngle (the host's user types only)
    };

    virtual ~IGrip() = default;
    virtual std::uint32_t GetType() const = 0;
    // Radians about the world Z axis.
    virtual double GetDirAngle() const = 0;
    virtual qor::CEnt* GetEnt() const = 0;
    virtual krt::geom::PNT_3D& GetPos(krt::geom::PNT_3D& pos) const = 0;
    virtual void DrawDrag(const krt::geom::PNT_3D& point, COperationSkeletonMark& mark) const = 0;
    virtual void MoveTo(const krt::geom::PNT_3D& point) = 0;
};

// The base of every grip the library makes: a point grip whose drag preview is one new entity, drawn in the
// mark's colour in every view.
class CDefaultGrip : public IGrip
{
public:
    std::uint32_t GetType() const override { return static_cast<std::uint32_t>(Type::Point); }
    double GetDirAngle() const override { return 0.0; }
    void DrawDrag(const krt::geom::PNT_3D& point, COperationSkeletonMark& mark) const override;

    // The entity as it would be with the grip at the point, in no table; null when the point gives no valid
    // geometry or the kind shows no preview.
    virtual krt::Ref<qor::CEnt> GetDragPreview(const krt::geom::PNT_3D& point) const = 0;
};
