/*
 * Turns a collection of entities into DXF text by appending pairs of group code and value to one
 * buffer, out, in the order of the sections. Run drives it: it gathers the extents, names the
 * generated blocks, then writes classes, tables, blocks, entities and objects. The header is made
 * last although it stands first in the text, because it holds the next free handle. CDxfWriter is
 * the outer face: each call builds a new Writer, so handles and names do not carry over, and Write
 * joins what WriteParts returns.
 */
#include "platform/exchange/CDxfWriter.h"

#include "platform/exchange/DxfWriter.h"

namespace qor::dxf {

// Gives a block name to each entity whose graphics are stored as a block of their own, both among
// the given entities and inside the blocks of the data. Run calls it before the tables and blocks
// are written, so the names are in generatedBlocks by then.
void Writer::CollectGenerated(const CEntCollection& ents)
{
    auto note = [this](const CEnt* e) {
        const CBlock* block = nullptr;
        std::string_view prefix;
        // A hatch goes through a block only when modern is off; otherwise block stays null and
        // nothing is collected for it.
        if (e->GetType() == EntType::Hatch && !modern) {
            block = static_cast<const CEntHatch*>(e)->GetBlock();
            prefix = "*X";
        } else if (e->GetType() == EntType::DimLinear || e->GetType() == EntType::DimAligned ||
                   e->GetType() == EntType::DimAngular3Pt) {
            block = static_cast<const CEntDimension*>(e)->GetBlock();
            prefix = "*D";
            if (block && block->IsInserted())
                block = nullptr; // a block of the table, written with the others
        }
        // A point cloud is queued in clouds as the entity itself, not as a CBlock, and the return
        // keeps it out of generatedOrder.
        if (e->GetType() == EntType::PointCloud && static_cast<const CEntPntCld*>(e)->GetPntCld() &&
            !generatedBlocks.contains(e)) {
            std::string name = FreshName("*Q");
            generatedBlocks.emplace(e, name);
            clouds.emplace_back(static_cast<const CEntPntCld*>(e), std::move(name));
            return;
        }
        // The check comes before FreshName, so an entity met a second time keeps its first name
        // and uses up no other.
        if (block && !generatedBlocks.contains(e)) {
            std::string name = FreshName(prefix);
            generatedBlocks.emplace(e, name);
            generatedOrder.emplace_back(block, std::move(name));
        }
    };
    CEntCollection::Walk walk(ents);
    while (const CEnt* e = walk.GetNext())
        note(e);
    for (const CBlock* b : Blocks()) {
        CEntTable::Walk inner(b->GetEntTable());
        while (const CEnt* e = inner.GetNext())
            note(e);
    }
}

// Writes the groups that open an entity and returns its new handle. A null ent gives a bare entity
// on layer 0 with no further properties.
std::uint64_t Writer::BeginEntity(std::string_view type, const CEnt* ent, std::uint64_t owner)
{
    out.Raw(0, type);
    const std::uint64_t h = New();
    out.Handle(5, h);
    if (modern)
        out.Handle(330, owner);
    Sub("AcDbEntity");
    if (!ent) {
        out.Raw(8, "0");
        return h;
    }
    const CLayer* layer = ent->GetLayer();
    out.Str(8, layer ? layer->GetName().view() : std::string_view("0"));
    // From here on a property is written only when it differs from the default; a reader takes a
    // missing linetype or color as by layer and a missing scale as 1.
    if (const CLtype* lt = ent->GetLtype(); lt && !lt->IsByLayer())
        out.Str(6, LtypeName(*lt));
    if (ent->GetColor() != color::ByLayer)
        out.Int(62, ent->GetColor());
    if (modern && ent->GetLineWidth() != lwByLayer)
        out.Int(370, dxf::WeightOfLineWidth(ent->GetLineWidth()));
    if (ent->GetLtScale() != 1.0)
        out.Dbl(48, ent->GetLtScale());
    return h;
}

// A drawing number counts only from 1 up. With no number, no kind and no further keys nothing is
// written, so no application name is left standing without data.
void Writer::XData(std::int32_t drawing, std::string_view kind,
                   std::initializer_list<std::pair<std::string_view, std::vector<XValue>>> more)
{
    if (drawing <= 0 && kind.empty() && more.size() == 0)
        return;
    out.Raw(1001, dxf::kAppName);
    if (!kind.empty()) {
        out.Raw(1000, dxf::xkey::Kind);
        out.Raw(1000, kind);
    }
    if (drawing > 0) {
        out.Raw(1000, dxf::xkey::Drawing);
        out.Int(1071, drawing);
    }
    for (const auto& [key, values] : more) {
        out.Raw(1000, key);
        for (const XValue& v : values) {
            // The group code picks the form: 1000 is text, 1071 is at or above 1060 and goes out
            // as an integer, 1040 is below it and goes out as a double.
            if (v.code == 1000)
                out.Str(1000, v.text);
            else if (v.code >= 1060)
                out.Int(v.code, static_cast<long long>(v.number));
            else
                out.Dbl(v.code, v.number);
        }
    }
}

// Builds the header in a buffer of its own from the state the rest of the run has left. It must
// come after the last New(), or $HANDSEED could name a handle already given out.
std::string Writer::HeaderText()
{
    const dxf::TextEncoding encoding = FileEncoding(version, vars);
    Out h(encoding);
    h.Raw(0, "SECTION");
    h.Raw(2, "HEADER");
    auto var = [&h](std::string_view name) { h.Raw(9, name); };
    var("$ACADVER");
    h.Raw(1, version == enumDxfVersion::dxfR12 ? "AC1009" : version == enumDxfVersion::dxf2000 ? "AC1015" : "AC1032");
    if (modern) {
        var("$ACADMAINTVER");
        h.Int(70, version == enumDxfVersion::dxf2018 ? 105 : 6);
    }
    var("$DWGCODEPAGE");
    h.Raw(3, encoding == dxf::TextEncoding::Utf8 ? "ANSI_1252" : dxf::CodePageName(encoding));
    var("$HANDSEED");
    h.Handle(5, next);
    if (!extents.IsEmpty()) {
        var("$EXTMIN");
        h.Pnt(10, extents.Min());
        var("$EXTMAX");
        h.Pnt(10, extents.Max());
    }
    // The settings in vars are optional: one without a value writes no variable at all, rather
    // than a made-up default.
    if (vars.limits) {
        var("$LIMMIN");
        h.Pnt(10, PNT_3D(vars.limits->min), false);
        var("$LIMMAX");
        h.Pnt(10, PNT_3D(vars.limits->max), false);
    }
    if (vars.ltypeScale) {
        var("$LTSCALE");
        h.Dbl(40, *vars.ltypeScale);
    }
    if (vars.polylineWidth) {
        var("$PLINEWID");
        h.Dbl(40, *vars.polylineWidth);
    }
    if (vars.elevation) {
        var("$ELEVATION");
        h.Dbl(40, vars.elevation->elevation);
        var("$THICKNESS");
        h.Dbl(40, vars.elevation->thickness);
    }
    if (vars.ortho) {
        var("$ORTHOMODE");
        h.Int(70, *vars.ortho ? 1 : 0);
    }
    if (vars.lineWidthDisplay && modern) {
        var("$LWDISPLAY");
        h.Int(290, *vars.lineWidthDisplay ? 1 : 0);
    }
    if (vars.polylineLtGen) {
        var("$PLINEGEN");
        h.Int(70, *vars.polylineLtGen ? 1 : 0);
    }
    if (vars.linearUnits) {
        var("$LUNITS");
        h.Int(70, vars.linearUnits->format);
        var("$LUPREC");
        h.Int(70, vars.linearUnits->precision);
    }
    if (vars.angles) {
        var("$AUNITS");
        h.Int(70, vars.angles->format);
        var("$AUPREC");
        h.Int(70, vars.angles->precision);
        var("$ANGBASE");
        // The direction is held in radians and written in degrees, so pi/2 becomes 90.
        h.Dbl(50, vars.angles->startDirection * kRadToDeg);
        var("$ANGDIR");
        h.Int(70, vars.angles->clockwise ? 1 : 0);
    }
    // A given refSys overrides the origin and axes of the stored UCS, but the name still comes
    // from currentUcs, or from a default Ucs if there is none.
    if (vars.currentUcs || refSys) {
        CACADSystemVars::Ucs ucs = vars.currentUcs.value_or(CACADSystemVars::Ucs{});
        if (refSys) {
            ucs.origin = refSys->GetOrigin();
            ucs.xAxis = refSys->GetXAxis();
            ucs.yAxis = refSys->GetYAxis();
        }
        var("$UCSNAME");
        h.Str(2, ucs.name.view());
        var("$UCSORG");
        h.Pnt(10, ucs.origin);
        var("$UCSXDIR");
        h.Pnt(10, ucs.xAxis);
        var("$UCSYDIR");
        h.Pnt(10, ucs.yAxis);
    }
    if (vars.dimVars) {
        var("$DIMSTYLE");
        h.Str(2, vars.dimVars->styleName.view());
        for (const dxf::DimVarRow& row : dxf::DimVarRows()) {
            if (row.modern && !modern)
                continue;
            h.Raw(9, "$" + std::string(row.name));
            const double v = dxf::DimVarValue(row, vars.dimVars->values);
            // Values arrive as double for every row; the kind decides the group, so 2.0 in a row
            // that is not Double is written as 70 with 2.
            if (row.kind == dxf::DimVarRow::Kind::Double)
                h.Dbl(40, v);
            else
                h.Int(70, static_cast<long long>(v));
        }
        // This one is text, so it is written apart from the numeric rows.
        var("$DIMPOST");
        h.Str(1, Post(vars.dimVars->values).view());
    }
    h.Raw(0, "ENDSEC");
    return std::move(h.Text());
}

// Declares the image classes ahead of the sections that may use them. Both rows are written
// whether or not the drawing has an image, as imageDefs is not consulted here.
void Writer::Classes()
{
    if (!modern)
        return;
    out.Raw(0, "SECTION");
    out.Raw(2, "CLASSES");
    struct ClassRow
    {
        std::string_view name, cpp;
        int flags;
        bool entity;
    };
    constexpr ClassRow kClasses[] = {
        {"IMAGE", "AcDbRasterImage", 2175, true},
        {"IMAGEDEF", "AcDbRasterImageDef", 0, false},
    };
    for (const ClassRow& c : kClasses) {
        out.Raw(0, "CLASS");
        out.Raw(1, c.name);
        out.Raw(2, c.cpp);
        out.Raw(3, "ISM");
        out.Int(90, c.flags);
        if (version == enumDxfVersion::dxf2018)
            out.Int(91, 0);
        out.Int(280, 0);
        // Tells entities from plain objects: IMAGE gets 1, IMAGEDEF gets 0.
        out.Int(281, c.entity ? 1 : 0);
    }
    out.Raw(0, "ENDSEC");
}

// Writes the root dictionary (owner 0), the group dictionary, which gets no entries, and the image
// dictionary if ImageDefOf has registered an image. Run calls it after Entities, so that images
// registered up to then are included.
void Writer::Objects()
{
    if (!modern)
        return;
    out.Raw(0, "SECTION");
    out.Raw(2, "OBJECTS");
    out.Raw(0, "DICTIONARY");
    out.Handle(5, fixed::RootDictionary);
    out.Handle(330, 0);
    out.Raw(100, "AcDbDictionary");
    out.Int(281, 1);
    out.Raw(3, "ACAD_GROUP");
    out.Handle(350, fixed::GroupDictionary);
    if (!imageDefs.empty()) {
        out.Raw(3, "ACAD_IMAGE_DICT");
        out.Handle(350, imageDictionary);
    }
    out.Raw(0, "DICTIONARY");
    out.Handle(5, fixed::GroupDictionary);
    out.Handle(330, fixed::RootDictionary);
    out.Raw(100, "AcDbDictionary");
    out.Int(281, 1);
    if (!imageDefs.empty()) {
        out.Raw(0, "DICTIONARY");
        out.Handle(5, imageDictionary);
        out.Handle(330, fixed::RootDictionary);
        out.Raw(100, "AcDbDictionary");
        out.Int(281, 1);
        // Entries are numbered from 1 in the order of registration: the first two images become
        // IMAGE1 and IMAGE2. Each points at the handle its IMAGEDEF is written under in the next
        // loop.
        for (std::size_t i = 0; i < imageDefs.size(); ++i) {
            out.Raw(3, "IMAGE" + std::to_string(i + 1));
            out.Handle(350, imageDefs[i].handle);
        }
        for (const ImageDef& def : imageDefs) {
            out.Raw(0, "IMAGEDEF");
            out.Handle(5, def.handle);
            out.Handle(330, imageDictionary);
            out.Raw(100, "AcDbRasterImageDef");
            out.Int(90, 0);
            out.Str(1, def.image->GetFile().view());
            out.Dbl(10, def.image->GetWidth());
            out.Dbl(20, def.image->GetHeight());
            out.Dbl(11, 1.0);
            out.Dbl(21, 1.0);
            out.Int(280, 1);
            out.Int(281, 0);
        }
    }
    out.Raw(0, "ENDSEC");
}

// Returns the handle of the definition for an image, with one definition per pointer: asking twice
// gives the same handle, while two objects with the same file get two. The definition itself is
// written later by Objects.
std::uint64_t Writer::ImageDefOf(const CRasterImage* image)
{
    // Within a piece nothing is registered and no handle is taken; refused records that the
    // request was turned down, and the 0 returned names no definition.
    if (inPiece) {
        refused = true;
        return 0;
    }
    // 0 means that the dictionary has no handle yet; the first image brings one.
    if (!imageDictionary)
        imageDictionary = New();
    // The 0 is a placeholder, replaced only if the image is new, so a repeated image uses up no
    // handle.
    auto [it, added] = imageDefByImage.emplace(image, 0);
    if (added) {
        it->second = New();
        imageDefs.push_back({it->second, image});
    }
    return it->second;
}

std::vector<std::string> Writer::Run(const CEntCollection& ents)
{
    // The whole text in one buffer that does not move while it grows; the header then goes in front of it
    // in place.
    if (pieceEntities == 0 || ents.GetNoEnts() < 2 * pieceEntities)
        out.Text().reserve(kReservedBeside + kReservedPerEntity * ents.GetNoEnts());
    // Only the given entities are visited here; this must be done before the header reads the
    // extents.
    CEntCollection::Walk walk(ents);
    while (const CEnt* e = walk.GetNext())
        e->Accept(extents);
    CollectGenerated(ents);
    Classes();
    Tables();
    BlocksSection();
    Entities(ents);
    Objects();
    out.Raw(0, "EOF");
    std::vector<std::string> parts;
    // Without pieces the whole text is in out, so the buffer is moved out and Header completes it
    // in place.
    if (pieces.empty()) {
        parts.push_back(std::move(out.Text()));
        Header(parts.back());
        return parts;
    }
    // The header with the text before the entities, each piece, the rest.
    parts.reserve(pieces.size() + 2);
    // piecesAt is the offset in out where the pieces belong. Three pieces give five parts: the
    // header with the text up to that offset, the three pieces, and the text from that offset on.
    parts.push_back(HeaderText().append(out.Text(), 0, piecesAt));
    for (std::string& piece : pieces)
        parts.push_back(std::move(piece));
    parts.push_back(out.Text().substr(piecesAt));
    return parts;
}

} // namespace qor::dxf

namespace qor {

using dxf::Writer;

// data and vars are kept by reference and refSys by pointer, so they must outlive the writer;
// refSys may be null.
CDxfWriter::CDxfWriter(const CData& data, enumDxfVersion version, const CACADSystemVars& vars,
                       const krt::geom::CRightRefSys* refSys)
    : m_data(data), m_version(version), m_vars(vars), m_refSys(refSys)
{}

// A single part is moved out without copying. Several are joined after summing their sizes, so the
// text is allocated once.
std::string CDxfWriter::Write(const CEntCollection& ents)
{
    std::vector<std::string> parts = WriteParts(ents);
    if (parts.size() == 1)
        return std::move(parts.front());
    std::size_t size = 0;
    for (const std::string& part : parts)
        size += part.size();
    std::string text;
    text.reserve(size);
    for (const std::string& part : parts)
        text += part;
    return text;
}

std::vector<std::string> CDxfWriter::WriteParts(const CEntCollection& ents)
{
    Writer w(m_data, m_version, m_vars, m_refSys);
    w.pieceEntities = m_pieceEntities;
    return w.Run(ents);
}

} // namespace qor
