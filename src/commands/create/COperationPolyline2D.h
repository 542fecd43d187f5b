#pragma once
#include "commands/create/COperationGrowingPolyline.h"
#include "platform/geometry/Point.h"

#include <vector>

namespace qor {
class CEntPolyline2D;
}

// Draws one 2D polyline in the plane of the current UCS, vertex by vertex, mixing straight segments and arcs
// that continue tangentially, with start and end widths, half-widths, closing and step-by-step taking back
// ("_pline", op 74). The polyline lies in the drawing from its first segment on and grows in place; the whole
// polyline is one undo step.
class COperationPolyline2D final : public COperationGrowingPolyline
{
public:
    static constexpr long kNumber = 74;
    enum class Action : long
    {
        Close = 1,
        LineMode = 2,
        StartPoint = 3,
        NextPoint = 4,
        Width = 5,
        StartWidth = 6,
        EndWidth = 7,
        HalfWidth = 8,
        StartHalfWidth = 9,
        EndHalfWidth = 10,
        ArcMode = 11,
        ArcPoint = 12,
        Undo = 14,
        Start = action::kStart,
    };

    explicit COperationPolyline2D(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    bool GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const override;

    // The direction in which the next arc of any 2D polyline command leaves the last vertex, in the polyline's
    // own system; the x axis until a first segment is drawn.
    static krt::geom::VECTOR_2D GetTangent() noexcept;

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void AskMode(long id);
    void AskWidth(long id);
    void StepBackInPrompt();
    // Adds the segment from picked point 0 to picked point 1; false when the arc cannot be made or the host
    // refused.
    bool AddSegment(bool& invalidArc);
    void TakeBackLastVertex();
    void Undo();
    void SetWidth(Action id, const double* given);
    void ClosePolyline();
    void TangentFromLastSegment();
    // A world point in the polyline's own system (the UCS plane's while there is no polyline yet).
    krt::geom::PNT_3D ToPlane(const krt::geom::PNT_3D& world) const;
    krt::geom::PNT_3D ToWorld(const krt::geom::PNT_2D& plane) const;

    double m_width;
    double m_startWidth;
    double m_endWidth;
    qor::CEntPolyline2D* m_polyline = nullptr; // owned by its table while it exists
    bool m_lineMode = true;
    bool m_halfWidth = false;
    bool m_widthShown = false;
    std::vector<long> m_history;
    long m_modeAction = action::kStart;
};
