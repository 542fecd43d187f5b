/*
 * Gives objects their handles from one growing counter.
 */
#include "platform/model/core/CHandleGestorFoo.h"

#include "platform/model/core/IHandleObject.h"

namespace qor {

krt::Ref<CHandleGestorFoo> CHandleGestorFoo::Create()
{
    return krt::Ref<CHandleGestorFoo>::Adopt(new CHandleGestorFoo());
}

void CHandleGestorFoo::Assign(IHandleObject& object) noexcept
{
    // Zero means no handle yet; an object arriving with 7 moves the counter to at least 8.
    if (object.GetHandle() == 0)
        object.SetHandle(NewHandle());
    else
        Reserve(object.GetHandle());
}

} // namespace qor
