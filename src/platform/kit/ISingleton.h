#pragma once

#include <cstddef>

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
// The instance is published as soon as its construction starts, so that its constructor (or anything it calls)
// may ask for it again and reach the object being built; it joins the shut-down list once complete.
template <class T>
class TSingleton : public ISingleton
{
public:
    static T& GetInstance()
    {
        if (!s_instance) {
            // The constructor publishes itself; a throwing one clears the pointer again in ~TSingleton.
            T* made = new T();
            ISingleton::Register(made);
        }
        return *static_cast<T*>(s_instance);
    }
    // The instance when it exists (or is being constructed), without making it.
    static T* GetInstanceIfAny() noexcept { return static_cast<T*>(s_instance); }

    ~TSingleton() override
    {
        if (s_instance == this)
            s_instance = nullptr;
    }

protected:
    TSingleton() { s_instance = this; }

private:
    // Held as the base, so that no cast to T happens before T's own constructor runs.
    static inline TSingleton* s_instance = nullptr;
};

} // namespace krt
