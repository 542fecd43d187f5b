#include "platform/model/core/IHandleObject.h"

#include "platform/model/core/CQuorUserType.h"

namespace qor {

// A copy is a new object: no handle of its own yet, the same user type.
IHandleObject::IHandleObject(const IHandleObject& other) : krt::IRefCounter(other), m_userType(other.m_userType) {}

CQuorUserType* IHandleObject::GetUserType() const noexcept
{
    return m_userType ? m_userType : GetDefaultUserType();
}

void IHandleObject::SetUserType(CQuorUserType* type) noexcept
{
    m_userType = type == GetDefaultUserType() ? nullptr : type;
}

} // namespace qor
