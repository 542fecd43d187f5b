/*
 * Sets up the source and destination documents for the copy tests and gives short ways to reach a
 * document's data, its drawing and its entities. Both documents come from the same function and so
 * start alike. They share one transaction manager and one event sink, declared before them so that
 * they are destroyed after them.
 */
#pragma once
#include "core/CQUOR.h"
#include "core/CQuorIniFile.h"
#include "core/IEventNotify.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/ISingleton.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "support/ModelEntities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

// Two documents, each with the host's graphic drawing type and one drawing "Strato 1": the source of a copy
// and its destination.
class TwoDocuments : public testing::Test
{
protected:
    void SetUp() override
    {
        krt::ISingleton::DestroyAll();
        // Settings saved by an earlier test would otherwise be found by the new documents.
        std::filesystem::remove_all(CQuorIniFile().GetPath());
        source.reset(NewDocument());
        destination.reset(NewDocument());
    }
    void TearDown() override
    {
        // The undo list is emptied while the documents whose changes it records still exist; the
        // singletons go last.
        transactions.FreeUndoList();
        source.reset();
        destination.reset();
        krt::ISingleton::DestroyAll();
    }

    // The caller owns the result. Type 0 is added first because the drawing is created under that
    // type.
    CQUOR* NewDocument()
    {
        CQUOR* cad = CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false);
        qor::CDrawingManager& drawings = cad->GetData()->GetDrawingManager();
        drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
        drawings.AddDrawing(0, "Strato 1", true, false, false, true);
        return cad;
    }

    static qor::CData& Data(CQUOR& cad) { return *cad.GetData(); }
    // Dereferenced unchecked, so the document needs an active drawing of type 0.
    static qor::CDrawing& Drawing(CQUOR& cad) { return *Data(cad).GetDrawingManager().GetActiveDrawing(0); }

    static qor::CEntLine* AddLine(CQUOR& cad, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b)
    {
        qor::CEntLine* line = qor::test::AddNewEnt<qor::CEntLine>(Data(cad), Drawing(cad));
        line->SetLine(a, b);
        return line;
    }

    // Lists the entities in walk order. The pointers are borrowed and hold while the table keeps
    // its entities.
    static std::vector<qor::CEnt*> Entities(const qor::CEntTable& table)
    {
        std::vector<qor::CEnt*> ents;
        qor::CEntTable::Walk walk(table);
        while (qor::CEnt* ent = walk.GetNext())
            ents.push_back(ent);
        return ents;
    }

    krt::CChangeTransactionManager transactions;
    IEventNotify sink;
    std::unique_ptr<CQUOR> source;
    std::unique_ptr<CQUOR> destination;
};
