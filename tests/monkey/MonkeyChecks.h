#pragma once
// What the random driver checks of a document: that every entity has finite coordinates, and whether two
// states of a document hold the same entities and the same table items, apart from their order.

#include "platform/kit/Ref.h"
#include "platform/model/entities/CEnt.h"
#include "platform/render/gl/CVertexData.h"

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

// One item of a table as an undo must give it back: the item itself (undo puts the same object back, so that
// whatever refers to it stays valid), its table, and its values as text.
struct TTableRow
{
    const void* item = nullptr;
    std::string table;
    std::string values;
};

// The items of the layer, linetype, text-style, dimension-style, block and user-system tables and the
// drawings of the document, with what the undoable changes of them change: a layer's name, on, frozen and
// locked flags, colour, linetype, line weight and plotting; a linetype's pattern; a style's font and sizes;
// a dimension style's settings; a block's name, base point and description (its entities are compared as
// entities); a user system's axes; a drawing's name, flags, colour and place. The current layer, linetype,
// colour, styles, user system and drawings are left out: the palette, the colour and line-weight dialogs and
// the user-system commands set them without an undo record, as they should.
using TTableSnapshot = std::vector<TTableRow>;
TTableSnapshot TakeTableSnapshot(const CData& data);

// Empty when both hold the same items with the same values; else the items missing, extra or changed.
std::string TableDifference(const TTableSnapshot& expected, const TTableSnapshot& actual);

// Empty when every point and line the document's entities break down into is finite; else the first entity
// that has a non-finite one.
std::string FirstNonFinite(const CData& data);

// Empty when every vertex the OpenGL buffers hold for an entity is finite; else the first that is not.
std::string FirstNonFiniteVertex(const render::CVertexData::TContents& contents);

// Empty when the buffers kept across edits hold what a full recording gives: the same entities, nothing left over that
// still draws, and for each entity the same vertices in the same order (but for the rounding of floats counted from
// each page's origin). Across a zoom a curve keeps the chords of the zoom it was recorded at, as it should: then only
// the entities and their styles and colours are compared. What depends on the view (TrueType texts, images) is drawn
// again at each redraw and compared only as present.
std::string VertexDifference(const render::CVertexData::TContents& kept, const render::CVertexData::TContents& fresh,
                             bool sameZoom);

} // namespace qor::monkey
