/*
 * Translates between legacy hatch numbers, string ids and names, and builds a hatch type from a
 * number. Everything hangs on one constant table: a number is turned straight into a row index,
 * while a string id is found by scanning. Building a type joins two sources, the row's name and
 * the shipped pattern text, which is parsed on first use and kept for later calls.
 */
#include "platform/model/entities/HatchLegacyTable.h"

#include "platform/model/entities/HatchPatternFile.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qor {

namespace {

// Row order matters: the row at index i holds number i - 1, because lookups by number use number +
// 1 as the index and do not compare the number field. The names are keys too, compared exactly
// with the pattern names in the shipped text.
constexpr std::array<TLegacyHatchRow, 69> kRows{{
    {-1, 100, "Solido"},
    {0, 101, "Acciaio Angolare"},
    {1, 301, "ANSI 31"},
    {2, 302, "ANSI 32"},
    {3, 303, "ANSI 33"},
    {4, 304, "ANSI 34"},
    {5, 305, "ANSI 35"},
    {6, 306, "ANSI 36"},
    {7, 307, "ANSI 37"},
    {8, 308, "ANSI 38"},
    {9, 401, "AR B816"},
    {10, 402, "AR B816C"},
    {11, 403, "AR B88"},
    {12, 404, "AR BRELM"},
    {13, 405, "AR BRSTD"},
    {14, 406, "AR CONC"},
    {15, 407, "AR HBONE"},
    {16, 408, "AR PARQ1"},
    {17, 409, "AR RROOF"},
    {18, 410, "AR RSHKE"},
    {19, 411, "AR SAND"},
    {20, 127, "Scatola"},
    {21, 118, "Ottone"},
    {22, 116, "Mattone"},
    {23, 115, "Mattone e Pietra"},
    {24, 104, "Argilla"},
    {25, 129, "Sughero"},
    {26, 105, "Croce"},
    {27, 132, "Tratto"},
    {28, 106, "Dolomite"},
    {29, 121, "Punti"},
    {30, 130, "Terra"},
    {31, 108, "Escher"},
    {32, 109, "Flex"},
    {33, 107, "Erba"},
    {34, 111, "Grata"},
    {35, 110, "Esagonale"},
    {36, 117, "Miele"},
    {37, 123, "Hound"},
    {38, 112, "Isolante"},
    {39, 201, "ISO 2"},
    {40, 202, "ISO 3"},
    {41, 203, "ISO 4"},
    {42, 204, "ISO 5"},
    {43, 205, "ISO 6"},
    {44, 206, "ISO 7"},
    {45, 207, "ISO 8"},
    {46, 208, "ISO 9"},
    {47, 209, "ISO 10"},
    {48, 210, "ISO 11"},
    {49, 211, "ISO 12"},
    {50, 212, "ISO 13"},
    {51, 213, "ISO 14"},
    {52, 214, "ISO 15"},
    {53, 114, "Linea"},
    {54, 113, "Limo e Sabbia"},
    {55, 124, "Rete"},
    {56, 125, "Rete3"},
    {57, 119, "Plastica Tipo1"},
    {58, 120, "Plastica Tipo2"},
    {59, 126, "Cemento"},
    {60, 122, "Quadrato"},
    {61, 128, "Stella"},
    {62, 102, "Acciaio"},
    {63, 103, "Acquitrino"},
    {64, 131, "Trans"},
    {65, 133, "Triangolo"},
    {66, 134, "Zigzag"},
    {67, 135, "Catasto1"},
}};

// The shipped pattern file, read once: the legacy types take their lines from the pattern of their name.
const THatchPatternFile& ShippedPatterns()
{
    // A function-local static is initialised by the first call, even when several threads arrive
    // together, and later calls share the result.
    static const THatchPatternFile file = ReadHatchPatternFile(GetShippedHatchPatternText());
    return file;
}

} // namespace

std::span<const TLegacyHatchRow> GetLegacyHatchRows()
{
    return kRows;
}

std::uint32_t GetLegacyHatchStringId(std::int32_t number)
{
    // The solid's -1 lands on index 0 and 67 on index 68, the last row; 68 gives 69 and falls
    // outside.
    const auto index = number + 1;
    return index >= 0 && index < static_cast<std::int32_t>(kRows.size())
               ? kRows[static_cast<std::size_t>(index)].stringId
               : 0;
}

std::int32_t GetLegacyHatchNumber(std::uint32_t stringId)
{
    const auto found = std::find_if(kRows.begin(), kRows.end(),
                                    [stringId](const TLegacyHatchRow& row) { return row.stringId == stringId; });
    // The fallback equals the solid's own number, so -1 comes back both for id 100 and for an id
    // that is not in the table.
    return found != kRows.end() ? found->number : -1;
}

CHatchType MakeLegacyHatchType(std::int32_t number)
{
    if (number == -1)
        return CHatchType::Solid();
    // No row has string id 0, so 0 can only mean a number outside the table, and the index below
    // is in range once this check has passed.
    const std::uint32_t id = GetLegacyHatchStringId(number);
    if (id == 0)
        throw std::out_of_range("legacy hatch type");
    const std::string_view name = kRows[static_cast<std::size_t>(number) + 1].name;
    // The type is built anew with its name as the description, in place of the one read from the
    // file, and without the redefined mark that the reader sets.
    for (const CHatchType& pattern : ShippedPatterns().patterns)
        if (pattern.GetName() == name)
            return CHatchType(pattern.GetName(), pattern.GetLines(), pattern.GetName());
    // Every legacy name has its pattern in the shipped file; the library's tests hold it to that.
    throw std::logic_error("legacy hatch pattern missing from the shipped file");
}

} // namespace qor
