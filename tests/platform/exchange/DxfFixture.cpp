/*
 * Builds the documents the DXF exchange tests work on and carries DXF text between memory and
 * disk. NewDocument makes a bare document with its drawing types; DocumentWithEveryKind fills one
 * with table records first, then blocks, then entities, because the later objects take pointers to
 * the earlier ones. SaveText and LoadText both go through WriteTemp, since the writer and the
 * reader work on a file object opened from a path. Their static counters number the file names, so
 * calls within one process do not share a file.
 */
#include "DxfFixture.h"

#include "platform/geometry/PntCld.h"
#include "platform/kit/AtomicFile.h"
#include "platform/model/core/CoreLife.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/data/CObjectFactory.h"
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
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TableFunctions.h"

#include <atomic>
#include <numbers>

namespace qor::test {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

krt::Ref<CData> NewDocument()
{
    // A function-local static is initialised once, even with several threads, so initCore runs on
    // the first call only and before any CData exists.
    static const bool started = (initCore(), true);
    (void)started;
    krt::Ref<CData> data = CData::Create("doc", nullptr, nullptr, nullptr);
    // The host's drawing types: graphic (0) and survey (3).
    for (std::uint32_t id : {0u, 3u}) {
        krt::Ref<CDrawingType> type = krt::Ref<CDrawingType>::Adopt(new CDrawingType(id, id ? "Rilievo" : "Grafico"));
        data->GetDrawingManager().AddDrawingType(type.get());
    }
    // Names drawing type 0, which the loop above has just registered.
    data->GetDrawingManager().AddDrawing(0, "Grafico", true, false, true, false);
    return data;
}

namespace {

// Creates an entity on layer 0 with the by-layer linetype and puts it in a drawing's table before
// it has any geometry; the caller sets that through the returned reference. With no drawing given
// it goes to the active drawing 0, so the document must already have one, as NewDocument arranges.
template <class T>
krt::Ref<T> Add(CData& data, CDrawing* drawing = nullptr)
{
    krt::Ref<T> ent = data.GetObjectFactory()->Create<T>();
    ent->SetLayer(data.GetLayer0());
    ent->SetLtype(data.GetLtypeByLayer());
    CDrawing* target = drawing ? drawing : data.GetDrawingManager().GetActiveDrawing(0);
    target->GetEntTable().Add(ent.get());
    return ent;
}

} // namespace

krt::Ref<CData> DocumentWithEveryKind()
{
    krt::Ref<CData> doc = NewDocument();
    CData& data = *doc;
    // Map coordinates, as surveyors draw.
    const double E = 1520345.125, N = 5034567.875;

    CLtype* dashed = AddNewLtype(data, "TRATTEGGIO");
    CLtypeComplexDashSeq seq;
    // Positive lengths draw, negative ones are gaps and zero is a dot. One period here is 5 drawn,
    // 2.5 gap, 3 for the text and a dot, 10.5 in all.
    seq.AddDashDouble(5.0);
    seq.AddDashDouble(-2.5);
    seq.AddDashText(TEXT_3D(CTextContext("GAS", 1.5, 0.0, 1.0, 0.0), data.GetDataTables().GetStyleStandard(),
                            PNT_3D(-1.0, -0.75, 0.0)),
                    -3.0);
    seq.AddDashDouble(0.0);
    dashed->SetDashSeq(seq);
    dashed->SetLtype("TRATTEGGIO", 0, "Tratteggio con testo __ GAS __");

    CLayer* walls = AddNewLayer(data, "Muri è città");
    // The accented letters and spaces in the name make the layer table depend on text encoding.
    // The linetype must exist by now, as its pointer is passed here.
    walls->SetLayer("Muri è città", layerflag::Locked, 3, dashed, lw035);
    CLayer* hidden = AddNewLayer(data, "Spento");
    hidden->SetOff(true);
    hidden->SetPlottable(false);
    CStyle* style = AddNewStyle(data, "Romano", "romans.shx");
    // 15 degrees in radians, about 0.2618.
    style->SetStyle("romans.shx", 0.0, 0.8, 15.0 * std::numbers::pi / 180.0, 0);
    TDimStyle dims;
    dims.arrowSize = 1.75;
    dims.prefix = "L=";
    dims.suffix = " m";
    dims.linearZeros = 3;
    dims.textStyle = style;
    AddNewDimStyle(data, "Catasto", dims, 0);
    // The axes are unit vectors at right angles: 0.36 + 0.64 = 1 for each, and their product is
    // -0.48 + 0.48 = 0. Changing one means changing the other.
    krt::Ref<CUcs> ucs =
        CUcs::Create("Rilievo", krt::geom::CRightRefSys(PNT_3D(E, N, 10.0), {0.6, 0.8, 0.0}, {-0.8, 0.6, 0.0}));
    GetMainUcsTable(data)->Add(ucs.get());

    // Type 3 is the second type NewDocument registers. Of the entities below, only the arc goes
    // into this drawing.
    CDrawing* second = data.GetDrawingManager().AddDrawing(3, "Rilievo 2024", true, true, false, false);
    second->SetUseColor(true);
    second->SetColor(5);

    // A block with an attribute definition and a nested line.
    CBlock* block = AddNewBlock(data, "PICCHETTO");
    // A base point away from the origin shows whether an insert subtracts it. The circle is
    // centred on it, so the circle's centre should land exactly on the insertion point.
    block->SetBasePoint(PNT_3D(1.0, 2.0, 0.0));
    {
        // Made through the factory and not through Add, which would put the circle in a drawing
        // instead of the block.
        krt::Ref<CEntCircle> c = data.GetObjectFactory()->Create<CEntCircle>();
        c->SetLayer(data.GetLayer0());
        // By-block linetype and colour are taken from the insert that shows the block, unlike the
        // by-layer attribute definition next to it.
        c->SetLtype(data.GetLtypeByBlock());
        c->SetColor(color::ByBlock);
        c->SetCircle(PNT_3D(1.0, 2.0, 0.0), 0.5);
        block->AddEnt(c.get());
        krt::Ref<CEntAttdef> a = data.GetObjectFactory()->Create<CEntAttdef>();
        a->SetLayer(data.GetLayer0());
        a->SetLtype(data.GetLtypeByLayer());
        a->SetText(TEXT_3D(CTextContext("0", 0.5), style, PNT_3D(1.5, 2.5, 0.0), TextJust::MiddleLeft));
        a->SetAttdef("NUMERO", "Numero del punto", attflag::Preset);
        block->AddEnt(a.get());
    }
    CBlock* symbol = AddNewBlock(data, "SIMBOLO");
    {
        krt::Ref<CEntLine> l = data.GetObjectFactory()->Create<CEntLine>();
        l->SetLayer(data.GetLayer0());
        l->SetLtype(data.GetLtypeByLayer());
        l->SetLine(PNT_3D(-5, 0, 0), PNT_3D(5, 0, 0));
        symbol->AddEnt(l.get());
    }

    auto point = Add<CEntPnt>(data);
    point->SetPnt(PNT_3D(E, N, 123.456));
    auto line = Add<CEntLine>(data);
    // A third of 100 and the tenths have no exact double, so the line depends on how many digits
    // the text keeps. The end's x is about 1520378.458333.
    line->SetLine(PNT_3D(E, N, 0.1), PNT_3D(E + 100.0 / 3.0, N + 0.1, 0.2));
    line->SetLayer(walls);
    line->SetColor(1);
    line->SetLineWidth(lw050);
    line->SetLtScale(2.5);
    line->SetThickness(1.5);
    auto circle = Add<CEntCircle>(data);
    circle->SetCircle(PNT_3D(E + 5, N + 5, 0.0), 2.25);
    // A unit vector (0.36 + 0.64 = 1) leaning away from Z, so the circle's plane is not parallel
    // to XY.
    circle->SetExtrusion(krt::geom::VECTOR_3D(0.0, 0.6, 0.8));
    auto arc = Add<CEntArc>(data, second);
    // Angles are in radians; the sweep of 3.75 is about 215 degrees, more than half a turn.
    arc->SetArc(PNT_3D(E, N, 0), 10.0, 0.25, 4.0);
    auto ellipse = Add<CEntEllipse>(data);
    // The first radius is shorter than the second, while a DXF ELLIPSE stores the major axis and a
    // ratio of at most 1. Here that ratio is 3 / 5 = 0.6, measured from the second axis.
    ellipse->SetEllipse({PNT_3D(E + 20, N, 0), 3.0, 5.0, 0.3, 0.5, 2.5});
    auto whole = Add<CEntEllipse>(data);
    whole->SetEllipse({PNT_3D(E + 30, N, 0), 6.0, 2.0, -0.4, 0.0, 0.0});
    auto solid = Add<CEntSolid>(data);
    // Corners go round the perimeter. DXF stores the last two of a SOLID the other way round, so a
    // missing swap would give a bow tie.
    solid->SetSolid({PNT_2D(E, N), PNT_2D(E + 4, N), PNT_2D(E + 4, N + 3), PNT_2D(E, N + 3)}, 2.0);
    auto face = Add<CEnt3DFace>(data);
    // The four heights differ, so corners in the wrong order are noticed. 0x5 sets bits 0 and 2
    // and leaves 1 and 3 clear.
    face->Set3DFace({PNT_3D(E, N, 1), PNT_3D(E + 1, N, 2), PNT_3D(E + 1, N + 1, 3), PNT_3D(E, N + 1, 4)}, 0x5);
    auto tri = Add<CEnt3DFace>(data);
    // A triangle still fills four corners: the third is repeated as the fourth, and the flag marks
    // it.
    tri->Set3DFace({PNT_3D(E, N, 1), PNT_3D(E + 1, N, 2), PNT_3D(E + 1, N + 1, 3), PNT_3D(E + 1, N + 1, 3)},
                   CEnt3DFace::flagTriangle);
    auto text = Add<CEntText>(data);
    // The diameter sign has no code in Windows-1252, while the dash, plus-minus and degree signs
    // do, so one string covers both cases.
    text->SetText(TEXT_3D(CTextContext("Quota 123,45 m — ±0,5° ⌀", 2.5, 0.1, 0.9, 0.7), style, PNT_3D(E, N + 10, 0),
                          TextJust::BottomRight, textflag::Backward));
    auto left = Add<CEntText>(data);
    left->SetText(TEXT_3D(CTextContext("Punto", 1.0), data.GetDataTables().GetStyleStandard(), PNT_3D(E, N + 12, 0)));
    auto poly = Add<CEntPolyline2D>(data);
    // The second vertex has bulge 0.5, the tangent of a quarter of the arc's angle: 4 * atan(0.5)
    // is about 106 degrees. Over the chord of 10 the arc rises 0.5 * 10 / 2 = 2.5.
    poly->SetCtrlPnts({CVertex2D::Create(PNT_2D(E, N), 0.0, 0.5, 1.0), CVertex2D::Create(PNT_2D(E + 10, N), 0.5),
                       CVertex2D::Create(PNT_2D(E + 10, N + 10))});
    poly->SetElevation(3.0);
    poly->Close(true);
    poly->SetLtGen(true);
    auto wide = Add<CEntPolyline2D>(data);
    wide->SetCtrlPnts({CVertex2D::Create(PNT_2D(E, N)), CVertex2D::Create(PNT_2D(E + 10, N + 1))});
    wide->SetConstantWidth(0.75);
    auto spline2d = Add<CEntPolyline2D>(data);
    // Four control points are the fewest that define a cubic B-spline segment.
    spline2d->SetCtrlPnts({CVertex2D::Create(PNT_2D(E, N)), CVertex2D::Create(PNT_2D(E + 5, N + 5)),
                           CVertex2D::Create(PNT_2D(E + 10, N)), CVertex2D::Create(PNT_2D(E + 15, N + 5))});
    spline2d->SetCurve(PolyCurve::CubicSpline);
    auto poly3 = Add<CEntPolyline3D>(data);
    poly3->SetCtrlPnts({{PNT_3D(E, N, 1)}, {PNT_3D(E + 1, N + 2, 3)}, {PNT_3D(E + 4, N + 5, 6)}});
    poly3->DoSetWidth(0.2);
    auto polygon = Add<CEntPolygon>(data);
    // Three points share a plane whatever their heights, so the filled polygon stays flat.
    polygon->SetCtrlPnts({PNT_3D(E, N, 0), PNT_3D(E + 3, N, 1), PNT_3D(E + 3, N + 3, 2)});
    polygon->SetFilled(true);
    auto insert = Add<CEntInsert>(data);
    TInsertPlacement placement;
    placement.insertPnt = PNT_3D(E + 50, N + 50, 0);
    placement.scaleX = 2.0;
    placement.scaleY = 2.0;
    placement.rotation = std::numbers::pi / 6.0;
    insert->SetInsert(block, placement);
    {
        krt::Ref<CEntAttrib> att = data.GetObjectFactory()->Create<CEntAttrib>();
        att->SetLayer(data.GetLayer0());
        att->SetLtype(data.GetLtypeByLayer());
        // The position is in the block's coordinates, equal to the definition's, and not where the
        // attribute appears on the map. The tag set below must match the definition's.
        att->SetText(TEXT_3D(CTextContext("101", 0.5), style, PNT_3D(1.5, 2.5, 0.0), TextJust::MiddleLeft));
        att->SetTag("NUMERO");
        insert->AddAttrib(att.get());
    }
    auto grid = Add<CEntInsert>(data);
    TInsertPlacement array;
    array.insertPnt = PNT_3D(E, N - 50, 0);
    // Three columns by two rows give six copies, with origins at E, E + 10, E + 20 and N - 50, N -
    // 45. The symbol's line is 10 long, so copies in a row meet end to end.
    array.columns = 3;
    array.rows = 2;
    array.columnSpacing = 10;
    array.rowSpacing = 5;
    grid->SetInsert(symbol, array);
    auto fixedInsert = Add<CEntFixedInsert>(data);
    TInsertPlacement fixedAt;
    fixedAt.insertPnt = PNT_3D(E + 7, N + 7, 0);
    fixedInsert->SetInsert(symbol, fixedAt);
    fixedInsert->SetSize(16, 12);
    auto image = Add<CEntImage>(data);
    TImagePlacement ip;
    ip.insertPnt = PNT_3D(E - 100, N - 100, 0);
    ip.scaleX = 0.25;
    ip.scaleY = 0.25;
    ip.rotation = 0.1;
    krt::Ref<CRasterImage> raster = CRasterImage::Create("ortofoto/foglio 12.tif", 4000, 3000);
    image->SetImageInfo(raster.get(), ip);
    image->SetVisible(false); // hidden and clipped, so that both are seen to come back
    // The first point is repeated to close the boundary, so a triangle takes four entries.
    image->SetClipBoundary({{10.5, 20.5}, {3000.5, 20.5}, {1500.5, 2000.5}, {10.5, 20.5}});
    data.AddImage(*data.GetDrawingManager().GetActiveDrawing(0), raster.get());
    auto tris = Add<CEntTris>(data);
    CTris t;
    t.AddVertex(PNT_3D(E, N, 100));
    t.AddVertex(PNT_3D(E + 10, N, 101));
    t.AddVertex(PNT_3D(E + 10, N + 10, 102));
    t.AddVertex(PNT_3D(E, N + 10, 103));
    // Indices count from 0 in the order the vertices were added. Both triangles share the diagonal
    // 0-2 and run counter-clockwise in plan.
    t.AddTriangle(0, 1, 2);
    t.AddTriangle(0, 2, 3);
    tris->SetTris(t);
    // Hatches: a pattern over a polyline loop with an island of edges, and a solid fill.
    {
        THatchDef def;
        // AddNewBdry opens a boundary and the calls after it add to that one, so their order
        // decides which loop a piece belongs to.
        def.boundaries.AddNewBdry(1);
        def.boundaries.AddPolylinePntToCurBdry(PNT_2D(E, N), 0.0);
        // Bulge 0.25 on a 20 long side pushes it out by 0.25 * 20 / 2 = 2.5, to E + 22.5.
        def.boundaries.AddPolylinePntToCurBdry(PNT_2D(E + 20, N), 0.25);
        def.boundaries.AddPolylinePntToCurBdry(PNT_2D(E + 20, N + 20), 0.0);
        def.boundaries.AddPolylinePntToCurBdry(PNT_2D(E, N + 20), 0.0);
        def.boundaries.AddNewBdry(0);
        def.boundaries.AddLineToCurBdry(PNT_2D(E + 5, N + 5), PNT_2D(E + 10, N + 5));
        // Runs from (E + 10, N + 5) through (E + 12.5, N + 7.5) to (E + 10, N + 10), joining the
        // two lines.
        def.boundaries.AddArcToCurBdry(PNT_2D(E + 10, N + 7.5), 2.5, -std::numbers::pi / 2, std::numbers::pi / 2, true);
        def.boundaries.AddLineToCurBdry(PNT_2D(E + 10, N + 10), PNT_2D(E + 5, N + 10));
        // The major half-axis points up and the ratio 0.5 makes the other 1.25, so half a turn
        // goes from (E + 5, N + 10) through (E + 3.75, N + 7.5) down to (E + 5, N + 5), where the
        // first line began. Moving one edge opens the loop.
        def.boundaries.AddEllipseArcToCurBdry(PNT_2D(E + 5, N + 7.5), krt::geom::VECTOR_2D(PNT_2D(0, 2.5)), 0.5, 0.0,
                                              std::numbers::pi, true);
        THatchLine a;
        a.angle = std::numbers::pi / 4;
        a.offset = krt::geom::VECTOR_2D(PNT_2D(0.0, 1.5));
        THatchLine b;
        b.angle = 0.0;
        b.origin = PNT_2D(0.5, 0.25);
        // Offsets are along and across the lines: each next line is shifted by 0.5 and lies 2.0
        // away, before the scale.
        b.offset = krt::geom::VECTOR_2D(PNT_2D(0.5, 2.0));
        b.dashes = {1.0, -0.5, 0.0, -0.5};
        def.pattern = CHatchType("RETE", {a, b});
        def.scale = 2.0;
        def.islandStyle = 0;
        // Inside the outer loop and outside the island, whose lowest y is N + 5.
        def.seedPnt = PNT_2D(E + 1, N + 1);
        auto hatch = Add<CEntHatch>(data);
        hatch->SetDef(def, data.GetObjectFactory());
        THatchDef fill;
        fill.boundaries.AddNewBdry(1);
        fill.boundaries.AddCircleToCurBdry(PNT_2D(E - 10, N - 10), 3.0);
        fill.pattern = CHatchType::Solid();
        auto solidFill = Add<CEntHatch>(data);
        solidFill->SetDef(fill, data.GetObjectFactory());
    }
    // A point cloud of a laser scan.
    {
        auto cloud = Add<CEntPntCld>(data);
        krt::Ref<krt::CPntCld> points = krt::MakeRef<krt::CPntCld>(PNT_3D(E, N, 100));
        points->AddPnt(PNT_3D(E + 1, N + 2, 101), 0xFF0000);
        points->AddPnt(PNT_3D(E + 3, N + 4, 102.5), 0x00FF80);
        points->AddPnt(PNT_3D(E + 5, N + 6, 99.75), 0x123456);
        // Runs after the last point is added, so the tree covers all three.
        points->ComputeTree();
        cloud->SetPntCld(points);
    }
    // Dimensions of the three kinds, one with its own arrow size.
    {
        CDimStyle* catasto = FindDimStyle(data, "Catasto");
        auto linear = Add<CEntDimensionLinear>(data);
        linear->SetBaseDimStyle(catasto);
        // At angle 0 only the horizontal distance counts, 30. The aligned dimension below has the
        // same two points and measures sqrt(900 + 16), about 30.27.
        linear->SetDimension(PNT_3D(E, N, 0), PNT_3D(E + 30, N + 4, 0), PNT_3D(E, N - 5, 0), 0.0);
        auto aligned = Add<CEntDimensionAligned>(data);
        aligned->SetBaseDimStyle(catasto);
        // A copy, so the shared style keeps its arrow size of 1.75 and only this dimension gets
        // 4.0.
        TDimStyle bigger = catasto->GetData();
        bigger.arrowSize = 4.0;
        aligned->OverrideDimStyle(bigger);
        // In a dimension's text <> stands for the measured value.
        aligned->SetTextEntered("<> circa");
        aligned->SetDimension(PNT_3D(E, N, 0), PNT_3D(E + 30, N + 4, 0), PNT_3D(E, N + 8, 0));
        auto angular = Add<CEntDimensionAngular3Pt>(data);
        angular->SetBaseDimStyle(catasto);
        angular->SetDimension(PNT_3D(E, N, 0), PNT_3D(E + 10, N, 0), PNT_3D(E, N + 10, 0), PNT_3D(E + 5, N + 5, 0));
    }
    return doc;
}

std::string SaveText(const CData& data, enumDxfVersion version, const CACADSystemVars& vars)
{
    static std::atomic<int> counter{0};
    const std::filesystem::path path = WriteTemp("save" + std::to_string(counter++) + ".dxf", "");
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    // The file object is a temporary that ends with this statement, before the file is read back
    // below. An empty result means that either the save or the reading failed.
    const enumWriteDxfResult result =
        SaveDXF(CFileStdLib(path, CFileStdLib::modeWrite), version, nullptr, 0, data, vars, ents);
    if (result != enumWriteDxfResult::wdxfOk)
        return {};
    return krt::ReadWholeFile(path).value_or(std::string());
}

std::filesystem::path WriteTemp(const std::string& name, std::string_view bytes)
{
    // One folder serves all calls; creating it again does nothing when it exists, and writing the
    // same name again replaces the content.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dxf";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / name;
    krt::WriteFileAtomically(path, bytes);
    return path;
}

bool LoadText(CData& data, std::string_view text, CFileDXFReaderErrorDesc& err, CACADSystemVars* vars)
{
    static std::atomic<int> counter{0};
    const std::filesystem::path path = WriteTemp("load" + std::to_string(counter++) + ".dxf", text);
    RecordingLogger logger;
    const CFileStdLib file(path, CFileStdLib::modeRead);
    // The logger is local, so its messages end with the call; what the caller learns comes from
    // the result, err, the document and vars.
    return vars ? LoadDXF(data, *vars, file, 0, err, logger) : ImportDXF(data, file, 0, err, logger);
}

} // namespace qor::test
