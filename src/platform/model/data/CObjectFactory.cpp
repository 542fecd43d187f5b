/*
 * Turns an entity type code into a new entity by looking it up in a table of maker functions, then
 * has the handle gestor, if there is one, give it a handle. CreateEnt and the typed Create in the
 * header share this path, while Register alone serves entities made elsewhere.
 */
#include "platform/model/data/CObjectFactory.h"

#include "platform/model/core/CHandleGestorFoo.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"

namespace qor {

krt::Ref<CObjectFactory> CObjectFactory::Create(CHandleGestorFoo* handles)
{
    return krt::Ref<CObjectFactory>::Adopt(new CObjectFactory(handles));
}

CObjectFactory::CObjectFactory(CHandleGestorFoo* handles) : m_handles(handles) {}
CObjectFactory::~CObjectFactory() = default;

void CObjectFactory::SetHandleGestor(CHandleGestorFoo* handles)
{
    // Entities made earlier keep what they have; only later registrations use the new gestor, and
    // null switches them off.
    m_handles = krt::Ref<CHandleGestorFoo>(handles);
}

namespace {

using Maker = CEnt* (*)();

// Gives each kind a plain function of the same signature, so that its address fits a table row;
// the return converts the kind's pointer to CEnt.
template <class Kind>
CEnt* Make()
{
    return CObjectFactory::MakeEnt<Kind>();
}

// One row per kind the model builds, by type code. Kinds defined in other parts of the model (hatch,
// dimensions) add their row when they land.
struct KindRow
{
    EntType type;
    Maker make;
};

} // namespace

krt::Ref<CEnt> CObjectFactory::CreateEnt(EntType type)
{
    // Each row must pair a code with the class whose kType it is: the typed Create casts the
    // result to its class without checking it.
    static constexpr KindRow kKinds[] = {
        {EntType::Point, &Make<CEntPnt>},
        {EntType::Line, &Make<CEntLine>},
        {EntType::Circle, &Make<CEntCircle>},
        {EntType::Arc, &Make<CEntArc>},
        {EntType::Polyline3D, &Make<CEntPolyline3D>},
        {EntType::Text, &Make<CEntText>},
        {EntType::Attdef, &Make<CEntAttdef>},
        {EntType::Insert, &Make<CEntInsert>},
        {EntType::Attrib, &Make<CEntAttrib>},
        {EntType::Hatch, &Make<CEntHatch>},
        {EntType::Face3D, &Make<CEnt3DFace>},
        {EntType::Polyline2D, &Make<CEntPolyline2D>},
        {EntType::Ellipse, &Make<CEntEllipse>},
        {EntType::Solid, &Make<CEntSolid>},
        {EntType::DimLinear, &Make<CEntDimensionLinear>},
        {EntType::DimAligned, &Make<CEntDimensionAligned>},
        {EntType::DimAngular3Pt, &Make<CEntDimensionAngular3Pt>},
        {EntType::FixedInsert, &Make<CEntFixedInsert>},
        {EntType::Polygon, &Make<CEntPolygon>},
        {EntType::Image, &Make<CEntImage>},
        {EntType::PointCloud, &Make<CEntPntCld>},
        {EntType::Triangulation, &Make<CEntTris>},
    };
    for (const KindRow& row : kKinds)
        if (row.type == type) {
            // Adopt takes over the reference the new object starts with, so the caller ends up
            // with exactly one.
            krt::Ref<CEnt> ent = krt::Ref<CEnt>::Adopt(row.make());
            Register(*ent);
            return ent;
        }
    // A code without a row gives a null reference and uses up no handle; the typed Create passes
    // the null on.
    return {};
}

void CObjectFactory::Register(CEnt& ent)
{
    // Without a gestor the entity is left as it was made.
    if (m_handles)
        m_handles->Assign(ent);
}

} // namespace qor
