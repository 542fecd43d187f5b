/*
 * Gives each test a fresh document with one drawing and records what its source event announces.
 * The constructor registers a single listener in two roles, for the notices about single entities
 * and for the begin and end of an event. Notices are appended as text the moment they arrive,
 * while the end of an event copies its added, modified and removed entities into vectors. Tests
 * create entities with Make or AddNew, clear the recorded state where needed and compare it
 * afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/kit/Ref.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntTable.h"
#include "support/ModelEntities.h"

#include <string>
#include <vector>

namespace qor::test {

// Hears every notice of a document's event, as text, in order.
class RecordingListener : public CQuorSourceEvent::ISyncMessage, public krt::CSourceEvent::IEvent
{
public:
    std::vector<std::string> notices;
    int ends = 0;
    // What the last end event said, copied while it was heard.
    std::vector<CEnt*> added, modified, removed;
    // Overwritten at each end event, so a test sets it to false before the step it wants to
    // observe.
    bool regenerateAll = false;
    bool aliveAtEnd = true;
    std::vector<krt::Ref<CEnt>> watch; // entities whose selected mark and life are checked at the end

    void OnAddedEnt(CEnt* ent) override { notices.push_back("added " + Name(ent)); }
    void OnModifyingEnt(CEnt* ent) override { notices.push_back("modifying " + Name(ent)); }
    void OnModifiedEnt(CEnt* ent) override { notices.push_back("modified " + Name(ent)); }
    void OnRemovedEnt(CEnt* ent, CEnt*) override { notices.push_back("removed " + Name(ent)); }
    void OnBegin(krt::CSourceEvent*) override {}
    void OnEnd(krt::CSourceEvent* source) override
    {
        auto& event = static_cast<CQuorSourceEvent&>(*source);
        ++ends;
        added = event.GetAddedEnts().Snapshot();
        modified = event.GetModifiedEnts().Snapshot();
        removed = event.GetRemovedEnts().Snapshot();
        regenerateAll = event.IsRegenerateAll();
    }

    // The type code alone: adding a line, whose code is 2, gives "added 2", and two entities of
    // one kind read alike.
    static std::string Name(const CEnt* ent) { return std::to_string(ent->GetTypeCode()); }
};

// A document with one graphic drawing and a listener on its event.
class ModelTest : public ::testing::Test
{
protected:
    ModelTest()
        : data(CData::Create("Grafica", CQuorSourceEvent::Create().get(), nullptr, nullptr)),
          drawing(data->GetDrawingManager().AddDrawing(0, "Strato 1", true, false, true, false))
    {
        data->GetSourceEvent()->RegisterSyncListener(&listener);
        data->GetSourceEvent()->Register(&listener);
    }
    ~ModelTest() override { data->GetSourceEvent()->UnregisterSyncListener(&listener); }

    template <class T>
    krt::Ref<T> Make()
    {
        return MakeEnt<T>(*data);
    }
    template <class T>
    T* AddNew()
    {
        return AddNewEnt<T>(*data, *drawing);
    }
    CQuorSourceEvent& Event() { return *data->GetSourceEvent(); }

    // Must stay declared before drawing: members are initialised in this order, and drawing is
    // created from data.
    krt::Ref<CData> data;
    CDrawing* drawing;
    RecordingListener listener;
};

} // namespace qor::test
