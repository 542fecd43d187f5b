#pragma once
#include "operations/IOperation.h"

// The placeholder operation that stands while a dialog command runs, so that any running command has ended.
class COperationFoo : public IOperation
{
public:
    explicit COperationFoo(CQUOR* quor);
};
