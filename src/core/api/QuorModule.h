#pragma once
#include <cstdint>

namespace krt {
class GModule;
}
namespace qor {
class CUcs;
}

// Start-up and shut-down of the library. Loading the library registers the one-time initialisation (ini file,
// core, fonts, the seven predefined user coordinate systems), which the kit runs before the first document;
// the host calls freeQUOR once, last, after it has destroyed every view and document.

// Registers the one-time initialisation; run when the library is loaded.
void InitQUORModule();
// Releases everything the library made for the process; no controller may be used afterwards.
void freeQUOR();
// The library's module object (its resources).
krt::GModule& GetQUORModule();

// The predefined user coordinate system of index 1 "World", 2 "Top", 3 "Bottom", 4 "Left", 5 "Right",
// 6 "Front", 7 "Back"; null for any other index or before the start-up ran.
const qor::CUcs* GetPredefinedUcs(unsigned index);
// The index 1..7 of a predefined user coordinate system, 0 for any other.
unsigned GetPredefinedUcs(const qor::CUcs* ucs);
