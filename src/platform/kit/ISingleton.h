#pragma once

#include <cstddef>
#include <stdexcept>

namespace krt {

// A process-wide object made on first use and destroyed at shut-down by DestroyAll, newest first: one whose
// constructor used another completes after it and so is destroyed before it. A singleton may refuse to go yet
// (CanDestroy); it is then destroyed after the others.
class ISingleton
{
public:
    ISingleton(const ISingleton&) = delete;
    ISingleton& operator=(const ISingleton&) = delete;
    // A singleton destroyed early leaves the shut-down list.
    virtual ~ISingleton();

    virtual bool CanDestroy() const { return true; }

    // Called once a singleton is fully constructed.
    static void Register(ISingleton* instance);
    // Destroys every registered singleton, including those created while others are destroyed.
    static void DestroyAll();
    static std::size_t GetNoInstances();

protected:
    ISingleton() = default;
};

// The usual singleton: T derives from TSingleton<T> and befriends it; T::GetInstance() makes it on first use.
// A constructor may call the GetInstance of other singletons; calling its own is an error.
template <class T>
class TSingleton : public ISingleton
{
public:
    static T& GetInstance()
    {
        if (!s_instance) {
            if (s_constructing)
                throw std::logic_error("a singleton's constructor asked for its own instance");
            s_constructing = true;
            T* made = nullptr;
            try {
                made = new T();
            } catch (...) {
                s_constructing = false;
                throw;
            }
            s_constructing = false;
            s_instance = made;
            ISingleton::Register(made);
        }
        return *s_instance;
    }
    // The instance when it exists, without making it.
    static T* GetInstanceIfAny() noexcept { return s_instance; }

    ~TSingleton() override { s_instance = nullptr; }

protected:
    TSingleton() = default;

private:
    static inline T* s_instance = nullptr;
    static inline bool s_constructing = false;
};

} // namespace krt
