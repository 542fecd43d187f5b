#pragma once
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "view/IMark.h"

#include <cstdint>

class CQUORView;
class ISnapShapeSink;
struct TSnapResult;

// Moves a point being entered onto a feature of a nearby entity. Operations call Snap with the cursor in the
// view plane and an aperture in world units per axis.
class ISnapper : public krt::IRefCounter
{
public:
    // The marker of a snap kind at a world point: drawn at the point's window pixel in the object-snap colour
    // when the point is inside the window, nothing otherwise.
    class ISnapperMark : public IMark
    {
    public:
        const krt::geom::PNT_3D& GetPoint() const noexcept { return m_point; }
        void Draw(CQUORView* view, std::uint32_t flags) override;

    protected:
        explicit ISnapperMark(const krt::geom::PNT_3D& point) : m_point(point) {}
        // The kind's shape centred on the window pixel (x, y); d is the marker size of the settings.
        virtual void DrawShape(ISnapShapeSink& drawer, std::uint32_t x, std::uint32_t y, std::uint32_t d) = 0;

    private:
        krt::geom::PNT_3D m_point;
    };

    // Whether a point was found; the point and the rest are in the result. Only found and ent are meaningful
    // after an unsuccessful snap.
    virtual bool Snap(CQUORView& view, const krt::geom::PNT_2D& cursor, double ax, double ay,
                      const krt::geom::PNT_3D& lastPoint, std::uint32_t pickedCount, TSnapResult& result) = 0;
    // The name of what the last successful snap found (the tooltip).
    virtual krt::String GetSnapPointString() const = 0;
};

// What a snap returns; the operation keeps one in its cursor parameters.
struct TSnapResult
{
    qor::CEntInsertStackState state;
    // The entity that gave the point (the part itself inside a block insert); null when nothing was found.
    const qor::CEnt* ent = nullptr;
    std::uint32_t code = 0xFFFFFFFFu;
    krt::geom::PNT_3D point;
    // Replaced at each successful snap.
    krt::Ref<ISnapper::ISnapperMark> mark;
    bool found = false;
};
