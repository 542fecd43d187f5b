/*
 * Asks the kit for a special folder joined with a sub-path and returns the result.
 */
#include "platform/exchange/linetypes/SupportFiles.h"

#include "platform/kit/SpecialFolders.h"

namespace qor {

krt::String GetSpecialFolderSubDirPath(int folder, std::string_view subPath)
{
    krt::String path;
    krt::FGetSpecialFolderPathAndSubDir(folder, subPath, path);
    return path;
}

} // namespace qor
