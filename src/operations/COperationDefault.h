#pragma once
#include "operations/IOperation.h"

// The operation a document runs when no command does: selection, grips and the context menu.
class COperationDefault : public IOperation
{
public:
    explicit COperationDefault(CQUOR* quor);
};
