/*
 * Constructs the default operation with number 0, state 0 and no flags.
 */
#include "operations/COperationDefault.h"

namespace {
constexpr long kDefaultNumber = 0;
}

COperationDefault::COperationDefault(CQUOR* quor) : IOperation(quor, kDefaultNumber, 0, 0) {}
