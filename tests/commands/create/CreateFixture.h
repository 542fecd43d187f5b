#pragma once
#include "core/ControllerFixture.h"
#include "operations/base/IOperation.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "support/RecordingSink.h"

#include <gmock/gmock.h>

#include <vector>

// A line from a to b, within 1e-9.
MATCHER_P2(IsLine, a, b, "")
{
    const auto* line = dynamic_cast<const qor::CEntLine*>(arg);
    return line && line->GetStartPnt().dist(a) < 1e-9 && line->GetEndPnt().dist(b) < 1e-9;
}

// The commands driven through the slots the palette and the prompt call, on a document without a view.
class CreateCommands : public Document
{
protected:
    void SetUp() override
    {
        Document::SetUp();
        quor->SetEventNotify(&host);
    }
    void TearDown() override
    {
        quor->SetEventNotify(nullptr);
        Document::TearDown();
    }

    qor::CEntTable& Table() { return quor->GetData()->GetDrawingManager().GetActiveDrawing(0)->GetEntTable(); }
    std::vector<const qor::CEnt*> Entities()
    {
        std::vector<const qor::CEnt*> ents;
        qor::CEntTable::Walk walk(Table());
        while (const qor::CEnt* ent = walk.GetNext())
            ents.push_back(ent);
        return ents;
    }
    // A point as the palette supplies it: the next picked point.
    static void Pick(IOperation& op, const krt::geom::PNT_3D& p)
    {
        op.SetValuePoint(static_cast<int>(op.GetNoPntSelected()), p);
    }

    qor::test::RecordingSink host;
};
