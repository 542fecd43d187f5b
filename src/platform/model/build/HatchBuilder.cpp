/*
 * Empties a block and fills it again from a hatch definition. The boundaries become an outline
 * relative to a base point, and against it either a solid fill or the pattern's line families are
 * generated. The generators hand their pieces to a sink, which adds the base point back, makes an
 * entity and puts it in the block. The sink also keeps the entity count and the refusal flag, so
 * the result can only be read from it once generation has ended.
 */
#include "platform/model/build/HatchBuilder.h"

#include "platform/model/build/hatch/HatchFill.h"
#include "platform/model/build/hatch/HatchPatternLines.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/tables/CBlock.h"

namespace qor {

namespace {

// Turns the generated pieces into entities of the block, back in the hatch's own system at its elevation,
// and refuses the piece after the entity limit. Pattern entities are drawn continuous on layer 0 with the
// colour and width of the hatch, since their dashes are already laid.
class CBlockSink final : public hatch::IHatchSink
{
public:
    CBlockSink(CBlock& block, CObjectFactory& factory, const krt::geom::PNT_2D& base, double elevation)
        : m_block(block), m_factory(factory), m_base(base), m_elevation(elevation)
    {
        // Without a document both pointers stay null, and Add then leaves the layer and linetype
        // as the factory made them.
        if (CData* data = block.GetEntTable().GetData()) {
            m_layer = data->GetLayer0();
            m_ltype = data->GetLtypeContinuous();
        }
    }

    bool Line(hatch::Vec a, hatch::Vec b) override
    {
        if (Full())
            return false;
        auto line = m_factory.Create<CEntLine>();
        line->SetLine(At(a), At(b));
        return Add(*line);
    }

    bool Dot(hatch::Vec p) override
    {
        if (Full())
            return false;
        auto pnt = m_factory.Create<CEntPnt>();
        pnt->SetPnt(At(p));
        return Add(*pnt);
    }

    bool Fill(const std::array<hatch::Vec, 4>& corners) override
    {
        if (Full())
            return false;
        auto solid = m_factory.Create<CEntSolid>();
        std::array<krt::geom::PNT_2D, 4> placed;
        for (std::size_t i = 0; i < corners.size(); ++i)
            placed[i] = {m_base.x + corners[i].x, m_base.y + corners[i].y};
        solid->SetSolid(placed, m_elevation);
        return Add(*solid);
    }

    std::uint32_t Count() const noexcept { return m_count; }
    bool WasRefused() const noexcept { return m_refused; }

private:
    // Refusal is set by the piece that finds the block full, not by the one that fills it: a hatch
    // of exactly 50000 entities is not reported as cut, the 50001st piece makes it so. Once set it
    // stays set.
    bool Full()
    {
        m_refused = m_refused || m_count >= kHatchEntityLimit;
        return m_refused;
    }

    krt::geom::PNT_3D At(hatch::Vec p) const { return {m_base.x + p.x, m_base.y + p.y, m_elevation}; }

    bool Add(CEnt& ent)
    {
        ent.SetColor(color::ByBlock);
        ent.SetLineWidth(lwByBlock);
        if (m_layer)
            ent.SetLayer(m_layer);
        if (m_ltype)
            ent.SetLtype(m_ltype);
        m_block.GetEntTable().Add(&ent, false);
        ++m_count;
        return true;
    }

    CBlock& m_block;
    CObjectFactory& m_factory;
    krt::geom::PNT_2D m_base;
    double m_elevation;
    CLayer* m_layer = nullptr;
    CLtype* m_ltype = nullptr;
    std::uint32_t m_count = 0;
    bool m_refused = false;
};

} // namespace

THatchBuildResult BuildHatchBlock(const THatchDef& def, CBlock& block, CObjectFactory* factory)
{
    block.GetEntTable().RemoveAll(false);
    krt::Ref<CObjectFactory> own;
    // The caller's factory comes first, then the document's; failing both, a private one is kept
    // alive by own until the function returns.
    if (!factory && block.GetEntTable().GetData())
        factory = block.GetEntTable().GetData()->GetObjectFactory();
    if (!factory) {
        own = CObjectFactory::Create();
        factory = own.get();
    }

    const hatch::Outline outline = hatch::MakeOutline(def.boundaries, def.islandStyle);
    CBlockSink sink(block, *factory, outline.base, def.elevation);
    bool overBudget = false;
    // A pattern without line families is filled solid as well.
    if (def.pattern.IsSolid() || def.pattern.GetLines().empty())
        hatch::FillOutline(outline, sink);
    else {
        // One counter serves the whole pattern, so it must not be reset between families.
        std::uint64_t work = 0;
        for (const THatchLine& family : def.pattern.GetLines()) {
            const auto result = hatch::LayFamily(outline, hatch::PlaceFamily(family, def.scale, def.angle), sink, work);
            if (result == hatch::LayResult::OverBudget)
                overBudget = true;
            // Stopping early keeps what is already laid; the remaining families are skipped.
            if (result != hatch::LayResult::Done)
                break;
        }
    }
    return {sink.WasRefused() || overBudget, sink.Count()};
}

} // namespace qor
