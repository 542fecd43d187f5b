// Work done once when the shared library is loaded, before any host call: the library's own string table
// is bound to the kit's loader, so that every text by id is available from the first call on.
#include "platform/kit/CStringLoader.h"
#include "resources/strings/Str.h"

namespace {

struct LibraryLoad
{
    LibraryLoad() { krt::CStringLoader::Library().Bind(qor::LibraryStringTable()); }
};

const LibraryLoad kLibraryLoad;

} // namespace
