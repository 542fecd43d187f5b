#pragma once

#include "platform/kit/String.h"

#include <string_view>

namespace qor {

// The files of the user's "Support" folder (special folder 1), which is filled from the shipped copies at
// first use.
constexpr std::string_view kDefaultLtypeFile = "Support\\quor.lin";
constexpr std::string_view kAliasFile = "Support\\utente.alias";

// One of the application's special folders joined with a sub-path written with either separator; the best
// guess when the folder cannot be found or made (a file there then fails to open, which callers report).
krt::String GetSpecialFolderSubDirPath(int folder, std::string_view subPath);

// The linetype library the load dialog opens first.
inline krt::String GetDefaultLtypeFilePath()
{
    return GetSpecialFolderSubDirPath(1, kDefaultLtypeFile);
}

} // namespace qor
