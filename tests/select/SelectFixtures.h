#pragma once
#include "platform/kit/Ref.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"

namespace selecttest {

// A drawing data of its own, announcing through a source event of its own.
inline krt::Ref<qor::CData> NewData()
{
    return qor::CData::Create("Grafica", qor::CQuorSourceEvent::Create().get(), nullptr, nullptr);
}

} // namespace selecttest
