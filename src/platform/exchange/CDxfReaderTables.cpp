// The reading of the TABLES and BLOCKS sections: table entries, linetypes and dimension styles built once the
// text styles are known, the look-up of items by name, and the cap on block nesting.
#include "platform/exchange/CDxfReaderImpl.h"

#include "platform/model/entities/IBlockQuery.h"

#include <algorithm>

namespace qor {

// Stages the file's tables and blocks beside the document and links them by name and handle.
// ReadTables sends each entry to ReadTableEntry, which stages new items, queues changes to the
// document's own items in updates, and sets linetypes and dimension styles aside for BuildLtype
// and BuildDimStyle. The look-ups search the staged items before the document's, and some create a
// placeholder that a later record fills in. ReadBlocks completes such placeholders for blocks, and
// CapNesting needs the blocks filled, since it walks their entities.
void CDxfReader::Impl::ReadTables()
{
    ForEachRecordOfSection([this](const Record& record) {
        if (record.type != "TABLE" && record.type != "ENDTAB")
            ReadTableEntry(record);
    });
    // Linetypes and dimension styles refer to styles and blocks by handle: built once all are known.
    for (PendingLtype& p : pendingLtypes)
        BuildLtype(p);
    pendingLtypes.clear();
    for (const Record& r : pendingDimStyles)
        BuildDimStyle(r);
    pendingDimStyles.clear();
}

// Gives 0 when the record has no group with the code; callers take 0 as "no handle".
std::uint64_t CDxfReader::Impl::HandleOf(const Record& r, int code) const
{
    std::uint64_t h = 0;
    if (const Tag* t = r.Find(code))
        t->ToHandle(h);
    return h;
}

// An item that the document already has changes only when load is set, and then through updates at
// the commit; otherwise the document's version stands and the file's references point to it.
void CDxfReader::Impl::ReadTableEntry(const Record& r)
{
    const krt::String name = Text(r.Str(2));
    if (r.type == "LAYER") {
        if (name.IsEmpty())
            return;
        // Clamped before narrowing to 16 bits, so that a wild value cannot wrap into another
        // colour. The sign carries the off state: -3 becomes colour 3 with the Off flag, and 0
        // becomes white.
        std::int16_t colorIndex = static_cast<std::int16_t>(std::clamp<std::int64_t>(r.Int(62, 7), -255, 255));
        // Only the frozen and locked bits are taken over from group 70; Off comes from the
        // colour's sign below.
        std::uint32_t flags = static_cast<std::uint32_t>(r.Int(70)) & (layerflag::Frozen | layerflag::Locked);
        if (colorIndex < 0) {
            flags |= layerflag::Off;
            colorIndex = static_cast<std::int16_t>(-colorIndex);
        }
        if (colorIndex == 0)
            colorIndex = color::White;
        if (r.Has(420))
            Count("colori veri approssimati");
        // A linetype whose record has not come yet gets a staged placeholder here, and its LTYPE
        // record later finds that placeholder and fills its dashes.
        CLtype* lt = FindLtype(Text(r.Str(6, "CONTINUOUS")), r.where);
        const enumLineWidth width = dxf::LineWidthOfWeight(r.Int(370, -3));
        const bool plot = r.Int(290, 1) != 0;
        if (CLayer* existing = FindLayerItem(name)) {
            // A staged layer, from a repeated record for instance, takes the later values too,
            // whatever load says. The captured reference keeps the layer alive until the update
            // runs.
            if (load || layers.Find(name))
                updates.push_back([=, ref = krt::Ref<CLayer>(existing)] {
                    ref->SetLayer(ref->GetName(), flags, colorIndex, lt, width);
                    ref->SetPlottable(plot);
                });
            return;
        }
        krt::Ref<CLayer> layer = CLayer::Create(name, colorIndex, lt, width, flags);
        layer->SetPlottable(plot);
        layers.Add(std::move(layer));
    } else if (r.type == "LTYPE") {
        if (name.IsEmpty())
            return;
        const std::string folded = Fold(name);
        // FindLtype answers these three names with the document's built-in linetypes, so a record
        // for them would never be used.
        if (folded == "BYLAYER" || folded == "BYBLOCK" || folded == "CONTINUOUS")
            return;
        const krt::String description = Text(r.Str(3));
        if (CLtype* existing = ltypes.Find(name)) {
            pendingLtypes.push_back({existing, nullptr, r});
        } else if (CLtype* doc = qor::FindLtype(data, name)) {
            if (load)
                pendingLtypes.push_back(
                    {doc, [description](CLtype& lt) { lt.SetLtype(lt.GetName(), lt.GetFlags(), description); }, r});
        } else {
            CLtype* lt = ltypes.Add(CLtype::Create(name, description));
            pendingLtypes.push_back({lt, nullptr, r});
        }
    } else if (r.type == "STYLE") {
        const std::int64_t flags = r.Int(70);
        // A style with bit 1 describes a shape file, not a text font. It is not entered in
        // styleByHandle, so linetype texts that refer to it fall back to the standard style.
        if ((flags & 1) != 0 || name.IsEmpty()) {
            if (!name.IsEmpty())
                Count("stili di forme");
            return;
        }
        const krt::String font = Text(r.Str(3, "txt"));
        const double height = r.Dbl(40), width = r.Dbl(41, 1.0), oblique = r.Dbl(50) * kDegToRad;
        const auto gen = static_cast<std::uint16_t>(r.Int(71) & 0x6);
        const bool vertical = (flags & 4) != 0;
        const double last = r.Dbl(42, 2.5);
        CStyle* style = FindStyleItem(name);
        // FindStyleItem may return a staged or a document style; the second search tells which.
        // Only a staged one may be changed at once.
        if (style && !styles.Find(name)) {
            if (load)
                updates.push_back([=, ref = krt::Ref<CStyle>(style)] {
                    ref->SetStyle(font, height, width > 0 ? width : 1.0, oblique, gen, vertical);
                    ref->SetLastHeight(last);
                });
        } else {
            if (!style)
                style = styles.Add(CStyle::Create(name, font));
            style->SetStyle(font, height, width > 0 ? width : 1.0, oblique, gen, vertical);
            style->SetLastHeight(last);
            if (r.Has(4))
                style->SetFont(font, Text(r.Str(4)));
        }
        // Registered even when the document's style is left unchanged, so that handles in
        // linetypes and dimension styles still resolve to it.
        if (const std::uint64_t h = HandleOf(r))
            styleByHandle[h] = style;
    } else if (r.type == "DIMSTYLE") {
        // The record is copied because the section loop reads the next one into the same object.
        if (!name.IsEmpty())
            pendingDimStyles.push_back(r);
    } else if (r.type == "UCS") {
        if (name.IsEmpty())
            return;
        krt::geom::CRightRefSys sys;
        if (!sys.SetRefSys(r.Pnt(10), VECTOR_3D(r.Pnt(11, {1, 0, 0})), VECTOR_3D(r.Pnt(12, {0, 1, 0})))) {
            Count("sistemi di coordinate non validi");
            return;
        }
        // The first system of a name stays: neither a repeated record nor load changes one that
        // exists.
        if (ucss.Find(name) || qor::FindUcs(data, name))
            return;
        ucss.Add(CUcs::Create(name, sys));
    } else if (r.type == "BLOCK_RECORD") {
        // Kept as the file's raw bytes; BuildDimStyle decodes the name when it looks up the arrow
        // block.
        if (const std::uint64_t h = HandleOf(r))
            blockRecordByHandle[h] = std::string(r.Str(2));
    } else if (r.type == "APPID") {
        OurXData x(r);
        // The values go by position, and trailing ones may be missing: an entry with only a name
        // stays visible, with colour 7 and not current.
        x.ForEach(dxf::xkey::Drawing, [this](const std::vector<Tag>& v) {
            DrawingInfo info;
            if (!v.empty() && v[0].code == 1000)
                info.name = Text(v[0].text);
            if (v.size() > 1)
                info.type = static_cast<std::uint32_t>(v[1].number);
            if (v.size() > 2)
                info.flags = static_cast<std::uint32_t>(v[2].number);
            if (v.size() > 3)
                info.color = static_cast<std::uint32_t>(v[3].number);
            if (v.size() > 4)
                info.current = v[4].number != 0;
            // A bound on memory for a file that lists drawings without end; further ones are
            // dropped.
            if (drawings.size() < 100000)
                drawings.push_back(info);
        });
    }
}

// Each group 49 starts an element, and the groups up to the next 49 belong to it. For 49 = 0.5, 74
// = 2, 9 = "GAS", 49 = -0.2 the result is a text dash of length 0.5 followed by a plain element of
// -0.2.
void CDxfReader::Impl::BuildLtype(PendingLtype& p)
{
    const Record& r = p.record;
    CLtypeComplexDashSeq seq;
    for (std::size_t i = 0; i < r.xdataBegin; ++i) {
        const Tag& t = r.tags[i];
        if (t.code != 49)
            continue;
        const double length = t.number;
        // The groups of this element up to the next 49.
        std::int64_t flags = 0;
        double scale = 1.0, rotation = 0.0, dx = 0.0, dy = 0.0;
        std::uint64_t styleHandle = 0;
        std::string_view text;
        bool hasText = false;
        std::size_t j = i + 1;
        // Stops at the extended data, whose tags are no part of the pattern. The outer loop passes
        // over these same tags again, but skips them since none is a 49.
        for (; j < r.xdataBegin && r.tags[j].code != 49; ++j) {
            const Tag& e = r.tags[j];
            switch (e.code) {
            case 74:
                flags = static_cast<std::int64_t>(e.number);
                break;
            case 46:
                scale = e.number;
                break;
            case 50:
                rotation = e.number * kDegToRad;
                break;
            case 44:
                dx = e.number;
                break;
            case 45:
                dy = e.number;
                break;
            case 340:
                e.ToHandle(styleHandle);
                break;
            case 9:
                text = e.text;
                hasText = true;
                break;
            default:
                break;
            }
        }
        // A text element needs both bit 2 and a group 9. With an unknown style handle it uses the
        // standard style rather than none.
        if ((flags & 2) != 0 && hasText) {
            CStyle* style = nullptr;
            if (auto it = styleByHandle.find(styleHandle); it != styleByHandle.end())
                style = it->second;
            if (!style)
                style = data.GetDataTables().GetStyleStandard();
            TEXT_3D element(CTextContext(Text(text), scale, 0.0, 1.0, rotation), style, PNT_3D(dx, dy, 0.0));
            seq.AddDashText(element, length);
        } else {
            // A shape is counted as lost, but its length stays as a plain element, so the rest of
            // the pattern does not shift.
            if ((flags & 4) != 0)
                Count("forme nei tipi di linea");
            seq.AddDashDouble(length);
        }
    }
    if (p.apply) {
        // Everything is captured by value, since pendingLtypes is cleared long before the updates
        // run.
        updates.push_back([seq, apply = p.apply, ref = krt::Ref<CLtype>(p.ltype)] {
            apply(*ref);
            ref->SetDashSeq(seq);
        });
    } else {
        p.ltype->SetDashSeq(seq);
    }
}

// Values are laid over each other in order: the record's own groups first, then the pairs of our
// extended data, so a variable given in both takes the latter.
void CDxfReader::Impl::BuildDimStyle(const Record& r)
{
    const krt::String name = Text(r.Str(2));
    TDimStyle style;
    for (const dxf::DimVarRow& row : dxf::DimVarRows())
        if (const Tag* t = r.Find(row.code))
            dxf::SetDimVarValue(row, style, t->number);
    const OurXData x(r);
    if (const std::vector<Tag>* more = x.Get(dxf::xkey::DimVars))
        for (std::size_t i = 0; i + 1 < more->size(); i += 2) {
            // The list holds pairs of code and value, and a last code without a value is ignored.
            // Code 340 with a string names the text style, as this data has a name where the
            // record itself has a handle.
            if (static_cast<int>((*more)[i].number) == 340 && (*more)[i + 1].code == 1000)
                style.textStyle = StyleByName(Text((*more)[i + 1].text));
            for (const dxf::DimVarRow& row : dxf::DimVarRows())
                if (row.code == static_cast<int>((*more)[i].number))
                    dxf::SetDimVarValue(row, style, (*more)[i + 1].number);
        }
    SplitPost(Text(r.Str(3)), style);
    std::uint64_t h = 0;
    // A handle that resolves wins over the name from the extended data; the standard style fills
    // in when neither gave one.
    if (const Tag* t = r.Find(340); t && t->ToHandle(h))
        if (auto it = styleByHandle.find(h); it != styleByHandle.end())
            style.textStyle = it->second;
    if (!style.textStyle)
        style.textStyle = data.GetDataTables().GetStyleStandard();
    const bool separate = r.Int(173) != 0;
    // Finds one end's arrow block. The end's own name comes first, then group 5 if both ends share
    // one block; a known handle replaces either name, and the shared handle 342 is the last
    // resort. With 173 = 0, group 5 = "DOT" and nothing else, both ends get DOT; with 173 = 1 both
    // stay null. A block not read yet becomes a placeholder through BlockByName.
    auto arrow = [&](int handleCode, int nameCode) -> CBlock* {
        std::string_view blockName = r.Str(nameCode);
        if (blockName.empty() && !separate)
            blockName = r.Str(5); // DIMBLK, for both ends
        if (const Tag* t = r.Find(handleCode); t && t->ToHandle(h))
            if (auto it = blockRecordByHandle.find(h); it != blockRecordByHandle.end())
                blockName = it->second;
        if (!separate && blockName.empty())
            if (const Tag* t = r.Find(342); t && t->ToHandle(h))
                if (auto it = blockRecordByHandle.find(h); it != blockRecordByHandle.end())
                    blockName = it->second;
        return blockName.empty() ? nullptr : BlockByName(Text(blockName), r.where);
    };
    style.arrowBlock1 = arrow(343, 6);
    style.arrowBlock2 = arrow(344, 7);
    // A staged style belongs to this reading and is changed at once; the document's own waits for
    // the commit.
    if (CDimStyle* existing = dimStyles.Find(name)) {
        existing->SetData(style);
    } else if (CDimStyle* doc = qor::FindDimStyle(data, name)) {
        if (load)
            updates.push_back([style, ref = krt::Ref<CDimStyle>(doc)] { ref->SetData(style); });
    } else {
        dimStyles.Add(CDimStyle::Create(name, style));
    }
}

// The first "<>" marks the place of the measured value: "R<> mm" gives prefix "R" and suffix "
// mm". Text without the mark is all suffix, and the prefix is cleared.
void CDxfReader::Impl::SplitPost(const krt::String& post, TDimStyle& style)
{
    const std::size_t at = post.Find("<>");
    if (at == std::string::npos) {
        style.prefix = {};
        style.suffix = post;
    } else {
        style.prefix = krt::String(post.view().substr(0, at));
        style.suffix = krt::String(post.view().substr(at + 2));
    }
}

CLayer* CDxfReader::Impl::FindLayerItem(const krt::String& name)
{
    if (CLayer* l = layers.Find(name))
        return l;
    return qor::FindLayer(data, name);
}

// Does not return null for an unknown name: it stages a white, continuous layer, which a LAYER
// record found later would update. An empty name means layer 0.
CLayer* CDxfReader::Impl::LayerByName(const krt::String& name)
{
    if (name.IsEmpty())
        return data.GetLayer0();
    if (CLayer* l = FindLayerItem(name))
        return l;
    return layers.Add(CLayer::Create(name, color::White, data.GetLtypeContinuous()));
}

// An unknown name is counted and staged as an empty linetype, so the caller has something to point
// to. It is found by name from then on, so one missing linetype counts once.
CLtype* CDxfReader::Impl::FindLtype(const krt::String& name, std::uint64_t where)
{
    (void)where;
    const std::string folded = Fold(name);
    if (folded == "BYLAYER")
        return data.GetLtypeByLayer();
    if (folded == "BYBLOCK")
        return data.GetLtypeByBlock();
    if (folded == "CONTINUOUS" || folded.empty())
        return data.GetLtypeContinuous();
    if (CLtype* lt = ltypes.Find(name))
        return lt;
    if (CLtype* lt = qor::FindLtype(data, name))
        return lt;
    Count("tipi di linea mancanti");
    return ltypes.Add(CLtype::Create(name));
}

CStyle* CDxfReader::Impl::FindStyleItem(const krt::String& name)
{
    if (CStyle* s = styles.Find(name))
        return s;
    return qor::FindStyle(data, name);
}

// A missing style is staged with the font "txt" and counted; an empty name means the standard
// style and is not counted.
CStyle* CDxfReader::Impl::StyleByName(const krt::String& name)
{
    if (name.IsEmpty())
        return data.GetDataTables().GetStyleStandard();
    if (CStyle* s = FindStyleItem(name))
        return s;
    Count("stili di testo mancanti");
    return styles.Add(CStyle::Create(name, "txt"));
}

CBlock* CDxfReader::Impl::BlockByName(const krt::String& name, std::uint64_t where)
{
    (void)where;
    if (CBlock* b = blocks.Find(name))
        return b;
    if (CBlock* b = qor::FindBlock(data, name))
        return b;
    // A reference ahead of the definition gets an empty block. Its entry in undefinedBlocks lets
    // ReadBlock tell this placeholder from a block that really was read before.
    CBlock* b = blocks.Add(CBlock::Create(name, {}, 0, &data));
    undefinedBlocks[Fold(name)] = b;
    return b;
}

// ReadBlock reads on through the block's entities up to ENDBLK, so this loop sees only what stands
// between blocks.
void CDxfReader::Impl::ReadBlocks()
{
    ForEachRecordOfSection([this](const Record& record) {
        if (record.type == "BLOCK")
            ReadBlock(record);
        else
            Count("oggetti fuori dai blocchi");
    });
}

// A block that is skipped still has its entities read and discarded, as the reader must get past
// them to the next block. Model space gets no block either, but its entities are not discarded:
// they go on with a null block.
void CDxfReader::Impl::ReadBlock(const Record& r)
{
    const krt::String name = Text(r.Str(2, r.Str(3)));
    const std::string folded = Fold(name);
    const bool paper = folded.starts_with("*PAPER_SPACE") || r.Int(67) != 0;
    const bool model = folded == "*MODEL_SPACE";
    const std::int64_t flags = r.Int(70);
    CBlock* block = nullptr;
    bool skip = paper || model || name.IsEmpty();
    if (!skip && (flags & 4) != 0)
        Count("riferimenti esterni");
    if (!skip) {
        auto undefined = undefinedBlocks.find(folded);
        // Fills the placeholder itself, so that pointers already handed out, such as a dimension
        // style's arrows, lead to the real block. Taking it off the list makes a second definition
        // count as repeated.
        if (undefined != undefinedBlocks.end()) {
            block = undefined->second;
            undefinedBlocks.erase(undefined);
        } else if (blocks.Find(name)) {
            Count("blocchi ripetuti");
            skip = true;
        } else if (qor::FindBlock(data, name)) {
            if (name.StartsWith("*")) {
                // Generated names are the file's own: this one gets a name of its own in the document.
                krt::String fresh = GetMainBlockTable(data)->GetProgName(name.view().substr(0, 2));
                // The document's table does not know the staged blocks, so a name free there may
                // still be taken here.
                while (blocks.Find(fresh))
                    fresh = fresh + "_";
                block = blocks.Add(CBlock::Create(fresh, {}, itemflag::Anonymous, &data));
                // The file's own name also leads to the renamed block, so later references to
                // "*D12" find it before the document's "*D12". Only byName gets this second entry;
                // in order the block stands once.
                blocks.byName.emplace(folded, krt::Ref<CBlock>(block));
            } else {
                Count("blocchi già presenti nel disegno");
                skip = true;
            }
        } else {
            block = blocks.Add(CBlock::Create(name, {}, name.StartsWith("*") ? itemflag::Anonymous : 0, &data));
        }
    }
    if (block) {
        block->SetBasePoint(r.Pnt(10));
        if (r.Has(4))
            block->SetDescription(Text(r.Str(4)));
    }
    // Set only around this one call; left in place, it would count later discarded entities as
    // paper space.
    m_discardCount = paper ? "entità dello spazio carta" : nullptr;
    ReadEntities(block, skip && !model, "ENDBLK");
    m_discardCount = nullptr;
}

// A block without inner blocks has depth 1, and any other is one deeper than its deepest child: if
// A uses B and B uses C, they get 3, 2 and 1. A block is measured only when its children are done,
// so cutting starts at the deep end of a chain.
void CDxfReader::Impl::CapNesting()
{
    std::unordered_map<const CBlock*, int> depth; // final depths; 0 while being walked
    for (const krt::Ref<CBlock>& root : blocks.order) {
        if (depth.contains(root.get()))
            continue;
        std::vector<CBlock*> stack{root.get()};
        depth[root.get()] = 0;
        while (!stack.empty()) {
            CBlock* b = stack.back();
            bool pending = false;
            CEntTable::Walk walk(b->GetEntTable());
            while (const CEnt* e = walk.GetNext()) {
                const IBlockQuery* q = e->GetBlockQuery();
                CBlock* child = q ? q->GetBlock() : nullptr;
                // A block already in the map is not pushed again, which also ends the walk on a
                // cycle. After a push the parent stays on the stack and its entities are walked
                // afresh once the child is done.
                if (child && !depth.contains(child)) {
                    depth[child] = 0;
                    stack.push_back(child);
                    pending = true;
                    break;
                }
            }
            if (pending)
                continue;
            stack.pop_back();
            int d = 1;
            std::vector<CEnt*> cut;
            CEntTable::Walk again(b->GetEntTable());
            while (CEnt* e = again.GetNext()) {
                const IBlockQuery* q = e->GetBlockQuery();
                const CBlock* child = q ? q->GetBlock() : nullptr;
                if (!child)
                    continue;
                // A child still on the stack because of a cycle reads as 0 here.
                const int below = depth[child];
                // A child at the limit would put this block one over it. A child one below the
                // limit may stay, and this block then reaches the limit exactly.
                if (below >= kMaxNesting)
                    cut.push_back(e);
                else
                    d = std::max(d, below + 1);
            }
            // Removed only after the walk has ended, so that the table does not change under it.
            // The cut entities do not count in d.
            for (CEnt* e : cut)
                b->GetEntTable().Remove(e, false, false);
            if (!cut.empty())
                Count("blocchi annidati troppo a fondo", static_cast<std::uint32_t>(cut.size()));
            depth[b] = d;
        }
    }
}

} // namespace qor
