// One font of the Hershey stroke data in its ".jhf" text form: the glyphs of ASCII 32 to 126, one line each
// (a serial number, a pair count, the left and right bounds, then coordinate pairs with " R" lifting the pen).
// Coordinates are kept as the data gives them: x to the right, y downwards, both relative to the letter 'R'.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fontgen {

struct HersheyPoint
{
    int x = 0;
    int y = 0;
};

struct HersheyGlyph
{
    int left = 0;
    int right = 0;
    std::vector<std::vector<HersheyPoint>> strokes;
};

class HersheyFont
{
public:
    static constexpr int kFirstCode = 32;
    static constexpr int kLastCode = 126;

    // Throws std::runtime_error naming the file and line when the data cannot be read.
    explicit HersheyFont(const std::filesystem::path& path);

    const HersheyGlyph& Glyph(char c) const;

private:
    std::vector<HersheyGlyph> glyphs_; // glyphs_[c - kFirstCode]
};

} // namespace fontgen
