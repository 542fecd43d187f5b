#pragma once

#include "platform/kit/String.h"

namespace krt {

// What went wrong in a read or a write below the engine, handed up as data: the routine's own code, and the file,
// line and name it concerns. The layers below know no user texts; the caller words a fault for the user.
template <class Code>
struct Fault
{
    Code code{};
    String path;       // the file concerned, as the caller named it
    unsigned line = 0; // 1-based; 0 when the fault concerns the whole file
    String name;       // the definition concerned, when there is one
    String reason;     // the system's own words for a failed read or write (FileResult::reason), else empty

    friend bool operator==(const Fault&, const Fault&) = default;
};

} // namespace krt
