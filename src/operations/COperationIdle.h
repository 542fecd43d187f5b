#pragma once
#include "operations/IOperation.h"

// The idle operation (number -1): it takes input and does nothing with it.
class COperationIdle : public IOperation
{
public:
    explicit COperationIdle(CQUOR* quor);
};
