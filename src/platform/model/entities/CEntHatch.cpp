/*
 * Generates a hatch's private block from its definition and decides when that has to happen. The
 * setters of single values only store, while SetDef and the Redefine overloads end in Rebuild,
 * which fills the block through BuildHatchBlock when there are boundaries. A copied hatch
 * postpones this until GetBlock is first called. The free functions create hatches, or a hatch
 * block alone, from the parts of a definition.
 */
#include "platform/model/entities/CEntHatch.h"

#include "platform/model/build/HatchBuilder.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/CBlock.h"

namespace qor {

namespace {

// Generated hatch blocks are anonymous and private to their hatch.
krt::Ref<CBlock> MakeHatchBlock(CData* data, const krt::String& name = "*H")
{
    constexpr std::uint32_t kAnonymousBlock = 1;
    return CBlock::Create(name, {}, kAnonymousBlock, data, true);
}

} // namespace

CEntHatch::CEntHatch() : m_block(MakeHatchBlock(nullptr)) {}

// A copy has a block of its own, so that changing one hatch's pattern entities never touches the other's.
CEntHatch::CEntHatch(const CEntHatch& other)
    : TEntKind(other), m_def(other.m_def), m_block(MakeHatchBlock(other.m_block->GetEntTable().GetData())),
      m_cut(other.m_cut)
{
    // With boundaries the block can be generated later from the copied definition. Without them
    // the entities are all there is, so they are cloned now, while the source is at hand.
    if (m_def.boundaries.GetNoBdrys() > 0)
        m_pending = true;
    else
        Rebuild(nullptr, &other);
}

CBlock* CEntHatch::GetBlock() const
{
    // The deferred build reads the definition as it stands at this moment, so setters called on a
    // copy before its first GetBlock affect the result. The flag is cleared first, so a nested
    // call returns the block instead of starting a second build. m_cut keeps the value copied from
    // the source.
    if (m_pending) {
        m_pending = false;
        BuildHatchBlock(m_def, *m_block, nullptr);
    }
    return m_block.get();
}

CEntHatch::~CEntHatch() = default;

void CEntHatch::AssignValues(const CEntHatch& other)
{
    m_def = other.m_def;
    Rebuild(nullptr, &other);
}

void CEntHatch::Rebuild(CObjectFactory* factory, const CEntHatch* source)
{
    // Whatever happens below settles the block's content, so a deferred build must not run over it
    // afterwards.
    m_pending = false;
    if (m_def.boundaries.GetNoBdrys() > 0) {
        m_cut = BuildHatchBlock(m_def, *m_block, factory).cut;
        return;
    }
    m_cut = false;
    // Without a source the present entities stay. A source sharing this very block must be left
    // alone too, since emptying the table would lose the entities to be copied.
    if (!source || source->m_block == m_block)
        return;
    CEntTable& table = m_block->GetEntTable();
    table.RemoveAll(false);
    CEntTable::Walk walk(source->GetBlock()->GetEntTable());
    while (const CEnt* ent = walk.GetNext())
        table.Add(ent->Clone(factory).get(), false);
}

void CEntHatch::UseData(CData* data)
{
    // Null stands for the data the entity already belongs to.
    if (!data)
        data = GetData();
    // The new block is empty until the next Rebuild, so callers run this before it. A hatch
    // without boundaries keeps its block, because its entities could not be generated again.
    if (data && m_block->GetEntTable().GetData() != data && m_def.boundaries.GetNoBdrys() > 0)
        m_block = MakeHatchBlock(data);
}

void CEntHatch::SetDef(const THatchDef& def, CObjectFactory* factory)
{
    CModifyingEnt change(*this);
    m_def = def;
    // The result is dropped here; WasCut still tells whether the pattern was cut.
    Redefine(factory);
}

void CEntHatch::SetPnt(const krt::geom::PNT_2D& seed)
{
    CModifyingEnt change(*this);
    m_def.seedPnt = seed;
}

bool CEntHatch::Redefine(CObjectFactory* factory)
{
    CModifyingEnt change(*this);
    UseData(nullptr);
    Rebuild(factory, nullptr);
    return !m_cut;
}

void CEntHatch::SetScale(double scale)
{
    CModifyingEnt change(*this);
    m_def.scale = scale;
}

void CEntHatch::SetAngle(double angle)
{
    CModifyingEnt change(*this);
    m_def.angle = angle;
}

void CEntHatch::SetElevation(double elevation)
{
    CModifyingEnt change(*this);
    m_def.elevation = elevation;
}

void CEntHatch::SetPnt(std::uint32_t bdry, std::uint32_t index, const krt::geom::PNT_2D& pnt)
{
    CModifyingEnt change(*this);
    m_def.boundaries.SetPnt(bdry, index, pnt);
}

void CEntHatch::Redefine(CData* data, double scale, double angle, const CHatchType* pattern, bool& cut)
{
    CModifyingEnt change(*this);
    m_def.scale = scale;
    m_def.angle = angle;
    // A null pattern keeps the current one.
    if (pattern)
        m_def.pattern = *pattern;
    Redefine(data, cut);
}

void CEntHatch::Redefine(CData* data, bool& cut)
{
    CModifyingEnt change(*this);
    UseData(data);
    // The inner Redefine returns true for a complete pattern, hence the negation.
    cut = !Redefine(data ? data->GetObjectFactory() : nullptr);
}

krt::geom::Matrix44 CEntHatch::GetPlacement(double) const
{
    return GetEcs().GetToWorldMatrix();
}

krt::geom::Matrix44 CEntHatch::GetCellMatrix(std::uint32_t, double pixelSize) const
{
    // The pattern is not repeated in cells, so the index is ignored and the placement is the same
    // for each.
    return GetPlacement(pixelSize);
}

krt::Ref<CEntHatch> CreateEntHatch(CData* data, const CHatchType& pattern, double scale, double angle, double elevation,
                                   const CHatchBdryCollection& boundaries, bool& cut)
{
    // Holds the temporary factory until the function returns, for when the data is null or has no
    // factory.
    krt::Ref<CObjectFactory> own;
    CObjectFactory* factory = data ? data->GetObjectFactory() : nullptr;
    if (!factory) {
        own = CObjectFactory::Create();
        factory = own.get();
    }
    krt::Ref<CEntHatch> hatch = factory->Create<CEntHatch>();
    if (!hatch)
        return hatch;
    // The values go straight into the fields, without the setters' CModifyingEnt scopes, and a
    // single Rebuild follows for all of them.
    hatch->m_def.boundaries = boundaries;
    hatch->m_def.pattern = pattern;
    hatch->m_def.scale = scale;
    hatch->m_def.angle = angle;
    hatch->m_def.elevation = elevation;
    // Has to come after the boundaries are set: UseData leaves a hatch without boundaries on its
    // old block.
    hatch->UseData(data);
    hatch->Rebuild(factory, nullptr);
    cut = hatch->m_cut;
    return hatch;
}

krt::Ref<CEntHatch> CreateEntHatch(CData* data, CBlock* block, const CHatchType& pattern, double scale, double angle,
                                   double elevation, const CHatchBdryCollection& boundaries)
{
    bool cut = false;
    if (!block)
        return CreateEntHatch(data, pattern, scale, angle, elevation, boundaries, cut);
    // Empty boundaries keep this call from generating a pattern that the given block would replace
    // at once. The real ones are stored afterwards, and as no build is pending, GetBlock returns
    // the given block as it is.
    krt::Ref<CEntHatch> hatch = CreateEntHatch(data, pattern, scale, angle, elevation, {}, cut);
    if (hatch) {
        hatch->m_def.boundaries = boundaries;
        hatch->m_block = krt::Ref<CBlock>(block);
    }
    return hatch;
}

krt::Ref<CBlock> CreateHatch(const krt::String& name, const CHatchType& pattern, double scale, double angle,
                             double elevation, const CHatchBdryCollection& boundaries, CData* data, bool& cut)
{
    cut = false;
    if (boundaries.GetNoBdrys() == 0)
        return nullptr;
    THatchDef def;
    def.boundaries = boundaries;
    def.pattern = pattern;
    def.scale = scale;
    def.angle = angle;
    def.elevation = elevation;
    krt::Ref<CBlock> block = MakeHatchBlock(data, name);
    cut = BuildHatchBlock(def, *block, data ? data->GetObjectFactory() : nullptr).cut;
    return block;
}

} // namespace qor
