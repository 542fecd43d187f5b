#pragma once

#include <stdexcept>

namespace krt {

// Memory ran out, or an operation could not produce what it needs to go on (too few points of an offset).
class CExhaustedMemoryException : public std::runtime_error
{
public:
    CExhaustedMemoryException() : std::runtime_error("exhausted memory") {}
    explicit CExhaustedMemoryException(const char* what) : std::runtime_error(what) {}
};

// A value was used before it was set (a relative coordinate typed before any point exists).
class CVariableNotInitializedException : public std::logic_error
{
public:
    CVariableNotInitializedException() : std::logic_error("variable not initialized") {}
    explicit CVariableNotInitializedException(const char* what) : std::logic_error(what) {}
};

} // namespace krt
