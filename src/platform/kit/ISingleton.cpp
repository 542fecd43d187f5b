#include "platform/kit/ISingleton.h"

#include <algorithm>
#include <vector>

namespace krt {

namespace {

// Oldest first. A function-local static, so that it exists whenever the first singleton registers.
std::vector<ISingleton*>& Registry()
{
    static std::vector<ISingleton*> registry;
    return registry;
}

} // namespace

ISingleton::~ISingleton()
{
    std::erase(Registry(), this);
}

void ISingleton::Register(ISingleton* instance)
{
    if (instance && std::find(Registry().begin(), Registry().end(), instance) == Registry().end())
        Registry().push_back(instance);
}

void ISingleton::DestroyAll()
{
    auto& registry = Registry();
    while (!registry.empty()) {
        // The newest that agrees to go; when none agrees, the newest all the same.
        auto chosen = std::find_if(registry.rbegin(), registry.rend(), [](ISingleton* s) { return s->CanDestroy(); });
        ISingleton* victim = chosen != registry.rend() ? *chosen : registry.back();
        std::erase(registry, victim);
        delete victim;
    }
}

std::size_t ISingleton::GetNoInstances()
{
    return Registry().size();
}

} // namespace krt
