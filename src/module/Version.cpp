/*
 * Returns QOR_VERSION itself, so each call yields the same text.
 */
#include "module/Version.h"

namespace qor {

const char* LibraryVersion()
{
    return QOR_VERSION;
}

} // namespace qor
