#pragma once
#include "commands/create/COperationGrowingPolyline.h"

namespace qor {
class CEntPolyline3D;
}

// Draws one 3D polyline through picked points in world coordinates, with one width, closing and step-by-step
// taking back ("_3dpoly", op 14). It lies in the drawing from its first segment on and grows in place; the
// whole polyline is one undo step, filed however the command ends.
class COperationPolyline3D : public COperationGrowingPolyline
{
public:
    static constexpr long kNumber = 14;
    enum class Action : long
    {
        Close = 1,
        StartPoint = 2,
        NextPoint = 3,
        Width = 4,
        WidthValue = 5,
        Undo = 6,
        Start = action::kStart,
    };

    explicit COperationPolyline3D(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    bool GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const override;

protected:
    // A command built on this one, under its own number.
    COperationPolyline3D(CQUOR* quor, long number, std::int64_t param);

    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

    // Adds the segment to picked point 1; false when the host refused it.
    virtual bool AddSegment();
    void TakeBackLastVertex();
    void Undo();
    void ApplyWidth(double width);
    qor::CEntPolyline3D* GetPolyline() const noexcept { return m_polyline; }
    // Points picked or vertices drawn: what "chiudi" needs more than two of.
    std::uint32_t CountForClose() const;

private:
    qor::CEntPolyline3D* m_polyline = nullptr; // owned by its table while it exists
    double m_width;
};
