/*
 * Gives each dimension test a new document with one drawing, plus helpers for its entities. Make
 * creates an entity through the document's object factory and sets its layer, line type and base
 * dimension style; EntsOf picks the entities of one kind out of a block.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/kit/Ref.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CBlock.h"

#include <vector>

namespace qor::test {

// A document with one graphic drawing, for dimensions drawn at map coordinates.
class DimensionTest : public ::testing::Test
{
protected:
    static constexpr double kNorthing = 5000000.0;
    static constexpr double kEasting = 1500000.0;

    DimensionTest()
        : data(CData::Create("Quote", CQuorSourceEvent::Create().get(), nullptr, nullptr)),
          drawing(data->GetDrawingManager().AddDrawing(0, "Strato 1", true, false, true, false))
    {}

    // The entity is not put into any table here, so a test that needs it in the drawing adds it
    // itself.
    template <class T>
    krt::Ref<T> Make()
    {
        krt::Ref<T> ent = data->GetObjectFactory()->Create<T>();
        ent->SetLayer(data->GetLayer0());
        ent->SetLtype(data->GetLtypeByLayer());
        ent->SetBaseDimStyle(data->GetDataTables().GetCurDimStyle().GetBaseDimStyle());
        return ent;
    }

    // The entities of a block, of one kind, in order.
    template <class T>
    static std::vector<T*> EntsOf(const CBlock& block)
    {
        std::vector<T*> found;
        for (CEnt* ent = block.GetEntTable().GetFirst(); ent; ent = CEntTable::GetNext(ent))
            if (ent->GetType() == T::kType)
                found.push_back(static_cast<T*>(ent));
        return found;
    }

    // Must stay declared before drawing: members are initialised in declaration order, and drawing
    // is obtained through data.
    krt::Ref<CData> data;
    CDrawing* drawing;
};

} // namespace qor::test
