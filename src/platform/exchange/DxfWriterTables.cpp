// The writing of the TABLES and BLOCKS sections: linetypes, layers, text and dimension styles, coordinate
// systems, application ids and block records, then every block with its entities.
#include "platform/exchange/DxfWriter.h"

namespace qor::dxf {

// Writes the head of a table and returns its handle, which the callers hand to BeginEntry for the
// entries. The count goes out before any entry, so callers gather their items first and pass the
// final number. EndTable must close what this opens.
std::uint64_t Writer::BeginTable(std::string_view name, std::size_t count, bool dimStyle)
{
    out.Raw(0, "TABLE");
    out.Raw(2, name);
    const std::uint64_t h = New();
    out.Handle(5, h);
    if (modern) {
        out.Handle(330, 0);
        out.Raw(100, "AcDbSymbolTable");
    }
    out.Int(70, static_cast<long long>(count));
    // The dimension style table carries a second subclass marker, and it comes after the count in
    // group 70, not beside the first marker.
    if (dimStyle && modern)
        out.Raw(100, "AcDbDimStyleTable");
    return h;
}

// Must run before BlocksSection in the modern format, because BlockRecords sets the model and
// paper space handles that the block definitions refer to.
void Writer::Tables()
{
    out.Raw(0, "SECTION");
    out.Raw(2, "TABLES");
    // Viewport: one active view.
    {
        const std::uint64_t t = BeginTable("VPORT", 1);
        BeginEntry("VPORT", "AcDbViewportTableRecord", t, New());
        out.Raw(2, "*Active");
        out.Int(70, 0);
        out.Pnt(10, {0, 0}, false);
        out.Pnt(11, {1, 1}, false);
        // The view: the drawing's extents, with a margin.
        const PNT_3D low = extents.IsEmpty() ? PNT_3D() : extents.Min();
        // With empty extents the view falls back to a 420 by 297 area with its corner at the
        // origin.
        const PNT_3D high = extents.IsEmpty() ? PNT_3D(420, 297) : extents.Max();
        // The height must hold the drawing in both directions, so the width is turned into a
        // height through the aspect ratio 1.6, the same value written to group 41. A drawing 1000
        // wide and 100 high gives max(110, 687.5, 1) = 687.5. The floor of 1.0 keeps a single
        // point from giving a view of zero height.
        const double viewHeight = std::max({(high.y - low.y) * 1.1, (high.x - low.x) * 1.1 / 1.6, 1.0});
        out.Pnt(12, PNT_3D((low.x + high.x) / 2, (low.y + high.y) / 2), false);
        out.Pnt(13, {0, 0}, false);
        out.Pnt(14, {1, 1}, false);
        out.Pnt(15, {1, 1}, false);
        out.Pnt(16, {0, 0, 1});
        out.Pnt(17, {0, 0, 0});
        out.Dbl(40, viewHeight);
        out.Dbl(41, 1.6);
        out.Dbl(42, 50.0);
        out.Dbl(43, 0.0);
        out.Dbl(44, 0.0);
        out.Dbl(50, 0.0);
        out.Dbl(51, 0.0);
        out.Int(71, 0);
        out.Int(72, 100);
        out.Int(73, 1);
        out.Int(74, 3);
        out.Int(75, 0);
        out.Int(76, 0);
        out.Int(77, 0);
        out.Int(78, 0);
        EndTable();
    }
    Ltypes();
    Layers();
    Styles();
    {
        // An empty table has no entries to own, so its handle is dropped.
        const std::uint64_t t = BeginTable("VIEW", 0);
        (void)t;
        EndTable();
    }
    Ucss();
    AppIds();
    DimStyles();
    if (modern)
        BlockRecords();
    out.Raw(0, "ENDSEC");
}

void Writer::Ltypes()
{
    // The list takes just the linetypes for which IsPattern holds. The three fixed ones are
    // written from their own array, hence the + 3 in the count.
    std::vector<const CLtype*> list;
    CData::CLtypeIterator it(data);
    while (const CLtype* lt = it.GetNext())
        if (lt->IsPattern())
            list.push_back(lt);
    const std::uint64_t t = BeginTable("LTYPE", list.size() + 3);
    struct Special
    {
        std::string_view name;
        const CLtype* item;
    };
    // The names are fixed literals, whatever the items are called in the data, but the handles
    // come from the data's own items, so a reference made through HandleOf leads to these entries.
    const Special specials[] = {{"ByBlock", data.GetLtypeByBlock()},
                                {"ByLayer", data.GetLtypeByLayer()},
                                {"Continuous", data.GetLtypeContinuous()}};
    for (const Special& s : specials) {
        BeginEntry("LTYPE", "AcDbLinetypeTableRecord", t, HandleOf(s.item));
        out.Raw(2, s.name);
        out.Int(70, 0);
        out.Raw(3, s.name == "Continuous" ? "Solid line" : "");
        out.Int(72, 65);
        out.Int(73, 0);
        out.Dbl(40, 0.0);
    }
    for (const CLtype* lt : list) {
        BeginEntry("LTYPE", "AcDbLinetypeTableRecord", t, HandleOf(lt));
        out.Str(2, lt->GetName().view());
        out.Int(70, 0);
        out.Str(3, lt->GetDescription().view());
        out.Int(72, 65);
        // The dash count announced here has to match the number of 49 groups that follow, one per
        // pass of the loop.
        out.Int(73, lt->GetNoDashes());
        out.Dbl(40, lt->GetPatternLength());
        for (std::uint32_t i = 0; i < lt->GetNoDashes(); ++i) {
            const ILtypeComplexDash& d = lt->GetDash(i);
            out.Dbl(49, d.GetLength());
            // The older format gets the bare dash lengths. The text inside a dash is left out
            // there.
            if (!modern)
                continue;
            const TEXT_3D* text = d.GetText();
            // 2 marks a dash with embedded text, 0 a plain dash, which ends after this group.
            out.Int(74, text ? 2 : 0);
            if (!text)
                continue;
            out.Int(75, 0);
            // A text without a style of its own refers to the standard style, so the handle points
            // to a style in either case.
            out.Handle(340, HandleOf(text->GetStyle() ? text->GetStyle() : data.GetDataTables().GetStyleStandard()));
            out.Dbl(46, text->Context().GetHeight());
            // Angles are held in radians and written in degrees: pi/2 goes out as 90.
            out.Dbl(50, text->Context().GetRotate() * kRadToDeg);
            out.Dbl(44, text->GetBasePoint().x);
            out.Dbl(45, text->GetBasePoint().y);
            out.Str(9, text->GetText().view());
        }
    }
    EndTable();
}

void Writer::Layers()
{
    std::vector<const CLayer*> list;
    CData::CLayerIterator it(data);
    while (const CLayer* l = it.GetNext())
        list.push_back(l);
    const std::uint64_t t = BeginTable("LAYER", list.size());
    for (const CLayer* l : list) {
        BeginEntry("LAYER", "AcDbLayerTableRecord", t, HandleOf(l));
        out.Str(2, l->GetName().view());
        // Just the frozen and locked bits go out, with the values they have in memory. The off
        // state is not a flag in the file but the sign of the colour below.
        out.Int(70, l->GetFlags() & (layerflag::Frozen | layerflag::Locked));
        // A colour outside 1 to 255 is replaced by white. This also keeps zero out, which could
        // not carry the minus sign that means off. Colour 3 on a layer that is off is written as
        // -3.
        const std::int16_t c = l->GetColor() >= 1 && l->GetColor() <= 255 ? l->GetColor() : color::White;
        out.Int(62, l->IsOff() ? -c : c);
        out.Str(6, l->GetLtype() ? LtypeName(*l->GetLtype()) : "Continuous");
        if (modern) {
            // The plot flag is written just for layers that do not plot. Its absence means that
            // the layer plots.
            if (!l->IsPlottable())
                out.Int(290, 0);
            out.Int(370, dxf::WeightOfLineWidth(l->GetLineWidth()));
        }
    }
    EndTable();
}

void Writer::Styles()
{
    std::vector<const CStyle*> list;
    CData::CStyleIterator it(data);
    while (const CStyle* s = it.GetNext())
        list.push_back(s);
    const std::uint64_t t = BeginTable("STYLE", list.size());
    for (const CStyle* s : list) {
        BeginEntry("STYLE", "AcDbTextStyleTableRecord", t, HandleOf(s));
        out.Str(2, s->GetName().view());
        // 4 is the flag for vertical text.
        out.Int(70, s->IsHoriz() ? 0 : 4);
        out.Dbl(40, s->GetHeight());
        out.Dbl(41, s->GetWidthFactor());
        out.Dbl(50, s->GetOblique() * kRadToDeg);
        out.Int(71, s->GetGenFlags());
        out.Dbl(42, s->GetLastHeight());
        out.Str(3, s->GetFontFile().view());
        out.Str(4, s->GetBigFontFile().view());
    }
    EndTable();
}

void Writer::Ucss()
{
    std::vector<const CUcs*> list;
    CData::CUcsIterator it(data);
    while (const CUcs* u = it.GetNext())
        list.push_back(u);
    const std::uint64_t t = BeginTable("UCS", list.size());
    for (const CUcs* u : list) {
        BeginEntry("UCS", "AcDbUCSTableRecord", t, HandleOf(u));
        out.Str(2, u->GetName().view());
        out.Int(70, 0);
        // Origin, X axis and Y axis are enough: the Z axis follows from the other two.
        out.Pnt(10, u->GetRefSys().GetOrigin());
        out.Pnt(11, u->GetRefSys().GetXAxis());
        out.Pnt(12, u->GetRefSys().GetYAxis());
    }
    EndTable();
}

void Writer::AppIds()
{
    // Extended data may be attached only under a registered application name, so kAppName needs
    // its entry here for the data below and for that of DimStyles.
    const std::uint64_t t = BeginTable("APPID", 2);
    BeginEntry("APPID", "AcDbRegAppTableRecord", t, New());
    out.Raw(2, "ACAD");
    out.Int(70, 0);
    BeginEntry("APPID", "AcDbRegAppTableRecord", t, New());
    out.Raw(2, dxf::kAppName);
    out.Int(70, 0);
    // The document's drawings, in order: name, type, flags, colour, and 1 for the current one of its type.
    const CDrawingManager& manager = data.GetDrawingManager();
    // The extended data belongs to the entry written just before it, so this block has to stay
    // directly after the kAppName entry.
    if (manager.GetNoDrawings() > 0) {
        out.Raw(1001, dxf::kAppName);
        for (std::uint32_t i = 0; i < manager.GetNoDrawings(); ++i) {
            const CDrawing* d = manager.GetDrawingAtPos(i);
            // The key opens the record of one drawing. The four numbers share group 1071 and can
            // be told apart by position alone, so their order must not change.
            out.Raw(1000, dxf::xkey::Drawing);
            out.Str(1000, d->GetName().view());
            out.Int(1071, d->GetTypeId());
            out.Int(1071, d->GetFlags());
            out.Int(1071, d->GetColor());
            out.Int(1071, manager.GetActiveDrawing(d->GetTypeId()) == d ? 1 : 0);
        }
    }
    EndTable();
}

void Writer::DimStyles()
{
    std::vector<const CDimStyle*> list;
    CData::CDimStyleIterator it(data);
    while (const CDimStyle* s = it.GetNext())
        list.push_back(s);
    const std::uint64_t t = BeginTable("DIMSTYLE", list.size(), true);
    for (const CDimStyle* s : list) {
        // Group 5 of a dimension style is its arrow block: the handle goes in 105.
        BeginEntry("DIMSTYLE", "AcDbDimStyleTableRecord", t, HandleOf(s), 105);
        out.Str(2, s->GetName().view());
        out.Int(70, 0);
        const TDimStyle& d = s->GetData();
        // An empty result leaves group 3 out altogether.
        const krt::String post = Post(d);
        if (!post.IsEmpty())
            out.Str(3, post.view());
        // The older format refers to arrow blocks by name. The modern one uses the handles of
        // their block records, further down.
        if (!modern) {
            if (d.arrowBlock1)
                out.Str(6, d.arrowBlock1->GetName().view());
            if (d.arrowBlock2)
                out.Str(7, d.arrowBlock2->GetName().view());
        }
        // The table of rows drives the output. Rows marked modern are skipped for the older format
        // here and go into the extended data below instead.
        for (const dxf::DimVarRow& row : dxf::DimVarRows()) {
            if (row.modern && !modern)
                continue;
            const double v = dxf::DimVarValue(row, d);
            if (row.kind == dxf::DimVarRow::Kind::Double)
                out.Dbl(row.code, v);
            else
                out.Int(row.code, static_cast<long long>(v));
        }
        // 1 says that the two arrows use different blocks. Two null pointers compare equal and
        // give 0.
        out.Int(173, d.arrowBlock1 != d.arrowBlock2 ? 1 : 0);
        if (!modern) {
            // The fields version 12 has no group for travel in our data.
            out.Raw(1001, dxf::kAppName);
            out.Raw(1000, dxf::xkey::DimVars);
            // The values travel as pairs: the group code in 1070, then the value in 1040. Whole
            // numbers go as doubles too, so one form serves both kinds of row.
            for (const dxf::DimVarRow& row : dxf::DimVarRows())
                if (row.modern) {
                    out.Int(1070, row.code);
                    out.Dbl(1040, dxf::DimVarValue(row, d));
                }
            // The last pair breaks the pattern: code 340 is followed by the text style's name as a
            // string, not by a number, since this branch refers to the style by name.
            out.Int(1070, 340);
            out.Str(1000, d.textStyle ? d.textStyle->GetName().view() : std::string_view("Standard"));
        }
        if (modern) {
            out.Handle(340, HandleOf(d.textStyle ? d.textStyle : data.GetDataTables().GetStyleStandard()));
            if (d.arrowBlock1)
                out.Handle(343, RecordOf(d.arrowBlock1));
            if (d.arrowBlock2)
                out.Handle(344, RecordOf(d.arrowBlock2));
        }
    }
    EndTable();
}

void Writer::BlockRecords()
{
    const std::vector<const CBlock*> blocks = Blocks();
    // The + 2 stands for model and paper space. With 5 blocks, 2 generated ones and 1 cloud the
    // count is 10. A new kind of record needs its share here as well as its own loop.
    const std::uint64_t t = BeginTable("BLOCK_RECORD", blocks.size() + generatedOrder.size() + clouds.size() + 2);
    // Kept in members because BlocksSection names these two records as owners later.
    modelRecord = New();
    paperRecord = New();
    BeginEntry("BLOCK_RECORD", "AcDbBlockTableRecord", t, modelRecord);
    out.Raw(2, "*Model_Space");
    BeginEntry("BLOCK_RECORD", "AcDbBlockTableRecord", t, paperRecord);
    out.Raw(2, "*Paper_Space");
    for (const CBlock* b : blocks) {
        BeginEntry("BLOCK_RECORD", "AcDbBlockTableRecord", t, RecordOf(b));
        out.Str(2, b->GetName().view());
    }
    for (const auto& [b, name] : generatedOrder) {
        BeginEntry("BLOCK_RECORD", "AcDbBlockTableRecord", t, GeneratedRecord(b));
        out.Str(2, name);
    }
    for (const auto& [cloud, name] : clouds) {
        BeginEntry("BLOCK_RECORD", "AcDbBlockTableRecord", t, GeneratedRecord(cloud));
        out.Str(2, name);
    }
    EndTable();
}

// Opens a block definition. The caller then writes the entities and closes with BlockEnd, passing
// the same record. In the modern format the record becomes the owner in group 330; otherwise it is
// not written.
void Writer::BlockBegin(std::string_view name, std::uint64_t record, const PNT_3D& base, int flags,
                        std::string_view description)
{
    out.Raw(0, "BLOCK");
    out.Handle(5, New());
    if (modern)
        out.Handle(330, record);
    Sub("AcDbEntity");
    out.Raw(8, "0");
    Sub("AcDbBlockBegin");
    out.Str(2, name);
    out.Int(70, flags);
    out.Pnt(10, base);
    out.Str(3, name);
    out.Raw(1, "");
    if (!description.empty())
        out.Str(4, description);
}

void Writer::BlocksSection()
{
    out.Raw(0, "SECTION");
    out.Raw(2, "BLOCKS");
    if (modern) {
        // Both spaces are opened and closed at once, so their definitions hold no entities here.
        BlockBegin("*Model_Space", modelRecord, {}, 0, {});
        BlockEnd(modelRecord);
        BlockBegin("*Paper_Space", paperRecord, {}, 0, {});
        BlockEnd(paperRecord);
    }
    // The three loops take the same sources as BlockRecords, so in the modern format each
    // definition here has its record in that table.
    for (const CBlock* b : Blocks()) {
        const std::uint64_t record = modern ? RecordOf(b) : 0;
        // Bit 1 marks an anonymous block, bit 2 one with attribute definitions. An anonymous block
        // with attributes gets 3.
        int flags = b->IsAnonymous() ? 1 : 0;
        if (b->GetNoAttdefs() > 0)
            flags |= 2;
        BlockBegin(b->GetName().view(), record, b->GetBasePoint(), flags, b->GetDescription().view());
        // The writer is a visitor: Accept lets each entity choose the matching output, with this
        // block's record passed along as owner.
        EntityWriter ew(*this, record, -1);
        CEntTable::Walk walk(b->GetEntTable());
        while (const CEnt* e = walk.GetNext())
            e->Accept(ew);
        BlockEnd(record);
    }
    // Generated blocks are flagged as anonymous and take their name from the list, not from the
    // block.
    for (const auto& [b, name] : generatedOrder) {
        const std::uint64_t record = modern ? GeneratedRecord(b) : 0;
        BlockBegin(name, record, b->GetBasePoint(), 1, {});
        EntityWriter ew(*this, record, -1);
        CEntTable::Walk walk(b->GetEntTable());
        while (const CEnt* e = walk.GetNext())
            e->Accept(ew);
        BlockEnd(record);
    }
    // A cloud becomes an anonymous block of POINT entities. The base point is the origin, so the
    // points keep their coordinates as stored.
    for (const auto& [cloud, name] : clouds) {
        const std::uint64_t record = modern ? GeneratedRecord(cloud) : 0;
        BlockBegin(name, record, {}, 1, {});
        const krt::CPntCld& c = *cloud->GetPntCld();
        const std::string_view layer = cloud->GetLayer() ? cloud->GetLayer()->GetName().view() : "0";
        for (std::uint32_t i = 0; i < c.GetNumPnts(); ++i) {
            // Deleted points still hold their index, so the loop runs over all of them and skips
            // these.
            if (c.IsPntDeleted(i))
                continue;
            out.Raw(0, "POINT");
            out.Handle(5, New());
            if (modern)
                out.Handle(330, record);
            Sub("AcDbEntity");
            out.Str(8, layer);
            // The mask keeps the low 24 bits, the red, green and blue of group 420: 0xFF102030 is
            // written as 0x102030. A point without a colour gets no group at all.
            if (modern && c.GetColor(i) != krt::CPntCld::kNoColor)
                out.Int(420, c.GetColor(i) & 0xFFFFFF);
            Sub("AcDbPoint");
            out.Pnt(10, c.GetPnt(i));
        }
        BlockEnd(record);
    }
    out.Raw(0, "ENDSEC");
}

} // namespace qor::dxf
