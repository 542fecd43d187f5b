#pragma once

namespace qor {

// The library's version, "major.minor.patch", as the host shows it in its --version and about box.
const char* LibraryVersion();

} // namespace qor
