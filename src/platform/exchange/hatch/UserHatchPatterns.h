#pragma once

#include "platform/kit/String.h"

#include <filesystem>
#include <vector>

namespace qor {

class CHatchTypeProvider;

// Reads every ".pat" file of the folder, in name order, and adds each good pattern to the provider as a user
// type. A pattern that does not read is left out; so is a file that cannot be read. The answer holds one
// message for each, naming the file and, for a pattern, the line, ready for the user.
std::vector<krt::String> LoadUserHatchPatterns(const std::filesystem::path& folder, CHatchTypeProvider& provider);

} // namespace qor
