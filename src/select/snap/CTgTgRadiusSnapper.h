#pragma once
#include "platform/geometry/Line.h"
#include "platform/kit/Ref.h"
#include "select/pick/IEntPickerStrategy.h"
#include "select/snap/SnapComputers.h"

#include <limits>

class IEntPicker;

// The snapper of the tangent-tangent-radius circle: at every snap it finds the nearest line or polyline segment
// under the aperture, tells the command which segment it is, and puts the point on it nearest the cursor. Bulged
// segments of 2D polylines are not straight and are ignored. The picker is made at every snap, so it always
// picks in the view's current projection.
class CTgTgRadiusSnapper final : public ISnapper, public IEntPickerStrategy
{
public:
    // What the command hears of each snap.
    class ISnapNotifier
    {
    public:
        virtual void OnSegmentSnapped(const qor::CEnt* ent, const krt::geom::LINE_3D& segment) = 0;
        virtual void OnNothingSnapped() = 0;

    protected:
        ~ISnapNotifier() = default;
    };
    using CSnapperMark = TSnapperMark<SnapKind::Tangent>;

    // The straight segment of a line or polyline hit (world coordinates); nothing for a bulged segment.
    class CTgTgRadiusVisitor final : public qor::IConstEntVisitor
    {
    public:
        bool Find(const qor::CEnt& ent, std::uint32_t code, const krt::geom::Matrix44& toWorld,
                  krt::geom::LINE_3D& segment);
        void visit(const qor::CEntLine& ent) override;
        void visit(const qor::CEntPolyline2D& ent) override;
        void visit(const qor::CEntPolyline3D& ent) override;

    private:
        krt::geom::LINE_3D m_segment;
        std::uint32_t m_code = 0;
        bool m_found = false;
    };

    static krt::Ref<CTgTgRadiusSnapper> Create(ISnapNotifier& notifier);

    bool Snap(CQUORView& view, const krt::geom::PNT_2D& cursor, double ax, double ay,
              const krt::geom::PNT_3D& lastPoint, std::uint32_t pickedCount, TSnapResult& result) override;
    // "Tangente...".
    krt::String GetSnapPointString() const override;

    // Lines, 3D polylines and 2D polylines only.
    bool AcceptEnt(const qor::CEntInsertStackState& state, const qor::CEnt* ent) override;
    void OnEntHit(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt* ent,
                  std::uint32_t code, double distance) override;

private:
    explicit CTgTgRadiusSnapper(ISnapNotifier& notifier);

    ISnapNotifier* m_notifier;
    TSnapResult* m_result = nullptr;
    krt::geom::LINE_3D m_segment;
    double m_bestDistance = std::numeric_limits<double>::infinity();
    const qor::CEnt* m_snapped = nullptr;
};
