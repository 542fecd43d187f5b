#pragma once
#include "commands/create/COperationGrowingPolyline.h"
#include "platform/geometry/Point.h"

namespace qor {
class CEntPolyline2D;
}

// Draws a 2D outline with square corners in the UCS plane ("_psqr", op 83): while the document's square mode
// is on, the cursor is pulled onto the outline's reference axis or its perpendicular from the last vertex, and
// closing squares the last corner too; three vertices close as a parallelogram.
class COperationPSQR final : public COperationGrowingPolyline
{
public:
    static constexpr long kNumber = 83;
    enum class Action : long
    {
        Close = 1,
        StartPoint = 2,
        NextPoint = 3,
        Undo = 4,
        Start = action::kStart,
    };

    explicit COperationPSQR(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;
    bool AdjustCurrentPosition(krt::geom::PNT_3D& current) const override;

private:
    bool AddVertex();
    void TakeBackLastVertex();
    void Undo();
    void CloseOutline();
    void HoldAtLastVertex();

    qor::CEntPolyline2D* m_polyline = nullptr; // owned by its table while it exists
    krt::geom::VECTOR_2D m_reference;          // in the polyline's own system
};
