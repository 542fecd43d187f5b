// quor-monkey --seed N --steps N | --replay FILE [--steps-file FILE]: the random driver as a program. It runs
// in a private settings folder and temporary folder, as the tests do, and exits non-zero on the first fault.
#include "MonkeyRun.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view kUsage = "usage: quor-monkey --seed N --steps N [--steps-file FILE]\n"
                                    "       quor-monkey --replay FILE [--steps-file FILE]\n";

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

std::filesystem::path MakePrivateRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quor-monkey-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    qor::monkey::TMonkeyRun& run = qor::monkey::MonkeyRun();
    std::filesystem::path replay;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::string_view value = i + 1 < argc ? argv[i + 1] : "";
        bool ok = i + 1 < argc;
        if (arg == "--seed")
            ok = ok && ReadNumber(value, run.seed);
        else if (arg == "--steps")
            ok = ok && ReadNumber(value, run.steps) && run.steps >= 0;
        else if (arg == "--replay")
            replay = value;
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

    const std::filesystem::path root = MakePrivateRoot();
    std::filesystem::create_directories(root / "config");
    std::filesystem::create_directories(root / "tmp");
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
    setenv("HOME", root.c_str(), 1);

    const int result = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return result;
}
