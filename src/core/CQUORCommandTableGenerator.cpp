#include "core/CQUORCommandTableGenerator.h"

#include "platform/kit/CStringLoader.h"
#include "resources/strings/Str.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

using qor::Str;

// Each operation number's command names, sorted by number; rows of one number are adjacent and the first one is
// the number's display name.
struct CommandNameRow
{
    std::uint32_t operationNumber;
    Str name;
};

constexpr CommandNameRow kCommandNames[] = {
    {0, Str::CmdComando},
    {1, Str::CmdPoint},
    {1, Str::CmdPunto},
    {2, Str::CmdLine},
    {2, Str::CmdLinea},
    {3, Str::CmdCircle},
    {3, Str::CmdCerchio},
    {4, Str::CmdCircle},
    {4, Str::CmdCerchio},
    {5, Str::CmdCircle},
    {5, Str::CmdCerchio},
    {6, Str::CmdCircle},
    {6, Str::CmdCerchio},
    {7, Str::CmdCircletan},
    {8, Str::CmdArc},
    {8, Str::CmdArco},
    {9, Str::CmdArc},
    {9, Str::CmdArco},
    {10, Str::CmdArc},
    {10, Str::CmdArco},
    {11, Str::CmdRect},
    {12, Str::CmdParal},
    {14, Str::Cmd3dpoly},
    {15, Str::CmdText},
    {15, Str::CmdTesto},
    {16, Str::CmdAttdef},
    {17, Str::CmdInsert},
    {18, Str::CmdPan},
    {19, Str::CmdZoom},
    {20, Str::CmdPanrt},
    {21, Str::CmdZoomrt},
    {22, Str::CmdZoomall},
    {23, Str::CmdZoomex},
    {24, Str::CmdZoompr},
    {25, Str::CmdColor},
    {25, Str::CmdColore},
    {26, Str::CmdLinetype},
    {27, Str::CmdLayer},
    {27, Str::CmdLayerAlias},
    {28, Str::CmdStyle},
    {28, Str::CmdStile},
    {29, Str::CmdGridsnap},
    {30, Str::CmdProperty},
    {31, Str::CmdBlock},
    {31, Str::CmdBlocco},
    {32, Str::CmdEditpline},
    {33, Str::CmdEattedit},
    {33, Str::CmdEatteditAlias},
    {34, Str::CmdEattmove},
    {34, Str::CmdEattmoveAlias},
    {35, Str::CmdErase},
    {35, Str::CmdCancella},
    {36, Str::CmdCopy},
    {36, Str::CmdCopia},
    {37, Str::CmdMove},
    {37, Str::CmdMuove},
    {38, Str::CmdScale},
    {38, Str::CmdScala},
    {39, Str::CmdRotate},
    {39, Str::CmdRuota},
    {40, Str::CmdExtend},
    {40, Str::CmdEstendi},
    {41, Str::CmdTrim},
    {41, Str::CmdTaglia},
    {42, Str::CmdBreak},
    {42, Str::CmdSpezza},
    {43, Str::CmdCima},
    {44, Str::CmdOffset},
    {44, Str::CmdOffsetAlias},
    {45, Str::CmdExplode},
    {45, Str::CmdEsplode},
    {46, Str::CmdHatchpoly},
    {47, Str::CmdBhatch},
    {48, Str::CmdHatchedit},
    {49, Str::CmdSelect},
    {50, Str::CmdImmCalLin},
    {51, Str::CmdImmCalGri},
    {52, Str::CmdImmCalPt},
    {53, Str::CmdImmOn},
    {54, Str::CmdImmOff},
    {55, Str::CmdPrefcol},
    {56, Str::CmdChoosesnap},
    {57, Str::CmdDigitchoose},
    {58, Str::CmdResCalTavGri},
    {59, Str::CmdSuspCalTavGri},
    {60, Str::CmdCalTavGri},
    {61, Str::CmdCalTavPt},
    {62, Str::CmdParalline},
    {62, Str::CmdParallele},
    {63, Str::CmdPenset},
    {66, Str::Cmd3dorbit},
    {66, Str::Cmd3dorbitAlias},
    {67, Str::CmdUcs3},
    {68, Str::CmdUcsz},
    {69, Str::CmdUcsorigin},
    {70, Str::CmdUcsxrot},
    {71, Str::CmdUcsyrot},
    {72, Str::CmdUcszrot},
    {73, Str::CmdUcsman},
    {74, Str::CmdPline},
    {76, Str::CmdLights},
    {77, Str::CmdGraphon},
    {78, Str::CmdGraphoff},
    {79, Str::CmdSettings},
    {79, Str::CmdSettingsAlias},
    {80, Str::CmdCircle},
    {81, Str::CmdArc},
    {81, Str::CmdArco},
    {83, Str::CmdPsqr},
    {84, Str::CmdPsqr3d},
    {86, Str::CmdEattrot},
    {86, Str::CmdEattrotAlias},
    {87, Str::CmdPurge},
    {88, Str::CmdPolyinv},
    {89, Str::CmdOptions},
    {89, Str::CmdOpzioni},
    {90, Str::CmdPolydir},
    {91, Str::CmdCurdimstyle},
    {92, Str::CmdDimlinear},
    {92, Str::CmdDimlinearAlias},
    {93, Str::CmdDimaligned},
    {93, Str::CmdDimalignedAlias},
    {97, Str::CmdDimangular},
    {97, Str::CmdDimangularAlias},
    {98, Str::CmdUcsy},
    {99, Str::CmdFillet},
    {99, Str::CmdRaccorda},
    {100, Str::CmdAdapt2d},
    {101, Str::CmdLweight},
    {102, Str::CmdRedraw},
    {103, Str::CmdZoomin},
    {104, Str::CmdZoomout},
    {105, Str::CmdPanleft},
    {106, Str::CmdPanright},
    {107, Str::CmdPanup},
    {108, Str::CmdPandown},
    {109, Str::Cmd3dtop},
    {110, Str::Cmd3dbott},
    {111, Str::Cmd3dleft},
    {112, Str::Cmd3dright},
    {113, Str::Cmd3dfront},
    {114, Str::Cmd3dback},
    {115, Str::Cmd3dswiso},
    {116, Str::Cmd3dseiso},
    {117, Str::Cmd3dneiso},
    {118, Str::Cmd3dnwiso},
    {119, Str::Cmd3dplancurucs},
    {120, Str::CmdShade2dwf},
    {121, Str::CmdShadeflat},
    {122, Str::CmdShadegourand},
    {130, Str::CmdOrthoucstop},
    {131, Str::CmdOrthoucsbot},
    {132, Str::CmdOrthoucsleft},
    {133, Str::CmdOrthoucsright},
    {134, Str::CmdOrthoucsfront},
    {135, Str::CmdOrthoucsback},
    {136, Str::CmdNewucsview},
    {137, Str::CmdElevazione},
    {137, Str::CmdElevation},
    {138, Str::CmdMatchprop},
    {138, Str::CmdCorrisprop},
    {139, Str::CmdRegen},
    {140, Str::CmdCycleOn},
    {141, Str::CmdCycleOff},
    {142, Str::CmdLaymcur},
    {143, Str::CmdLayiso},
    {144, Str::CmdLayuniso},
    {145, Str::CmdLayoff},
    {146, Str::CmdAllLayon},
    {147, Str::CmdLayfreeze},
    {148, Str::CmdAllLayThaw},
    {149, Str::CmdLaylock},
    {150, Str::CmdLayunlock},
    {151, Str::CmdImmCalCornice},
    {152, Str::CmdSpecchio},
    {152, Str::CmdMirror},
    {153, Str::CmdSpecchiatesti},
    {154, Str::CmdOptions},
    {155, Str::CmdStrati},
    {155, Str::CmdStrati},
    {156, Str::CmdIncolla},
    {156, Str::CmdPasteclip},
    {157, Str::CmdPntCldDelPnts},
    {158, Str::CmdDelTri},
};

constexpr std::size_t kRowCount = std::size(kCommandNames);
static_assert(kRowCount == 184);
static_assert(std::is_sorted(std::begin(kCommandNames), std::end(kCommandNames),
                             [](const CommandNameRow& a, const CommandNameRow& b) {
                                 return a.operationNumber < b.operationNumber;
                             }));

// The rows of one number, as indices into the table.
std::pair<std::size_t, std::size_t> RowsOf(std::uint32_t operationNumber)
{
    const auto first =
        std::lower_bound(std::begin(kCommandNames), std::end(kCommandNames), operationNumber,
                         [](const CommandNameRow& row, std::uint32_t n) { return row.operationNumber < n; });
    auto last = first;
    while (last != std::end(kCommandNames) && last->operationNumber == operationNumber)
        ++last;
    return {static_cast<std::size_t>(first - std::begin(kCommandNames)),
            static_cast<std::size_t>(last - std::begin(kCommandNames))};
}

} // namespace

void CQUORCommandTableGenerator::LoadNames()
{
    if (!m_names.empty())
        return;
    m_names.reserve(kRowCount);
    for (const CommandNameRow& row : kCommandNames)
        m_names.push_back(krt::CStringLoader::Library().LoadStr(static_cast<std::uint32_t>(row.name)));
}

void CQUORCommandTableGenerator::GenerateCommandTable(std::span<const TMenu2QUORCommand> pairs, const void* key)
{
    m_hasKey = key != nullptr;
    LoadNames();
    m_commands.clear();
    for (const TMenu2QUORCommand& pair : pairs) {
        const auto [first, last] = RowsOf(pair.operationNumber);
        for (std::size_t row = first; row < last; ++row)
            m_commands.push_back({m_names.size() == kRowCount ? m_names[row] : krt::String(), pair.commandId});
    }
    m_key = key ? key : static_cast<const void*>(pairs.data());
}

void CQUORCommandTableGenerator::AppendUserCommands(std::span<const TCommand> commands)
{
    m_commands.insert(m_commands.end(), commands.begin(), commands.end());
}

int CQUORCommandTableGenerator::FindId(std::string_view name) const
{
    const auto found = std::find_if(m_commands.begin(), m_commands.end(),
                                    [&](const TCommand& command) { return command.name.EqualsIgnoreCase(name); });
    return found == m_commands.end() ? -1 : static_cast<int>(found->commandId);
}

krt::String CQUORCommandTableGenerator::OperationName(int operationNumber) const
{
    if (operationNumber < 0 || m_names.size() != kRowCount)
        return {};
    const auto [first, last] = RowsOf(static_cast<std::uint32_t>(operationNumber));
    return first < last ? m_names[first] : krt::String();
}

void CQUORCommandTableGenerator::AddQUORCommands(std::uint32_t count, const TMenu2QUORCommand* pairs,
                                                 const std::uint32_t* key)
{
    GetInstance().GenerateCommandTable({pairs, pairs ? count : 0u}, key);
}

void CQUORCommandTableGenerator::AddQUORCommands(std::uint32_t count, const std::uint32_t* numbers)
{
    std::vector<TMenu2QUORCommand> pairs;
    if (numbers) {
        pairs.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            pairs.push_back({numbers[i], numbers[i]});
    }
    GetInstance().GenerateCommandTable(pairs, numbers ? static_cast<const void*>(numbers) : pairs.data());
}

void CQUORCommandTableGenerator::AddUserCommands(std::uint32_t count, const TCommand* commands)
{
    GetInstance().AppendUserCommands({commands, commands ? count : 0u});
}

bool CQUORCommandTableGenerator::IsCommandTablePresent(const void* key)
{
    return GetInstance().IsKeyRemembered(key);
}

int FindCommandId(std::string_view name)
{
    return CQUORCommandTableGenerator::GetInstance().FindId(name);
}

krt::String GetOperationCommandName(int operationNumber)
{
    return CQUORCommandTableGenerator::GetInstance().OperationName(operationNumber);
}
