/*
 * Loads the user's hatch patterns from a folder: the files are listed and sorted, then each is
 * read whole, converted to UTF-8 and parsed. Good patterns go to the provider, while unreadable
 * files and bad patterns become entries of the returned report. A failure never stops the files
 * after it.
 */
#include "platform/exchange/hatch/UserHatchPatterns.h"

#include "platform/kit/AtomicFile.h"
#include "platform/kit/Numbers.h"
#include "platform/model/entities/CHatchTypeProvider.h"

#include <algorithm>

namespace qor {

namespace {

// A pattern file is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxPatternFileBytes = std::size_t(16) << 20;

krt::String PathText(const std::filesystem::path& path)
{
    // u8string gives UTF-8 whatever the system's own path encoding is.
    const std::u8string text = path.u8string();
    return krt::String(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

// The ".pat" files of the folder in name order, so that the user's list does not depend on the file system.
std::vector<std::filesystem::path> PatternFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A missing folder gives an empty list and no fault. An entry whose type cannot be read is
    // skipped, and increment resets the error before the loop tests it again.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        krt::String extension = PathText(it->path().extension());
        if (extension.EqualsIgnoreCase(".pat") && it->is_regular_file(error))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::vector<UserHatchFault> LoadUserHatchPatterns(const std::filesystem::path& folder, CHatchTypeProvider& provider)
{
    std::vector<UserHatchFault> report;
    for (const std::filesystem::path& path : PatternFiles(folder)) {
        const krt::String pathText = PathText(path);
        krt::FileResult failure;
        const std::optional<std::string> bytes = krt::ReadWholeFile(path, &failure, kMaxPatternFileBytes);
        if (!bytes) {
            report.push_back({{UserHatchError::Unreadable, pathText, 0, {}, failure.reason}});
            continue;
        }
        // The converted text is a temporary that ends with this statement, so the result must not
        // keep views into it.
        THatchPatternFile file = ReadHatchPatternFile(krt::String::FromUtf8OrCodePage(*bytes).view());
        for (const THatchPatternFile::Problem& problem : file.problems)
            report.push_back(
                {{UserHatchError::BadPattern, pathText, static_cast<unsigned>(problem.line), {}, {}}, problem.reason});
        // Patterns are added even when others of the same file were refused.
        for (CHatchType& pattern : file.patterns)
            provider.AddUserHatch(std::move(pattern));
    }
    return report;
}

} // namespace qor
