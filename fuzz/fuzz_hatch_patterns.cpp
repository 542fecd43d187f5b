// The hatch pattern reader on any text: patterns read are named and their families usable (none: a fill), and every
// pattern left out is reported at a line of the file.
#include "FuzzSupport.h"

#include "platform/model/entities/HatchPatternFile.h"

#include <algorithm>
#include <cmath>

using namespace qor;
using namespace qor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view text = AsText(bytes, size);
    const THatchPatternFile file = ReadHatchPatternFile(text);
    const std::size_t lines = std::size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const THatchPatternFile::Problem& problem : file.problems)
        Require(problem.line >= 1 && problem.line <= lines, "a problem is at a line of the file");
    for (const CHatchType& pattern : file.patterns) {
        Require(!pattern.GetName().IsEmpty(), "a pattern read has a name");
        for (const THatchLine& line : pattern.GetLines()) {
            Require(std::isfinite(line.angle) && std::isfinite(line.origin.x) && std::isfinite(line.origin.y) &&
                        std::isfinite(line.offset.x) && std::isfinite(line.offset.y),
                    "a family's values are finite");
            Require(line.offset.y != 0.0, "the lines of a family do not coincide");
            for (double dash : line.dashes)
                Require(std::isfinite(dash), "a dash is finite");
        }
    }
    return 0;
}
