#include "platform/model/entities/CEntHatch.h"

#include "platform/model/build/HatchBuilder.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/CBlock.h"

namespace qor {

namespace {

// Generated hatch blocks are anonymous and private to their hatch.
krt::Ref<CBlock> MakeHatchBlock(CData* data)
{
    constexpr std::uint32_t kAnonymousBlock = 1;
    return CBlock::Create("*H", {}, kAnonymousBlock, data, true);
}

} // namespace

CEntHatch::CEntHatch() : m_block(MakeHatchBlock(nullptr)) {}

// A copy regenerates its own block, so that changing one hatch's pattern entities never touches the other's.
CEntHatch::CEntHatch(const CEntHatch& other)
    : TEntKind(other), m_def(other.m_def), m_block(MakeHatchBlock(other.m_block->GetEntTable().GetData()))
{
    m_cut = BuildHatchBlock(m_def, *m_block, nullptr).cut;
}

CEntHatch::~CEntHatch() = default;

void CEntHatch::AssignValues(const CEntHatch& other)
{
    m_def = other.m_def;
    m_cut = BuildHatchBlock(m_def, *m_block, nullptr).cut;
}

void CEntHatch::UseData(CData* data)
{
    if (!data)
        data = GetData();
    if (data && m_block->GetEntTable().GetData() != data)
        m_block = MakeHatchBlock(data);
}

void CEntHatch::SetDef(const THatchDef& def, CObjectFactory* factory)
{
    CModifyingEnt change(*this);
    m_def = def;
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
    m_cut = BuildHatchBlock(m_def, *m_block, factory).cut;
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
    if (pattern)
        m_def.pattern = *pattern;
    Redefine(data, cut);
}

void CEntHatch::Redefine(CData* data, bool& cut)
{
    CModifyingEnt change(*this);
    UseData(data);
    cut = !Redefine(data ? data->GetObjectFactory() : nullptr);
}

krt::geom::Matrix44 CEntHatch::GetPlacement(double) const
{
    return GetEcs().GetToWorldMatrix();
}

krt::geom::Matrix44 CEntHatch::GetCellMatrix(std::uint32_t, double pixelSize) const
{
    return GetPlacement(pixelSize);
}

krt::Ref<CEntHatch> CreateEntHatch(CData* data, const CHatchType& pattern, double scale, double angle, double elevation,
                                   const CHatchBdryCollection& boundaries, bool& cut)
{
    krt::Ref<CObjectFactory> own;
    CObjectFactory* factory = data ? data->GetObjectFactory() : nullptr;
    if (!factory) {
        own = CObjectFactory::Create();
        factory = own.get();
    }
    krt::Ref<CEntHatch> hatch = factory->Create<CEntHatch>();
    if (!hatch)
        return hatch;
    hatch->m_def.boundaries = boundaries;
    hatch->m_def.pattern = pattern;
    hatch->m_def.scale = scale;
    hatch->m_def.angle = angle;
    hatch->m_def.elevation = elevation;
    hatch->UseData(data);
    hatch->m_cut = BuildHatchBlock(hatch->m_def, *hatch->m_block, factory).cut;
    cut = hatch->m_cut;
    return hatch;
}

} // namespace qor
