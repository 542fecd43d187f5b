#pragma once
// One step of the random driver as a line of text: the seed of the answers the step's dialogs and vetoes
// get, a verb and its arguments ("17 type _line⏎", "5 click 120 88"). A run is its steps, one per line, and
// replays from them alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor::monkey {

struct TMonkeyStep
{
    std::uint32_t answers = 0;
    std::string verb;
    std::string args; // the rest of the line, as it stands (typed text keeps its spaces)

    std::string ToLine() const;
    // Null for a line that is no step (empty, or without a verb).
    static std::optional<TMonkeyStep> Parse(std::string_view line);
    // The arguments split at spaces, and read as integers (0 where a word is no number).
    std::vector<std::string> Words() const;
    std::vector<int> Numbers() const;
};

} // namespace qor::monkey
