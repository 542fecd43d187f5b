#pragma once

#include "platform/kit/Ref.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntTable.h"

namespace qor::test {

// A new entity of the kind on layer 0 with the by-layer linetype, in no table: what the tests build on.
template <class T>
krt::Ref<T> MakeEnt(CData& data)
{
    krt::Ref<T> ent = data.GetObjectFactory()->Create<T>();
    ent->SetLayer(data.GetLayer0());
    ent->SetLtype(data.GetLtypeByLayer());
    return ent;
}

// The same, added to the drawing's table (which then holds it).
template <class T>
T* AddNewEnt(CData& data, CDrawing& drawing)
{
    krt::Ref<T> ent = MakeEnt<T>(data);
    drawing.GetEntTable().Add(ent.get());
    return ent.get();
}

} // namespace qor::test
