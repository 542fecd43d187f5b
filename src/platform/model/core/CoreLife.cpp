#include "platform/model/core/CoreLife.h"

#include "platform/model/core/CQuorUserType.h"
#include "platform/model/fonts/CFontTable.h"

namespace qor {

void initCore()
{
    // Make the process-wide objects exist before the first document needs them.
    GetDefaultUserType();
    CFontTable::GetInstance();
}

void shutdownCore()
{
    CFontTable::GetInstance().RemoveAll();
}

} // namespace qor
