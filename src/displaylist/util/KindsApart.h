#pragma once
#include <cstddef>

namespace qor {
class CEnt;
}

namespace displaylist {

// Kinds whose display entity and measure read nothing but the entity, its layer and linetype and the
// projection: a large drawing builds and measures them on several threads. Texts, inserts and the rest reach
// fonts, blocks and caches shared by all.
bool IsHandledApart(const qor::CEnt& ent);

// Below this many entities in a drawing one thread handles them all; ranges of this many go to the others.
inline constexpr std::size_t kHandledApart = 65536;
inline constexpr std::size_t kApartGrain = 16384;
inline constexpr unsigned kApartThreads = 8;

} // namespace displaylist
