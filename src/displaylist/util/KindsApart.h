#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace qor {
class CEnt;
class CStyle;
} // namespace qor

namespace displaylist {

// Kinds whose display entity and measure read nothing but the entity, its layer and linetype and the
// projection: a large drawing builds and measures them on several threads. Texts, inserts and the rest reach
// fonts, blocks and caches shared by all.
bool IsHandledApart(const qor::CEnt& ent);

// A text whose style has a stroke font: its box and display entity come from the font's tables alone, which
// nothing changes while a drawing is measured or its lists built, so it may be handled apart as well. The
// styles seen are kept in styles, each with its answer.
using StrokeStyles = std::vector<std::pair<const qor::CStyle*, bool>>;
bool IsStrokeText(const qor::CEnt& ent, StrokeStyles& styles);

// Below this many entities in a drawing one thread handles them all; ranges of this many go to the others.
inline constexpr std::size_t kHandledApart = 65536;
inline constexpr std::size_t kApartGrain = 16384;
inline constexpr unsigned kApartThreads = 8;

} // namespace displaylist
