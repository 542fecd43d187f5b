/*
 * Joins line and reason, as in "riga 12: ...", and gives an empty text for a stored fault.
 */
#include "platform/exchange/FileReaderInterfaces.h"

namespace qor {

krt::String CFileReaderErrorDesc::GetMessage() const
{
    if (m_line == 0)
        return m_reason;
    return "riga " + krt::String::ValueOf(static_cast<long long>(m_line)) + ": " + m_reason;
}

} // namespace qor
