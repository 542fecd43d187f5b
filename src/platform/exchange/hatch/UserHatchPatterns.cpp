#include "platform/exchange/hatch/UserHatchPatterns.h"

#include "platform/kit/AtomicFile.h"
#include "platform/kit/Numbers.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/model/entities/HatchPatternFile.h"
#include "resources/strings/Str.h"

#include <algorithm>
#include <array>

namespace qor {

namespace {

// A pattern file is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxPatternFileBytes = std::size_t(16) << 20;

using Reason = THatchPatternFile::Reason;

Str ReasonText(Reason reason)
{
    struct Row
    {
        Reason reason;
        Str text;
    };
    static constexpr std::array kRows{
        Row{Reason::NotANumber, Str::HatchPatternNotANumber},
        Row{Reason::OutOfRange, Str::HatchPatternOutOfRange},
        Row{Reason::TooFewValues, Str::HatchPatternTooFewValues},
        Row{Reason::TooManyDashes, Str::HatchPatternTooManyDashes},
        Row{Reason::TooManyFamilies, Str::HatchPatternTooManyFamilies},
        Row{Reason::NoSpacing, Str::HatchPatternNoSpacing},
        Row{Reason::NoName, Str::HatchPatternNoName},
        Row{Reason::OutsidePattern, Str::HatchPatternOutsidePattern},
    };
    const auto row = std::find_if(kRows.begin(), kRows.end(), [reason](const Row& r) { return r.reason == reason; });
    return row != kRows.end() ? row->text : Str::HatchPatternNotANumber;
}

krt::String PathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return krt::String(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

// The ".pat" files of the folder in name order, so that the user's list does not depend on the file system.
std::vector<std::filesystem::path> PatternFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        krt::String extension = PathText(it->path().extension());
        if (extension.EqualsIgnoreCase(".pat") && it->is_regular_file(error))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::vector<krt::String> LoadUserHatchPatterns(const std::filesystem::path& folder, CHatchTypeProvider& provider)
{
    std::vector<krt::String> report;
    for (const std::filesystem::path& path : PatternFiles(folder)) {
        const krt::String pathText = PathText(path);
        krt::FileResult failure;
        const std::optional<std::string> bytes = krt::ReadWholeFile(path, &failure, kMaxPatternFileBytes);
        if (!bytes) {
            report.push_back(
                krt::krt_sprintf(LoadStr(Str::HatchPatternFileUnreadable).view(), pathText, failure.reason));
            continue;
        }
        THatchPatternFile file = ReadHatchPatternFile(krt::String::FromUtf8OrCodePage(*bytes).view());
        for (const THatchPatternFile::Problem& problem : file.problems)
            report.push_back(krt::krt_sprintf(LoadStr(Str::HatchPatternBadLine).view(), problem.line, pathText,
                                              LoadStr(ReasonText(problem.reason))));
        for (CHatchType& pattern : file.patterns)
            provider.AddUserHatch(std::move(pattern));
    }
    return report;
}

} // namespace qor
