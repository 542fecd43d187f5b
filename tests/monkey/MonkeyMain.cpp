// quor-monkey --seed N --steps N | --replay FILE [--steps-file FILE] [--sliced] [--report N]: the random driver as
// a program.
// It runs in a private settings folder and temporary folder, as the tests do, and exits non-zero on the first
// fault. With --sliced every redraw is cut into slices at each of its time checks, as on a slow machine.
#include "MonkeyRun.h"

#include "support/PrivateRoot.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "usage: quor-monkey --seed N --steps N [--steps-file FILE] [--sliced] [--report N]\n"
    "       quor-monkey --replay FILE [--steps-file FILE] [--sliced] [--report N]\n";

template <class T>
bool ReadNumber(std::string_view text, T& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ReadSteps(const std::filesystem::path& path, std::vector<qor::monkey::TMonkeyStep>& steps)
{
    std::ifstream in(path);
    if (!in)
        return false;
    for (std::string line; std::getline(in, line);)
        if (auto step = qor::monkey::TMonkeyStep::Parse(line))
            steps.push_back(*step);
    return !steps.empty();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    qor::monkey::TMonkeyRun& run = qor::monkey::MonkeyRun();
    std::filesystem::path replay;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--sliced") {
            run.sliced = true;
            continue;
        }
        const std::string_view value = i + 1 < argc ? argv[i + 1] : "";
        bool ok = i + 1 < argc;
        if (arg == "--seed")
            ok = ok && ReadNumber(value, run.seed);
        else if (arg == "--steps")
            ok = ok && ReadNumber(value, run.steps) && run.steps >= 0;
        else if (arg == "--replay")
            replay = value;
        else if (arg == "--report")
            ok = ok && ReadNumber(value, run.reportEvery) && run.reportEvery >= 0;
        else if (arg == "--steps-file")
            run.stepsFile = std::filesystem::absolute(value);
        else
            ok = false;
        if (!ok) {
            std::cerr << kUsage;
            return 2;
        }
        ++i;
    }
    if (!replay.empty() && !ReadSteps(replay, run.replay)) {
        std::cerr << "quor-monkey: no steps in " << replay << "\n";
        return 2;
    }
    if (run.stepsFile.empty())
        run.stepsFile = std::filesystem::absolute("quor-monkey-" + std::to_string(run.seed) + ".steps");

    const qor::test::PrivateRoot root("quor-monkey");
    return RUN_ALL_TESTS();
}
