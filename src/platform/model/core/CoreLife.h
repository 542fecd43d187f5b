#pragma once

namespace qor {

// Start and end of the model for the process: the font table and the default user type live between them.
// shutdownCore empties the font table; documents must be gone by then.
void initCore();
void shutdownCore();

} // namespace qor
