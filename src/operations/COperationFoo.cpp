/*
 * Constructs the placeholder with number 0, which COperationDefault also has.
 */
#include "operations/COperationFoo.h"

namespace {
constexpr long kPlaceholderNumber = 0;
}

COperationFoo::COperationFoo(CQUOR* quor) : IOperation(quor, kPlaceholderNumber, 0, 0) {}
