#pragma once

#include "platform/model/entities/CHatchType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qor {

// The hatch patterns offered to the user: the built-in legacy types, numbered -1 to 67 (-1 solid), and the
// user-defined patterns read from the pattern files. A process-wide singleton filled at start-up.
class CHatchTypeProvider
{
public:
    static constexpr std::int32_t kFirstLegacyType = -1;
    static constexpr std::int32_t kLastLegacyType = 67;

    static CHatchTypeProvider& GetInstance();

    // The legacy type of that number, or null when it is out of range or not loaded.
    const CHatchType* GetLegacyHatchType(std::int32_t number) const;
    void SetLegacyHatchType(std::int32_t number, CHatchType type);
    const std::vector<const CHatchType*>& GetUserHatches() const noexcept { return m_userView; }
    void AddUserHatch(CHatchType type);
    // A pattern by name among both lists, ignoring case, or null.
    const CHatchType* Find(std::string_view name) const;
    void Clear();

private:
    friend class CHatchTypeProviderInstance;
    CHatchTypeProvider();
    std::vector<std::unique_ptr<CHatchType>> m_legacy; // index number - kFirstLegacyType
    std::vector<std::unique_ptr<CHatchType>> m_user;
    std::vector<const CHatchType*> m_userView;
};

} // namespace qor
