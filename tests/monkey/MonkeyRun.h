#pragma once
// How the random driver is asked to run: a seed and a number of steps, or the steps of an earlier run to
// replay, and the file every step is written to before it runs (so a crash leaves the steps behind).

#include "MonkeyStep.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qor::monkey {

struct TMonkeyRun
{
    std::uint32_t seed = 1;
    int steps = 1000;
    std::vector<TMonkeyStep> replay; // when not empty, these steps instead of random ones
    std::filesystem::path stepsFile;
    // Every redraw stops at each of its time checks and resumes at the next paint, however fast the build (the
    // regeneration that the kept picture is compared with is drawn at once all the same).
    bool sliced = false;
    // Every this many steps (0: never) a line on the error stream: the step, the steps a second since the last
    // line, and what the documents hold then.
    int reportEvery = 0;
};

// Set by main before the run.
TMonkeyRun& MonkeyRun();

} // namespace qor::monkey
