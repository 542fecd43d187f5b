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

// A copy of an entity and where it lies: its drawing's or named block's name.
struct TEntCopy
{
    krt::Ref<CEnt> copy;
    std::string owner;
};

// Copies of every entity of every drawing and of every named block of the document (an anonymous block is
// drawn from its hatch or dimension, which is compared itself).
using TEntSnapshot = std::vector<TEntCopy>;
TEntSnapshot TakeSnapshot(CData& data);

// Empty when both hold equal entities in the same places, each matched once; else what is missing and what is
// extra, by kind and place.
std::string SnapshotDifference(const TEntSnapshot& expected, const TEntSnapshot& actual);

// Empty when both hold as many entities of each kind in each place; else what is missing and what is extra.
// Entities of two documents are told apart no further: their layers and styles are each document's own.
std::string KindDifference(const TEntSnapshot& expected, const TEntSnapshot& actual);

// Empty when every point and line the document's entities break down into is finite; else the first entity
// that has a non-finite one.
std::string FirstNonFinite(const CData& data);

} // namespace qor::monkey
