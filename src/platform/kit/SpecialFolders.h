#pragma once

#include "platform/kit/String.h"

#include <filesystem>
#include <string_view>

namespace krt {

// The folders the library keeps its files in, by the numbers its callers use.
enum class SpecialFolder : int
{
    // The installed read-only data (fonts, shipped defaults): share/qor4quor beside the library's lib folder,
    // in the build tree as in an installation. QOR4QUOR_DATA_DIR overrides it.
    Data = 0,
    // The user's settings: $XDG_CONFIG_HOME/quor (by default ~/.config/quor), with "quor.gei" and a
    // "Support" folder that is filled from the shipped defaults (Data/Support) at first use.
    Settings = 1,
    // A temporary folder private to this process (mode 0700), removed when the process ends.
    Temporary = 2,
};

// The folder's path without a trailing separator; false (and the best guess in `out`) when it cannot be
// found or made.
bool FGetSpecialFolderPath(int index, String& out);
// The folder joined with a sub-path written with either separator ("Support\quor.lin").
bool FGetSpecialFolderPathAndSubDir(int index, std::string_view subPath, String& out);

std::filesystem::path GetSpecialFolder(SpecialFolder folder);

// A path written with backslashes, as older files and texts give them, with the system's separators.
String NormalizeSeparators(std::string_view path);

} // namespace krt
