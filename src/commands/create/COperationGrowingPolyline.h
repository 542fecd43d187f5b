#pragma once
#include "commands/create/COperationCreate.h"

// The base of the commands whose polyline lies in the drawing from its first segment on and grows in place:
// the whole polyline is one undo step, filed once however the command ends, and a second click on the spot of
// the last one takes the last vertex back.
class COperationGrowingPolyline : public COperationCreate
{
public:
    void Finish() override;
    void OnEnter() override;

protected:
    COperationGrowingPolyline(CQUOR* quor, long number, std::int64_t param, long startAction);
    ~COperationGrowingPolyline() override;

    // The polyline being grown (null while there is none).
    void SetGrown(qor::CEnt* polyline) noexcept { m_grown = polyline; }
    // Whether a mouse click put picked point 1 on picked point 0, within the pick distance in the view plane.
    bool IsClickOnLastPoint(IOperationAdjustment adjustment) const;
    // Asks again for what the current action asks.
    void Prompt();
    // The range of numbers the current point prompt accepts.
    TShortRange m_counts = answer::kPoint;

private:
    void Record();

    qor::CEnt* m_grown = nullptr; // owned by its table while it lies in one
    long m_startAction;
    bool m_recorded = false;
};
