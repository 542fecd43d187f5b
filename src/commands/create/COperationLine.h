#pragma once
#include "commands/create/COperationCreate.h"

#include <vector>

namespace qor {
class CEntLine;
}

// Draws a chain of separate lines, each from the previous point to the next, with "chiudi" to close on the
// first point and "annulla" to take back the last segment ("_line", "linea", op 2). Each segment is one entity
// with one undo record; taking a segment back withdraws its record with it, so undo never touches a line that
// is in no table.
class COperationLine final : public COperationCreate
{
public:
    static constexpr long kNumber = 2;
    enum class Action : long
    {
        FirstPoint = 1,
        SecondPoint = 2,
        NextPoint = 3,
        Close = 4,
        Undo = 102,
        Start = action::kStart,
    };

    explicit COperationLine(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;
    // The rubber band from the last point to the cursor.
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;

private:
    struct TSegment
    {
        qor::CEntLine* line;             // owned by its table
        const krt::ICmdExecuted* record; // its creation record, withdrawn with it
    };
    // The prompt for the number of clicks in the chain: 0 start, 1 second point, 2 next, more next or close.
    Action ActionForClicks() const noexcept;
    // Commits the segment; on success the chain goes on from its end.
    bool CommitSegment(const krt::geom::PNT_3D& start, const krt::geom::PNT_3D& end);
    void CloseChain();
    void TakeBackLastSegment();
    void RemoveSegment(const TSegment& segment);

    std::vector<TSegment> m_segments;
    krt::geom::PNT_3D m_first;
    std::uint32_t m_clicks = 0;
};
