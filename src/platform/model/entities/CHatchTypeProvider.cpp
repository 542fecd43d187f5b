#include "platform/model/entities/CHatchTypeProvider.h"

#include "platform/kit/ISingleton.h"
#include "platform/model/entities/HatchLegacyTable.h"

namespace qor {

// Holds the provider for the kit's ordered shut-down of singletons.
class CHatchTypeProviderInstance final : public krt::TSingleton<CHatchTypeProviderInstance>
{
public:
    CHatchTypeProvider provider;

private:
    friend class krt::TSingleton<CHatchTypeProviderInstance>;
    CHatchTypeProviderInstance() = default;
};

CHatchTypeProvider& CHatchTypeProvider::GetInstance()
{
    return CHatchTypeProviderInstance::GetInstance().provider;
}

CHatchTypeProvider::CHatchTypeProvider()
{
    Clear();
}

const CHatchType* CHatchTypeProvider::GetLegacyHatchType(std::int32_t number) const
{
    const std::int64_t index = std::int64_t{number} - kFirstLegacyType;
    if (index < 0 || index >= static_cast<std::int64_t>(m_legacy.size()))
        return nullptr;
    return m_legacy[static_cast<std::size_t>(index)].get();
}

// The legacy type keeps its address, so hatches and dialogs holding it see the new pattern.
void CHatchTypeProvider::SetLegacyHatchType(std::int32_t number, CHatchType type)
{
    const std::int64_t index = std::int64_t{number} - kFirstLegacyType;
    if (index < 0 || index >= static_cast<std::int64_t>(m_legacy.size()))
        return;
    auto& slot = m_legacy[static_cast<std::size_t>(index)];
    if (slot)
        *slot = std::move(type);
    else
        slot = std::make_unique<CHatchType>(std::move(type));
}

// User types are patterns of their own, not the legacy pattern of their name.
void CHatchTypeProvider::AddUserHatch(CHatchType type)
{
    type.SetRedefined(true);
    m_user.push_back(std::make_unique<CHatchType>(std::move(type)));
    m_userView.push_back(m_user.back().get());
}

const CHatchType* CHatchTypeProvider::Find(std::string_view name) const
{
    for (const auto& type : m_legacy)
        if (type && type->GetName().EqualsIgnoreCase(name))
            return type.get();
    for (const auto& type : m_user)
        if (type->GetName().EqualsIgnoreCase(name))
            return type.get();
    return nullptr;
}

// Drops the user types and puts the built-in legacy types back, as they are at start-up.
void CHatchTypeProvider::Clear()
{
    m_userView.clear();
    m_user.clear();
    m_legacy.clear();
    for (const TLegacyHatchRow& row : GetLegacyHatchRows())
        m_legacy.push_back(std::make_unique<CHatchType>(MakeLegacyHatchType(row.number)));
}

} // namespace qor
