#pragma once

#include "platform/kit/Fault.h"
#include "platform/model/entities/HatchPatternFile.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qor {

class CHatchTypeProvider;

enum class UserHatchError : std::uint8_t
{
    Unreadable, // the file could not be read; the fault's reason says why
    BadPattern, // a pattern of the file; the fault's pattern says why
};

// A pattern file, or a pattern of one, left out: the file, and the line of a pattern.
struct UserHatchFault : krt::Fault<UserHatchError>
{
    THatchPatternFile::Reason pattern{};
};

// Reads every ".pat" file of the folder, in name order, and adds each good pattern to the provider as a user
// type. A pattern that does not read is left out; so is a file that cannot be read. The answer holds one
// fault for each, in the order of the files and lines.
std::vector<UserHatchFault> LoadUserHatchPatterns(const std::filesystem::path& folder, CHatchTypeProvider& provider);

} // namespace qor
