#pragma once
#include "platform/kit/IRefCounter.h"

namespace qor {
class CEnt;
}

// A selection filter: accepts or refuses an entity during picking. Pushed on the controller's filter stack.
class IEntSelectorStrategy : public krt::IRefCounter
{
public:
    virtual bool CanProcess(const qor::CEnt& ent) = 0;
};
