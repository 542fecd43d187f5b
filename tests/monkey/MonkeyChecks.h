#pragma once
// What the random driver checks of a document: that every entity has finite coordinates, and whether two
// states of a document hold the same entities, apart from their order.

#include "platform/kit/Ref.h"
#include "platform/model/entities/CEnt.h"

#include <string>
#include <vector>

namespace qor {
class CData;
}

namespace qor::monkey {

// Copies of every entity of every drawing of the document.
using TEntSnapshot = std::vector<krt::Ref<CEnt>>;
TEntSnapshot TakeSnapshot(const CData& data);

// Empty when both hold equal entities, each matched once; else what is missing and what is extra, by kind.
std::string SnapshotDifference(const TEntSnapshot& expected, const TEntSnapshot& actual);

// Empty when every point and line the document's entities break down into is finite; else the first entity
// that has a non-finite one.
std::string FirstNonFinite(const CData& data);

} // namespace qor::monkey
