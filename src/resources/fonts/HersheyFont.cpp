#include "HersheyFont.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace fontgen {
namespace {

constexpr int kOrigin = 'R';

int Coordinate(char c)
{
    return c - kOrigin;
}

HersheyGlyph ParseLine(const std::string& line, const std::string& where)
{
    const auto fail = [&](const char* why) { throw std::runtime_error(where + ": " + why); };
    if (line.size() < 10)
        fail("the line is too short for a glyph");
    int pairs = 0;
    const std::size_t countStart = line.find_first_not_of(' ', 5);
    if (countStart == std::string::npos || countStart >= 8 ||
        std::from_chars(line.data() + countStart, line.data() + 8, pairs).ec != std::errc{} || pairs < 1)
        fail("the pair count is not a number");
    if (line.size() < 8 + 2 * static_cast<std::size_t>(pairs))
        fail("the line holds fewer pairs than its count");
    HersheyGlyph glyph;
    glyph.left = Coordinate(line[8]);
    glyph.right = Coordinate(line[9]);
    bool penUp = true;
    for (int i = 1; i < pairs; ++i) {
        const char x = line[8 + 2 * i];
        const char y = line[9 + 2 * i];
        if (x == ' ' && y == 'R') {
            penUp = true;
            continue;
        }
        if (penUp)
            glyph.strokes.emplace_back();
        glyph.strokes.back().push_back({Coordinate(x), Coordinate(y)});
        penUp = false;
    }
    return glyph;
}

} // namespace

HersheyFont::HersheyFont(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path.string() + ": the Hershey data cannot be opened");
    std::string line;
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        if (!std::getline(in, line))
            throw std::runtime_error(path.string() + ": the data ends before character " + std::to_string(code));
        glyphs_.push_back(ParseLine(line, path.string() + ":" + std::to_string(code - kFirstCode + 1)));
    }
}

const HersheyGlyph& HersheyFont::Glyph(char c) const
{
    if (c < kFirstCode || c > kLastCode)
        throw std::out_of_range(std::string("no Hershey glyph for character ") + std::to_string(int{c}));
    return glyphs_[c - kFirstCode];
}

} // namespace fontgen
