/*
 * Hands over a file's whole content through krt::ReadWholeFile, after a mode check that fails
 * before the path is touched.
 */
#include "platform/exchange/CFileStdLib.h"

namespace qor {

std::optional<std::string> CFileStdLib::ReadAll(krt::FileResult& failure, std::size_t maxBytes) const
{
    // Tested as a bit, so modeRead combined with modeWrite passes too.
    if ((m_mode & modeRead) == 0) {
        failure = krt::FileResult::Failure(std::make_error_code(std::errc::bad_file_descriptor), {});
        return std::nullopt;
    }
    return krt::ReadWholeFile(m_path, &failure, maxBytes);
}

} // namespace qor
