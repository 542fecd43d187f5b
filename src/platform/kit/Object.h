#pragma once

namespace krt {

// The common root of the kit's polymorphic objects: they are destroyed through it.
class Object
{
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;
};

} // namespace krt
