#pragma once
#include "core/IEventNotify.h"
#include "operations/base/IOperation.h"
#include "platform/model/entities/CEnt.h"

#include <set>
#include <string>
#include <vector>

namespace qor::test {

// A host sink that logs the entities it is asked about and refuses those it is told to; it may also refuse
// points and the progress of operations, and counts the right-button notices.
class RecordingSink : public IEventNotify
{
public:
    void RefuseCreate(bool refuse = true) noexcept { m_refuseCreate = refuse; }
    void RefusePoints(bool refuse = true) noexcept { m_refusePoints = refuse; }
    void RefuseProgress(bool refuse = true) noexcept { m_refuseProgress = refuse; }

    bool OnAcceptPoint(IOperation&, double, double, double) override { return !m_refusePoints; }
    bool operationProgress(IOperation&, std::uint32_t) override { return !m_refuseProgress; }
    void OnMouseRButtonDown(IOperation&) override { ++rightButtons; }
    void RefuseModify(const qor::CEnt* ent) { m_refuseModify.insert(ent); }
    void RefuseDelete(const qor::CEnt* ent) { m_refuseDelete.insert(ent); }

    bool entityCreate(IOperation&, qor::CEnt& ent) override
    {
        created.push_back(&ent);
        return !m_refuseCreate;
    }
    bool entityModify(IOperation&, qor::CEnt& ent) override
    {
        modified.push_back(&ent);
        return !m_refuseModify.contains(&ent);
    }
    bool entityDelete(IOperation&, qor::CEnt& ent) override
    {
        deleted.push_back(&ent);
        return !m_refuseDelete.contains(&ent);
    }

    // The life of operations as the host hears it, as one line: "init 2, end 2, terminated, ".
    void operationInit(IOperation& op) override { operations += "init " + std::to_string(op.GetNoOperation()) + ", "; }
    void operationEnd(IOperation& op) override { operations += "end " + std::to_string(op.GetNoOperation()) + ", "; }
    void operationTerminated() override { operations += "terminated, "; }

    std::vector<const qor::CEnt*> created;
    std::vector<const qor::CEnt*> modified;
    std::vector<const qor::CEnt*> deleted;
    int rightButtons = 0;
    std::string operations;

private:
    bool m_refuseCreate = false;
    bool m_refusePoints = false;
    bool m_refuseProgress = false;
    std::set<const qor::CEnt*> m_refuseModify;
    std::set<const qor::CEnt*> m_refuseDelete;
};

} // namespace qor::test
