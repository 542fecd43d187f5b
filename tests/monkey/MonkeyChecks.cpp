#include "MonkeyChecks.h"

#include "platform/entityops/CPrimitiveEntDecomposerVisitor.h"
#include "platform/geometry/Line.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntCollection.h"

#include <cmath>
#include <map>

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

std::string Describe(const std::map<std::uint32_t, int>& kinds)
{
    std::string text;
    for (const auto& [kind, count] : kinds)
        text += " kind " + std::to_string(kind) + " x" + std::to_string(count);
    return text;
}

} // namespace

TEntSnapshot TakeSnapshot(const CData& data)
{
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    TEntSnapshot copies;
    for (const CEnt* ent : ents.Snapshot())
        copies.push_back(ent->Clone());
    return copies;
}

std::string SnapshotDifference(const TEntSnapshot& expected, const TEntSnapshot& actual)
{
    std::vector<bool> used(actual.size(), false);
    std::map<std::uint32_t, int> missing;
    for (const krt::Ref<CEnt>& want : expected) {
        bool found = false;
        for (std::size_t i = 0; i < actual.size() && !found; ++i)
            if (!used[i] && actual[i]->IsEqualTo(*want))
                used[i] = found = true;
        if (!found)
            ++missing[want->GetTypeCode()];
    }
    std::map<std::uint32_t, int> extra;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (!used[i])
            ++extra[actual[i]->GetTypeCode()];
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
