/*
 * Gives each test a newly created controller holding one drawing, plus a listener that records
 * which variables a change announced. Setup and teardown both clear the process-wide singletons,
 * so no state passes from one test to the next through them.
 */
#pragma once
#include "core/CQUOR.h"
#include "core/CQuorIniFile.h"
#include "core/IEventNotify.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/ISingleton.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

// A document with no view, on a host undo manager and a sink that overrides nothing; no settings file.
class Document : public testing::Test
{
protected:
    void SetUp() override
    {
        krt::ISingleton::DestroyAll();
        // Removed before the document is created, so that settings left by an earlier run cannot
        // reach it.
        std::filesystem::remove_all(CQuorIniFile().GetPath());
        quor.reset(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
        // A failure here skips the test body, but TearDown still runs and copes with the empty
        // pointer.
        ASSERT_TRUE(quor);
        // The host's graphic drawing.
        qor::CDrawingManager& drawings = quor->GetData()->GetDrawingManager();
        // Type 0 has to exist before the drawing that refers to it.
        drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
        drawings.AddDrawing(0, "Strato 1", true, false, false, true);
    }
    void TearDown() override
    {
        transactions.FreeUndoList();
        quor.reset();
        krt::ISingleton::DestroyAll();
    }

    // Gathers the variable ids each bracket of the document's change events announced.
    class VarIds : public krt::CSourceEvent::IEvent
    {
    public:
        explicit VarIds(qor::CQuorSourceEvent& event) : m_event(event) { event.Register(this); }
        ~VarIds() override { m_event.Unregister(this); }
        void OnBegin(krt::CSourceEvent*) override {}
        void OnEnd(krt::CSourceEvent*) override
        {
            // Ids add up over successive brackets; one outside 1 to 129 would go unnoticed.
            for (std::uint32_t id = 1; id < 130; ++id)
                if (m_event.IsQUORVarChanged(id))
                    ids.insert(id);
        }
        std::set<std::uint32_t> ids;

    private:
        qor::CQuorSourceEvent& m_event;
    };

    // The manager and the sink are declared before the document that gets their addresses, so they
    // are destroyed after it.
    krt::CChangeTransactionManager transactions;
    IEventNotify sink;
    std::unique_ptr<CQUOR> quor;
};
