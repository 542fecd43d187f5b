#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace krt {

// Holds one reference to a reference-counted object (krt::IRefCounter) and gives it back when it goes.
// Ref(p) shares: it adds a reference to an object someone else holds. Ref::Adopt(p) takes over the reference p
// already carries (a new object, or one handed over through an interface). MakeRef creates and adopts.
template <class T>
class Ref
{
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    explicit Ref(T* shared) noexcept : m_object(shared)
    {
        if (m_object)
            m_object->AddReference();
    }
    Ref(const Ref& other) noexcept : Ref(other.m_object) {}
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
    noexcept : Ref(other.get()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
    noexcept : m_object(other.Detach()) {}
    ~Ref() { reset(); }

    Ref& operator=(Ref other) noexcept
    {
        swap(other);
        return *this;
    }

    static Ref Adopt(T* owned) noexcept
    {
        Ref ref;
        ref.m_object = owned;
        return ref;
    }

    // Gives up the reference without releasing it; the caller now holds it.
    [[nodiscard]] T* Detach() noexcept { return std::exchange(m_object, nullptr); }
    void reset() noexcept
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->SubReference();
    }
    void swap(Ref& other) noexcept { std::swap(m_object, other.m_object); }

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) noexcept
    {
        return a.get() == b.get();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.m_object == nullptr; }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.m_object == b; }

private:
    T* m_object = nullptr;
};

// The name older interfaces use for the same holder.
template <class T>
using TRefSmartPtr = Ref<T>;

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args)
{
    return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

// A Ref of a derived type when the object is one, else empty.
template <class T, class U>
Ref<T> DynamicRefCast(const Ref<U>& ref) noexcept
{
    return Ref<T>(dynamic_cast<T*>(ref.get()));
}

} // namespace krt

template <class T>
struct std::hash<krt::Ref<T>>
{
    std::size_t operator()(const krt::Ref<T>& ref) const noexcept { return std::hash<T*>()(ref.get()); }
};
