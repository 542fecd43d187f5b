#pragma once
#include "commands/create/COperationCreate.h"
#include "platform/geometry/Line.h"
#include "platform/kit/Ref.h"

class CEntAutoCmdExecuted;
class CPolylineSegmentMark;

// Draws two chains of lines at once: the picked one and its parallel at a fixed distance, mitred at every turn
// ("_paralline", op 62). The distance comes from a reference segment and a point the parallel passes through,
// or is typed. Every line of a run is in one undo step, filed however the command ends.
class COperationLineParallele final : public COperationCreate
{
public:
    static constexpr long kNumber = 62;
    enum class Action : long
    {
        FirstPoint = 1,
        SecondPoint = 2,
        ParallelPoint = 3,
        NextPoint = 4,
        DistanceKeyword = 5,
        Distance = 6,
        Start = action::kStart,
    };
    // Reference: the reference segment and the side are being given; Chains: each click adds a pair.
    enum State : short
    {
        Reference = 10,
        Chains = 11,
    };

    explicit COperationLineParallele(CQUOR* quor, std::int64_t param = 0);
    ~COperationLineParallele() override;

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    void OperationReplaced() override;
    void Finish() override;
    bool GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const override;

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    // The plane the chains are offset in: the current UCS's.
    const krt::geom::CRefSys& Plane() const;
    void StartChains(double distance);
    void ClickReference();
    void ClickChains();
    // Commits picked points 0-1 and the pending parallel segment; false when the host refused the picked line.
    bool CommitPair();
    // Commits what is pending and files the run's record.
    void EndRun();
    void FileRecord();
    void ShowMarks();
    void RemoveMarks();
    void Prompt();

    CEntAutoCmdExecuted* m_record = nullptr;
    krt::Ref<CPolylineSegmentMark> m_pickedMark;
    krt::Ref<CPolylineSegmentMark> m_parallelMark;
    krt::geom::LINE_3D m_parallel;
    double m_distance = 1e100;
};
