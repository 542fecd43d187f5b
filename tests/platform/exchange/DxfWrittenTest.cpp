// Writes a drawing of every kind in each version, with the geometry another program must read back, for
// ezdxf to judge (ezdxf_judge.py). Skipped unless QOR_DXF_OUT names the folder to write to.
#include "DxfFixture.h"

#include "platform/kit/AtomicFile.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace qor::test {
namespace {

// Gives the shortest text that reads back as exactly the same double, with a decimal point in
// every locale. The longest such text has 24 characters, so the buffer can't overflow and the
// error code needs no check.
std::string Num(double v)
{
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    (void)ec;
    return std::string(buffer, end);
}

std::string Pnt(const krt::geom::PNT_3D& p)
{
    return Num(p.x) + " " + Num(p.y) + " " + Num(p.z);
}

// One line per entity that ezdxf must find: its DXF type and the values that type exposes there.
std::string Expectations(const CData& data, bool modern)
{
    // Entities follow the order of the collection, one line each, with the fields separated by
    // spaces. The casts below rely on GetType alone, so a case must name the class that belongs to
    // its type.
    std::string out;
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    CEntCollection::Walk walk(ents);
    while (const CEnt* e = walk.GetNext()) {
        switch (e->GetType()) {
        case EntType::Point:
            out += "POINT " + Pnt(static_cast<const CEntPnt*>(e)->GetPnt()) + "\n";
            break;
        case EntType::Line: {
            const auto* l = static_cast<const CEntLine*>(e);
            out += "LINE " + Pnt(l->GetStartPnt()) + " " + Pnt(l->GetEndPnt()) + "\n";
            break;
        }
        case EntType::Circle: {
            const auto* c = static_cast<const CEntCircle*>(e);
            out += "CIRCLE " + Pnt(c->GetCenter()) + " " + Num(c->GetRadius()) + "\n";
            break;
        }
        case EntType::Arc: {
            const auto* a = static_cast<const CEntArc*>(e);
            // The model keeps angles in radians and the file in degrees: a start angle of pi/2 is
            // expected as 90.
            out += "ARC " + Pnt(a->GetCenter()) + " " + Num(a->GetRadius()) + " " +
                   Num(a->GetStartAngle() * 180.0 / std::numbers::pi) + " " +
                   Num(a->GetEndAngle() * 180.0 / std::numbers::pi) + "\n";
            break;
        }
        case EntType::Text: {
            const auto* t = static_cast<const CEntText*>(e);
            out += "TEXT " + Pnt(t->GetText().GetBasePoint()) + " " + Num(t->GetText().Context().GetHeight()) + "\n";
            break;
        }
        case EntType::Insert: {
            const auto* i = static_cast<const CEntInsert*>(e);
            // The number of attributes closes the line, so an insert that loses one on the way is
            // noticed even when its place and block are right.
            out += "INSERT " + Pnt(i->GetInsertPnt()) + " " + i->GetBlock()->GetName().str() + " " +
                   std::to_string(i->GetNoAttribs()) + "\n";
            break;
        }
        case EntType::Face3D: {
            const auto* f = static_cast<const CEnt3DFace*>(e);
            // Two opposite corners are enough to catch a face whose vertices were moved or
            // reordered.
            out += "3DFACE " + Pnt(f->GetVertexPos(0)) + " " + Pnt(f->GetVertexPos(2)) + "\n";
            break;
        }
        case EntType::Solid: {
            const auto* f = static_cast<const CEntSolid*>(e);
            // The file's third corner is the model's fourth.
            out += "SOLID " + Pnt(krt::geom::PNT_3D(f->GetCorner(0), f->GetElevation())) + " " +
                   Pnt(krt::geom::PNT_3D(f->GetCorner(3), f->GetElevation())) + "\n";
            break;
        }
        case EntType::Ellipse: {
            // R12 has no ELLIPSE entity, so nothing is expected under that name when modern is
            // false. The same test guards the other kinds that came after R12.
            if (!modern)
                break;
            const CEntEllipse::Values& v = static_cast<const CEntEllipse*>(e)->GetEllipse();
            // The file gives an ellipse by its major axis and a ratio of at most 1, while the
            // model allows either radius to be the larger. With radii 2 and 4 and no rotation, the
            // axes are swapped: the major length is 4, the rotation becomes 90 degrees, the axis
            // vector is about (0,4) and the ratio 0.5.
            const bool swap = v.radius2 > v.radius1;
            const double major = swap ? v.radius2 : v.radius1,
                         rotation = v.rotation + (swap ? std::numbers::pi / 2 : 0.0);
            out += "ELLIPSE " + Pnt(v.center) + " " + Num(major * std::cos(rotation)) + " " +
                   Num(major * std::sin(rotation)) + " " + Num(swap ? v.radius1 / v.radius2 : v.radius2 / v.radius1) +
                   "\n";
            break;
        }
        case EntType::Polyline2D: {
            // A polyline with a fitted curve is left out, because LWPOLYLINE can't hold curve
            // fitting.
            if (!modern || static_cast<const CEntPolyline2D*>(e)->GetCurve() != PolyCurve::None)
                break;
            const auto* p = static_cast<const CEntPolyline2D*>(e);
            out += "LWPOLYLINE";
            // Three numbers for each vertex: x, y and the bulge of the segment that starts there.
            // The count of vertices follows from the length of the line.
            for (const CVertex2D& v : p->GetCtrlPnts())
                out += " " + Num(v.pos.x) + " " + Num(v.pos.y) + " " + Num(v.bulge);
            out += "\n";
            break;
        }
        case EntType::Image: {
            if (!modern)
                break;
            const auto* i = static_cast<const CEntImage*>(e);
            out += "IMAGE " + Pnt(i->GetInsertPnt()) + " " + std::to_string(i->GetImage()->GetWidth()) + "\n";
            break;
        }
        case EntType::Hatch: {
            if (!modern)
                break;
            const THatchDef& d = static_cast<const CEntHatch*>(e)->GetDef();
            out += "HATCH " + std::to_string(d.boundaries.GetNoBdrys()) + " " +
                   (d.pattern.IsSolid() ? std::string("SOLID") : d.pattern.GetName().str());
            // Each family's offset from line to line, along and across its lines, in drawing units.
            for (const THatchLine& line : d.pattern.GetLines())
                out += " " + Num(line.offset.x * d.scale) + " " + Num(std::abs(line.offset.y * d.scale));
            out += "\n";
            break;
        }
        case EntType::DimLinear:
            // The closing number is the dimension type as DXF counts it: 0 linear, 1 aligned, 5
            // angular by three points. It tells apart dimensions that share one entity name.
            out += "DIMENSION " + Pnt(static_cast<const CEntDimensionLinear*>(e)->GetDimLinePnt()) + " 0\n";
            break;
        case EntType::DimAligned:
            out += "DIMENSION " + Pnt(static_cast<const CEntDimensionAligned*>(e)->GetDimLinePnt()) + " 1\n";
            break;
        case EntType::DimAngular3Pt:
            out += "DIMENSION " + Pnt(static_cast<const CEntDimensionAngular3Pt*>(e)->GetArcPnt()) + " 5\n";
            break;
        // Other kinds add no line, so a new entity type goes unjudged until it gets a case here.
        default:
            break;
        }
    }
    return out;
}

TEST(DxfWritten, EveryKindInEachVersion)
{
    const char* folder = std::getenv("QOR_DXF_OUT");
    if (!folder)
        GTEST_SKIP() << "QOR_DXF_OUT not set";
    // Reached only when the variable is set, so a skipped run leaves nothing on disk. A folder
    // that already exists is no error, and files of the same name are replaced.
    std::filesystem::create_directories(folder);
    krt::Ref<CData> data = DocumentWithEveryKind();
    CACADSystemVars vars;
    vars.limits = CACADSystemVars::Limits{{0, 0}, {420, 297}};
    vars.ltypeScale = 1.0;
    // One document serves all three versions, so differences between the files come from the
    // version alone.
    for (enumDxfVersion version : {enumDxfVersion::dxfR12, enumDxfVersion::dxf2000, enumDxfVersion::dxf2018}) {
        const std::string text = SaveText(*data, version, vars);
        ASSERT_FALSE(text.empty());
        // The name holds the numeric value of the enumerator. The drawing and its expectations
        // share this stem and differ only in the extension, which is how the two are matched.
        const std::string name = "every_kind_" + std::to_string(static_cast<int>(version));
        ASSERT_TRUE(krt::WriteFileAtomically(std::filesystem::path(folder) / (name + ".dxf"), text).IsOk());
        ASSERT_TRUE(krt::WriteFileAtomically(std::filesystem::path(folder) / (name + ".txt"),
                                             Expectations(*data, version != enumDxfVersion::dxfR12))
                        .IsOk());
    }
}

} // namespace
} // namespace qor::test
