// Work done once when the shared library is loaded, before any host call: the library's own string table
// is bound to the kit's loader, so that every text by id is available from the first call on, and the
// controller's one-time start-up is registered with the kit.
#include "core/api/QuorModule.h"
#include "platform/kit/CStringLoader.h"
#include "resources/strings/Str.h"

namespace {

struct LibraryLoad
{
    LibraryLoad()
    {
        krt::CStringLoader::Library().Bind(qor::LibraryStringTable());
        InitQUORModule();
    }
};

const LibraryLoad kLibraryLoad;

} // namespace
