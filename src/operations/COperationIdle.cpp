/*
 * Constructs the idle operation with number -1, state 0 and no flags.
 */
#include "operations/COperationIdle.h"

namespace {
constexpr long kIdleNumber = -1;
}

COperationIdle::COperationIdle(CQUOR* quor) : IOperation(quor, kIdleNumber, 0, 0) {}
