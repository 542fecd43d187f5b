#include "MonkeyChecks.h"

#include "platform/entityops/CPrimitiveEntDecomposerVisitor.h"
#include "platform/geometry/Line.h"
#include "platform/model/build/DimensionBuilder.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CBlock.h"

#include <cmath>
#include <map>
#include <utility>

namespace qor::monkey {

namespace {

bool Finite(const krt::geom::PNT_3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

class CFiniteSink final : public IPrimitiveSink
{
public:
    void AddPoint(const krt::geom::PNT_3D& point) override { finite = finite && Finite(point); }
    void AddLine(const krt::geom::LINE_3D& line) override { finite = finite && Finite(line.p1) && Finite(line.p2); }
    bool finite = true;
};

std::string Describe(const std::map<std::pair<std::uint32_t, std::string>, int>& kinds)
{
    std::string text;
    for (const auto& [kind, count] : kinds)
        text += " kind " + std::to_string(kind.first) + " in '" + kind.second + "' x" + std::to_string(count);
    return text;
}

// A predefined arrowhead's block is made by the drawing library when a dimension or a style first asks for it,
// outside any undo record, and stays: it is not part of the document an undo gives back.
bool IsArrowheadBlock(const CBlock& block)
{
    const IDimStyle::enumDimArrowType type = GetDimArrowBlockType(&block);
    return type != IDimStyle::arrowUserBlock && block.GetName().EqualsIgnoreCase(GetDimArrowBlockName(type));
}

void CopyTable(const CEntTable& table, const std::string& owner, TEntSnapshot& copies)
{
    CEntTable::Walk walk(table);
    while (const CEnt* ent = walk.GetNext())
        copies.push_back({ent->Clone(), owner});
}

} // namespace

TEntSnapshot TakeSnapshot(CData& data)
{
    TEntSnapshot copies;
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    for (const CEnt* ent : ents.Snapshot()) {
        const CDrawing* drawing = ent->GetEntTable() ? ent->GetEntTable()->GetDrawing() : nullptr;
        copies.push_back({ent->Clone(), "drawing " + (drawing ? drawing->GetName().str() : std::string())});
    }
    CBlockTable::CIterator blocks(data.GetDataTables().GetBlockTable());
    while (const CBlock* block = blocks.GetNext())
        if (!block->GetName().str().starts_with('*') && !IsArrowheadBlock(*block))
            CopyTable(block->GetEntTable(), "block " + block->GetName().str(), copies);
    return copies;
}

std::string SnapshotDifference(const TEntSnapshot& expected, const TEntSnapshot& actual)
{
    const auto same = [](const TEntCopy& a, const TEntCopy& b) {
        return a.owner == b.owner && a.copy->IsEqualTo(*b.copy);
    };
    // Mostly the order is kept: each entity is looked for first after the last one found, so that an entity
    // out of its place costs one search, not one for every entity after it.
    std::vector<bool> used(actual.size(), false);
    std::map<std::pair<std::uint32_t, std::string>, int> missing;
    std::size_t next = 0;
    for (const TEntCopy& want : expected) {
        std::size_t found = actual.size();
        if (next < actual.size() && !used[next] && same(want, actual[next]))
            found = next;
        for (std::size_t i = 0; i < actual.size() && found == actual.size(); ++i)
            if (!used[i] && same(want, actual[i]))
                found = i;
        if (found == actual.size()) {
            ++missing[{want.copy->GetTypeCode(), want.owner}];
            continue;
        }
        used[found] = true;
        next = found + 1;
    }
    std::map<std::pair<std::uint32_t, std::string>, int> extra;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (!used[i])
            ++extra[{actual[i].copy->GetTypeCode(), actual[i].owner}];
    if (missing.empty() && extra.empty())
        return {};
    return "missing:" + Describe(missing) + "; extra:" + Describe(extra);
}

std::string KindDifference(const TEntSnapshot& expected, const TEntSnapshot& actual)
{
    std::map<std::pair<std::uint32_t, std::string>, int> count;
    for (const TEntCopy& want : expected)
        ++count[{want.copy->GetTypeCode(), want.owner}];
    for (const TEntCopy& have : actual)
        --count[{have.copy->GetTypeCode(), have.owner}];
    std::map<std::pair<std::uint32_t, std::string>, int> missing, extra;
    for (const auto& [kind, n] : count)
        if (n > 0)
            missing[kind] = n;
        else if (n < 0)
            extra[kind] = -n;
    if (missing.empty() && extra.empty())
        return {};
    return "missing:" + Describe(missing) + "; extra:" + Describe(extra);
}

std::string FirstNonFinite(const CData& data)
{
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    CFiniteSink sink;
    CPrimitiveEntDecomposerVisitor decomposer(sink);
    for (const CEnt* ent : ents.Snapshot()) {
        decomposer.DoVisit(*ent);
        if (!sink.finite)
            return "entity of kind " + std::to_string(ent->GetTypeCode()) + " has a non-finite coordinate";
    }
    return {};
}

} // namespace qor::monkey
