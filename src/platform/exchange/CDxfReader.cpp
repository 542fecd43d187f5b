#include "platform/exchange/CDxfReader.h"

#include "platform/exchange/DxfCodes.h"
#include "platform/exchange/DxfEntityChunks.h"
#include "platform/exchange/DxfRecords.h"
#include "platform/exchange/DxfText.h"
#include "platform/exchange/DxfTokenizer.h"
#include "platform/exchange/IImageFileOpener.h"
#include "platform/exchange/SplineSampler.h"
#include "platform/geometry/PntCld.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/Prefetch.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/data/CRasterImage.h"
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
#include "platform/model/entities/IBlockQuery.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TableFunctions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qor {

using dxf::ReadError;
using dxf::Record;
using Records = std::span<const dxf::Record>;
using dxf::Tag;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

std::string Fold(std::string_view name)
{
    return krt::String(name).ToUpper().str();
}

// Our extended data of a record: each key with the values that follow it.
class OurXData
{
public:
    explicit OurXData(const Record& record)
    {
        bool ours = false;
        const std::vector<Tag>* values = nullptr;
        for (std::size_t i = record.xdataBegin; i < record.tags.size(); ++i) {
            const Tag& t = record.tags[i];
            if (t.code == 1001) {
                ours = t.text == dxf::kAppName;
                values = nullptr;
                continue;
            }
            if (!ours)
                continue;
            // A key's first value may spell like a key ("KIND" "IMAGE"): it is the value.
            const bool firstValue =
                values != nullptr && values->empty() && !m_entries.empty() && m_entries.back().key == dxf::xkey::Kind;
            if (t.code == 1000 && !firstValue && (values == nullptr || IsKey(t.text))) {
                m_entries.push_back({t.text, {}});
                values = &m_entries.back().values;
                continue;
            }
            if (!m_entries.empty())
                m_entries.back().values.push_back(t);
        }
    }
    bool Empty() const noexcept { return m_entries.empty(); }
    const std::vector<Tag>* Get(std::string_view key) const
    {
        for (const Entry& e : m_entries)
            if (e.key == key)
                return &e.values;
        return nullptr;
    }
    std::string_view Kind() const
    {
        const std::vector<Tag>* v = Get(dxf::xkey::Kind);
        return v && !v->empty() ? (*v)[0].text : std::string_view();
    }
    double Number(std::string_view key, std::size_t index, double fallback) const
    {
        const std::vector<Tag>* v = Get(key);
        return v && index < v->size() ? (*v)[index].number : fallback;
    }
    // All entries with a key, in order (drawings).
    template <class F>
    void ForEach(std::string_view key, F f) const
    {
        for (const Entry& e : m_entries)
            if (e.key == key)
                f(e.values);
    }

private:
    static bool IsKey(std::string_view text)
    {
        namespace k = dxf::xkey;
        return text == k::Kind || text == k::Drawing || text == k::Size || text == k::Filled || text == k::Flags ||
               text == k::Image || text == k::Placement || text == k::Part || text == k::RefPnt || text == k::DimVars ||
               text == k::Width || text == k::Ellipse || text == k::InBlock;
    }
    struct Entry
    {
        std::string_view key;
        std::vector<Tag> values;
    };
    std::vector<Entry> m_entries;
};

// Items read from the file but not yet in the document, by folded name, in reading order.
template <class Item>
struct Staged
{
    std::unordered_map<std::string, krt::Ref<Item>> byName;
    std::vector<krt::Ref<Item>> order;

    Item* Find(std::string_view name) const
    {
        auto it = byName.find(Fold(name));
        return it == byName.end() ? nullptr : it->second.get();
    }
    Item* Add(krt::Ref<Item> item)
    {
        Item* raw = item.get();
        byName.emplace(Fold(item->GetName()), item);
        order.push_back(std::move(item));
        return raw;
    }
};

// The kind of curve a POLYLINE's flags and smoothing say.
PolyCurve CurveOf(const Record& r)
{
    const std::int64_t flags = r.Int(70);
    if ((flags & 4) != 0)
        return r.Int(75) == 5 ? PolyCurve::QuadSpline : PolyCurve::CubicSpline;
    return (flags & 2) != 0 ? PolyCurve::Fit : PolyCurve::None;
}

// Vertices the curve generated (flag 1 fit, 8 spline) are the curve's, not control points.
bool IsControlVertex(const Record& vertex, PolyCurve curve)
{
    const std::int64_t vf = vertex.Int(70);
    if (curve == PolyCurve::QuadSpline || curve == PolyCurve::CubicSpline)
        return (vf & 16) != 0 || (vf & 8) == 0;
    return (vf & 1) == 0 && (vf & 8) == 0;
}

// The entities of the common kinds are made from their records alone, with their geometry only: the handle,
// the layer, the linetype and the colours, which come from the document and the file's tables, are given by
// the reader afterwards. So they may be made on the threads that read the file.
template <class T>
krt::Ref<T> Blank()
{
    return krt::Ref<T>::Adopt(CObjectFactory::MakeEnt<T>());
}

krt::Ref<CEnt> LineOf(const Record& r)
{
    auto e = Blank<CEntLine>();
    e->SetLine(r.Pnt(10), r.Pnt(11));
    return e;
}

krt::Ref<CEnt> PointOf(const Record& r)
{
    auto e = Blank<CEntPnt>();
    e->SetPnt(r.Pnt(10));
    return e;
}

krt::Ref<CEnt> CircleOf(const Record& r)
{
    auto e = Blank<CEntCircle>();
    e->SetCircle(r.Pnt(10), std::fabs(r.Dbl(40)));
    return e;
}

krt::Ref<CEnt> ArcOf(const Record& r)
{
    auto e = Blank<CEntArc>();
    e->SetArc(r.Pnt(10), std::fabs(r.Dbl(40)), r.Dbl(50) * kDegToRad, r.Dbl(51) * kDegToRad);
    return e;
}

// A flat POLYLINE of its control vertices; none when it has none.
krt::Ref<CEnt> FlatPolylineOf(const Record& r, Records seq)
{
    const std::int64_t flags = r.Int(70);
    const PolyCurve curve = CurveOf(r);
    std::vector<CVertex2D> v;
    v.reserve(seq.size());
    const double sw = r.Dbl(40), ew = r.Dbl(41);
    for (const Record& vr : seq)
        if (IsControlVertex(vr, curve))
            v.push_back(CVertex2D::Create(vr.Pnt(10).xy(), vr.Dbl(42), vr.Dbl(40, sw), vr.Dbl(41, ew)));
    if (v.empty())
        return {};
    auto e = Blank<CEntPolyline2D>();
    bool constant = sw == ew && sw != 0.0;
    for (const CVertex2D& c : v)
        constant = constant && c.startWidth == sw && c.endWidth == sw;
    if (constant)
        for (CVertex2D& c : v)
            c.startWidth = c.endWidth = 0.0;
    e->SetCtrlPnts(std::move(v));
    e->SetElevation(r.Dbl(30));
    if (constant)
        e->SetConstantWidth(sw);
    e->SetCurve(curve);
    e->Close((flags & 1) != 0);
    e->SetLtGen((flags & 128) != 0);
    return e;
}

// Whether a record of the model is one of the common kinds made ahead: without extended data, which may make
// it another kind, and in model space.
bool IsMadeAhead(const Record& r)
{
    if (r.xdataBegin < r.tags.size() || r.Int(67) != 0)
        return false;
    const std::string_view t = r.type;
    if (t == "POLYLINE")
        return (r.Int(70) & (8 | 16 | 64)) == 0;
    return t == "LINE" || t == "3DLINE" || t == "POINT" || t == "CIRCLE" || t == "ARC";
}

// The entity of a record made ahead; none for a polyline without vertices.
krt::Ref<CEnt> MakeAhead(const Record& r, Records seq)
{
    const std::string_view t = r.type;
    if (t == "POLYLINE")
        return FlatPolylineOf(r, seq);
    if (t == "POINT")
        return PointOf(r);
    if (t == "CIRCLE")
        return CircleOf(r);
    if (t == "ARC")
        return ArcOf(r);
    return LineOf(r);
}

struct DrawingInfo
{
    krt::String name;
    std::uint32_t type = 0;
    std::uint32_t flags = drawingflag::Visible;
    std::uint32_t color = 7;
    bool current = false;
};

struct PendingImage
{
    krt::Ref<CEntImage> ent;
    std::uint64_t defHandle = 0;
    PNT_3D insert;
    VECTOR_3D u, v;
    std::optional<TImagePlacement> exact; // our own values, used while the vectors agree with them
    bool visible = true;
    std::vector<PNT_2D> clip;
};

// Raw linetype elements, built once the text styles are known.
struct PendingLtype
{
    CLtype* ltype;
    std::function<void(CLtype&)> apply; // load: the document's own item, updated at the commit
    Record record;
};

} // namespace

struct CDxfReader::Impl
{
    CData& data;
    CFileReaderErrorDesc& err;
    IFileReaderMessageLogger& logger;
    CObjectFactory& factory;
    std::string_view file;
    bool load = false;
    dxf::TextEncoding encoding = dxf::TextEncoding::Utf8;
    int version = 0; // 1009 for R12, 1015 for 2000 ... from $ACADVER "AC10xx"

    Staged<CLayer> layers;
    Staged<CLtype> ltypes;
    Staged<CStyle> styles;
    Staged<CDimStyle> dimStyles;
    Staged<CUcs> ucss;
    Staged<CBlock> blocks;
    std::unordered_map<std::string, CBlock*> undefinedBlocks;
    std::unordered_map<std::uint64_t, CStyle*> styleByHandle;
    std::unordered_map<std::uint64_t, std::string> blockRecordByHandle;
    std::unordered_map<std::uint64_t, std::pair<krt::String, PNT_2D>> imageDefs;
    std::vector<Record> pendingDimStyles;
    std::vector<PendingLtype> pendingLtypes;
    std::vector<std::function<void()>> updates; // changes of the document's own items, run at the commit
    std::vector<DrawingInfo> drawings;
    std::vector<std::pair<krt::Ref<CEnt>, std::uint32_t>> modelEnts; // entity, drawing position
    std::vector<PendingImage> images;
    IImageFileOpener* imageOpener = nullptr;
    std::unordered_map<std::string, krt::Ref<CRasterImage>> imagesByFile; // one image for each file named
    std::unordered_map<std::string, std::vector<Tag>> header;
    std::unordered_map<const CEnt*, std::uint32_t> trueColors; // points of blocks: their 0xRRGGBB
    std::unordered_set<const CBlock*> cloudBlocks;             // blocks that only carried a point cloud

    Impl(CData& d, CFileReaderErrorDesc& e, IFileReaderMessageLogger& l)
        : data(d), err(e), logger(l), factory(*d.GetObjectFactory())
    {}

    [[noreturn]] void Fail(std::uint64_t where, std::string reason)
    {
        dxf::CDxfRecordReader::Fail(where, std::move(reason));
    }
    void Count(std::string_view kind, std::uint32_t n = 1) { err.Report().Count(krt::String(kind), n); }
    krt::String Text(std::string_view bytes) const { return dxf::DecodeText(bytes, encoding); }

    // --- groups and records
    dxf::CDxfRecordReader* reader = nullptr;
    bool NextTag(Tag& tag) { return reader->NextTag(tag); }
    Tag Expect0(const char* what) { return reader->Expect0(what); }
    void ReadRecord(const Tag& start, Record& record) { reader->ReadRecord(start, record); }
    void SetLastWhere(std::uint64_t where) { reader->SetLastWhere(where); }
    std::uint64_t LastWhere() const { return reader->LastWhere(); }
    const char* m_discardCount = nullptr; // what entities of a block that is not read count as
    std::size_t pieceBytes = kEntityPieceBytes;

    // --- the file
    void ReadFile()
    {
        Tag tag;
        while (NextTag(tag)) {
            SetLastWhere(tag.where);
            if (tag.Is(0, "EOF"))
                break; // whatever follows is not ours to read
            if (!tag.Is(0, "SECTION"))
                Fail(tag.where, "atteso SECTION");
            Tag name;
            if (!NextTag(name) || name.code != 2)
                Fail(tag.where, "sezione senza nome");
            if (name.text == "HEADER")
                ReadHeader();
            else if (name.text == "TABLES")
                ReadTables();
            else if (name.text == "BLOCKS")
                ReadBlocks();
            else if (name.text == "ENTITIES")
                ReadEntities(nullptr, false);
            else if (name.text == "OBJECTS")
                ReadObjects();
            else
                SkipSection();
        }
    }

    void SkipSection()
    {
        Tag tag;
        while (NextTag(tag)) {
            SetLastWhere(tag.where);
            if (tag.Is(0, "ENDSEC"))
                return;
        }
        Fail(LastWhere(), "file troncato: manca ENDSEC");
    }

    void ReadHeader()
    {
        Tag tag;
        std::vector<Tag>* current = nullptr;
        while (NextTag(tag)) {
            SetLastWhere(tag.where);
            if (tag.Is(0, "ENDSEC")) {
                ApplyEncoding();
                return;
            }
            if (tag.code == 0)
                Fail(tag.where, "gruppo inatteso nell'intestazione");
            if (tag.code == 9) {
                current = &header[std::string(tag.text)];
                current->clear();
            } else if (current) {
                current->push_back(tag);
            }
        }
        Fail(LastWhere(), "file troncato: manca ENDSEC");
    }

    const Tag* HeaderTag(std::string_view name, int code) const
    {
        auto it = header.find(std::string(name));
        if (it == header.end())
            return nullptr;
        for (const Tag& t : it->second)
            if (t.code == code)
                return &t;
        return nullptr;
    }

    void ApplyEncoding()
    {
        if (const Tag* ver = HeaderTag("$ACADVER", 1)) {
            logger.OnVersion(krt::String(ver->text));
            if (ver->text.size() == 6 && ver->text.starts_with("AC"))
                version = std::atoi(std::string(ver->text.substr(2)).c_str());
        }
        if (version >= 1021) {
            encoding = dxf::TextEncoding::Utf8;
            return;
        }
        const Tag* page = HeaderTag("$DWGCODEPAGE", 3);
        if (!page)
            return; // no code page said: UTF-8 where valid, 1252 elsewhere
        if (!dxf::EncodingOfCodePage(page->text, encoding)) {
            logger.OnMessage(IFileReaderMessageLogger::MessageKind::Warning,
                             "Pagina di codici " + krt::String(page->text) + " letta come ANSI_1252");
            Count("pagina di codici sostituita");
        }
    }

    // --- tables
    void ReadTables()
    {
        Record record;
        for (;;) {
            const Tag start = Expect0("ENDSEC");
            if (start.text == "ENDSEC")
                break;
            ReadRecord(start, record);
            if (record.type == "TABLE" || record.type == "ENDTAB")
                continue;
            ReadTableEntry(record);
        }
        // Linetypes and dimension styles refer to styles and blocks by handle: built once all are known.
        for (PendingLtype& p : pendingLtypes)
            BuildLtype(p);
        pendingLtypes.clear();
        for (const Record& r : pendingDimStyles)
            BuildDimStyle(r);
        pendingDimStyles.clear();
    }

    std::uint64_t HandleOf(const Record& r, int code = 5) const
    {
        std::uint64_t h = 0;
        if (const Tag* t = r.Find(code))
            t->ToHandle(h);
        return h;
    }

    void ReadTableEntry(const Record& r)
    {
        const krt::String name = Text(r.Str(2));
        if (r.type == "LAYER") {
            if (name.IsEmpty())
                return;
            std::int16_t colorIndex = static_cast<std::int16_t>(std::clamp<std::int64_t>(r.Int(62, 7), -255, 255));
            std::uint32_t flags = static_cast<std::uint32_t>(r.Int(70)) & (layerflag::Frozen | layerflag::Locked);
            if (colorIndex < 0) {
                flags |= layerflag::Off;
                colorIndex = static_cast<std::int16_t>(-colorIndex);
            }
            if (colorIndex == 0)
                colorIndex = color::White;
            if (r.Has(420))
                Count("colori veri approssimati");
            CLtype* lt = FindLtype(Text(r.Str(6, "CONTINUOUS")), r.where);
            const enumLineWidth width = dxf::LineWidthOfWeight(r.Int(370, -3));
            const bool plot = r.Int(290, 1) != 0;
            if (CLayer* existing = FindLayerItem(name)) {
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
            if (const std::uint64_t h = HandleOf(r))
                styleByHandle[h] = style;
        } else if (r.type == "DIMSTYLE") {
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
            if (ucss.Find(name) || qor::FindUcs(data, name))
                return;
            ucss.Add(CUcs::Create(name, sys));
        } else if (r.type == "BLOCK_RECORD") {
            if (const std::uint64_t h = HandleOf(r))
                blockRecordByHandle[h] = std::string(r.Str(2));
        } else if (r.type == "APPID") {
            OurXData x(r);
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
                if (drawings.size() < 100000)
                    drawings.push_back(info);
            });
        }
    }

    void BuildLtype(PendingLtype& p)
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
            if ((flags & 2) != 0 && hasText) {
                CStyle* style = nullptr;
                if (auto it = styleByHandle.find(styleHandle); it != styleByHandle.end())
                    style = it->second;
                if (!style)
                    style = data.GetDataTables().GetStyleStandard();
                TEXT_3D element(CTextContext(Text(text), scale, 0.0, 1.0, rotation), style, PNT_3D(dx, dy, 0.0));
                seq.AddDashText(element, length);
            } else {
                if ((flags & 4) != 0)
                    Count("forme nei tipi di linea");
                seq.AddDashDouble(length);
            }
        }
        if (p.apply) {
            updates.push_back([seq, apply = p.apply, ref = krt::Ref<CLtype>(p.ltype)] {
                apply(*ref);
                ref->SetDashSeq(seq);
            });
        } else {
            p.ltype->SetDashSeq(seq);
        }
    }

    void BuildDimStyle(const Record& r)
    {
        const krt::String name = Text(r.Str(2));
        TDimStyle style;
        for (const dxf::DimVarRow& row : dxf::DimVarRows())
            if (const Tag* t = r.Find(row.code))
                dxf::SetDimVarValue(row, style, t->number);
        const OurXData x(r);
        if (const std::vector<Tag>* more = x.Get(dxf::xkey::DimVars))
            for (std::size_t i = 0; i + 1 < more->size(); i += 2) {
                if (static_cast<int>((*more)[i].number) == 340 && (*more)[i + 1].code == 1000)
                    style.textStyle = StyleByName(Text((*more)[i + 1].text));
                for (const dxf::DimVarRow& row : dxf::DimVarRows())
                    if (row.code == static_cast<int>((*more)[i].number))
                        dxf::SetDimVarValue(row, style, (*more)[i + 1].number);
            }
        SplitPost(Text(r.Str(3)), style);
        std::uint64_t h = 0;
        if (const Tag* t = r.Find(340); t && t->ToHandle(h))
            if (auto it = styleByHandle.find(h); it != styleByHandle.end())
                style.textStyle = it->second;
        if (!style.textStyle)
            style.textStyle = data.GetDataTables().GetStyleStandard();
        const bool separate = r.Int(173) != 0;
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
        if (CDimStyle* existing = dimStyles.Find(name)) {
            existing->SetData(style);
        } else if (CDimStyle* doc = qor::FindDimStyle(data, name)) {
            if (load)
                updates.push_back([style, ref = krt::Ref<CDimStyle>(doc)] { ref->SetData(style); });
        } else {
            dimStyles.Add(CDimStyle::Create(name, style));
        }
    }

    static void SplitPost(const krt::String& post, TDimStyle& style)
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

    // --- finding items, staged or the document's
    CLayer* FindLayerItem(const krt::String& name)
    {
        if (CLayer* l = layers.Find(name))
            return l;
        return qor::FindLayer(data, name);
    }
    CLayer* LayerByName(const krt::String& name)
    {
        if (name.IsEmpty())
            return data.GetLayer0();
        if (CLayer* l = FindLayerItem(name))
            return l;
        return layers.Add(CLayer::Create(name, color::White, data.GetLtypeContinuous()));
    }
    CLtype* FindLtype(const krt::String& name, std::uint64_t where)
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
    CStyle* FindStyleItem(const krt::String& name)
    {
        if (CStyle* s = styles.Find(name))
            return s;
        return qor::FindStyle(data, name);
    }
    CStyle* StyleByName(const krt::String& name)
    {
        if (name.IsEmpty())
            return data.GetDataTables().GetStyleStandard();
        if (CStyle* s = FindStyleItem(name))
            return s;
        Count("stili di testo mancanti");
        return styles.Add(CStyle::Create(name, "txt"));
    }
    CBlock* BlockByName(const krt::String& name, std::uint64_t where)
    {
        (void)where;
        if (CBlock* b = blocks.Find(name))
            return b;
        if (CBlock* b = qor::FindBlock(data, name))
            return b;
        CBlock* b = blocks.Add(CBlock::Create(name, {}, 0, &data));
        undefinedBlocks[Fold(name)] = b;
        return b;
    }

    // --- blocks
    void ReadBlocks()
    {
        Record record;
        for (;;) {
            const Tag start = Expect0("ENDSEC");
            if (start.text == "ENDSEC")
                return;
            ReadRecord(start, record);
            if (record.type != "BLOCK") {
                Count("oggetti fuori dai blocchi");
                continue;
            }
            ReadBlock(record);
        }
    }

    void ReadBlock(const Record& r)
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
                    while (blocks.Find(fresh))
                        fresh = fresh + "_";
                    block = blocks.Add(CBlock::Create(fresh, {}, itemflag::Anonymous, &data));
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
        m_discardCount = paper ? "entità dello spazio carta" : nullptr;
        ReadEntities(block, skip && !model, "ENDBLK");
        m_discardCount = nullptr;
    }

    // --- entities
    void ReadEntities(CBlock* block, bool discard, const char* end = "ENDSEC")
    {
        if (!block && !discard && ReadEntitiesInPieces())
            return;
        Record record;
        for (;;) {
            const Tag start = Expect0(end);
            if (start.text == end) {
                if (std::string_view(end) == "ENDBLK")
                    ReadRecord(start, record); // its own groups
                return;
            }
            if (start.text == "ENDSEC")
                Fail(start.where, "ENDSEC prima di ENDBLK");
            ReadRecord(start, record);
            ReadEntity(record, block, discard);
        }
    }

    // The drawing's entities of a large ASCII file, read into records on several threads and made into
    // entities here in file order; false when the file is not worth it (then nothing was read).
    bool ReadEntitiesInPieces()
    {
        dxf::CDxfTokenizer& t = reader->Tokenizer();
        if (t.IsBinary() || t.HasPushedBack() || pieceBytes == 0)
            return false;
        const unsigned threads = dxf::CDxfEntityChunks::ThreadsFor(t.Size() - t.Position(), pieceBytes);
        if (threads == 0)
            return false;
        // The common kinds are made on the reading threads; their handles and table items are given here, in
        // file order.
        const auto makeAhead = [](dxf::EntityChunk& read) {
            read.made.resize(read.entities.size());
            for (std::size_t i = 0; i < read.entities.size(); ++i)
                if (IsMadeAhead(read.entities[i].record))
                    read.made[i] = MakeAhead(read.entities[i].record, read.Sequence(read.entities[i]));
        };
        dxf::CDxfEntityChunks pieces(file, t.Position(), t.Line(), LastWhere(), pieceBytes, threads, makeAhead);
        dxf::EntityChunk chunk;
        const std::size_t sectionBegin = t.Position();
        while (pieces.Next(chunk)) {
            // The model's entities grow to about what the part of the section read so far promises for all of
            // it, rather than doubling a million times over with every entity moved at each step.
            if (const std::size_t wanted = modelEnts.size() + chunk.entities.size(); wanted > modelEnts.capacity()) {
                const double read = static_cast<double>(std::max(chunk.parsedTo, sectionBegin + 1) - sectionBegin);
                const double whole = static_cast<double>(t.Size() - sectionBegin);
                modelEnts.reserve(std::max(wanted, static_cast<std::size_t>(1.05 * wanted * whole / read)));
            }
            for (std::size_t i = 0; i < chunk.entities.size(); ++i)
                AddEntity(chunk.entities[i].record, chunk.Sequence(chunk.entities[i]), nullptr, false, &chunk.made[i]);
            logger.OnProgress(static_cast<std::uint32_t>(chunk.parsedTo >> 8),
                              static_cast<std::uint32_t>(t.Size() >> 8));
            SetLastWhere(chunk.lastWhere);
            if (chunk.error)
                throw *chunk.error;
            if (chunk.sectionEnded) {
                t.Seek(chunk.endPos, chunk.endLinesBefore);
                return true;
            }
        }
        // The last piece ends at the section's ENDSEC or is refused where the file ends without it.
        Fail(LastWhere(), "file troncato: manca ENDSEC");
    }

    std::vector<Record> m_sequence;
    std::vector<krt::Ref<CEnt>> m_madeSpare; // the room of the entities made of the last record, emptied

    void ReadEntity(const Record& r, CBlock* block, bool discard)
    {
        const char* member = dxf::SequenceMember(r);
        if (member)
            reader->ReadSequence(m_sequence, member);
        AddEntity(r, member ? Records(m_sequence) : Records(), block, discard);
    }

    // ahead: what a reading thread made of the record, where it is one of the kinds made ahead.
    void AddEntity(const Record& r, Records sequence, CBlock* block, bool discard, krt::Ref<CEnt>* ahead = nullptr)
    {
        if (discard) {
            if (m_discardCount)
                Count(m_discardCount);
            return;
        }
        if (r.Int(67) != 0) {
            Count("entità dello spazio carta");
            return;
        }
        // The room of the last entity's list is taken again: most records make one entity each.
        Out made = std::move(m_madeSpare);
        made.clear();
        if (ahead && IsMadeAhead(r))
            Take(r, std::move(*ahead), made);
        else
            Convert(r, sequence, made);
        const OurXData x(r);
        std::uint32_t drawing = 0;
        if (const std::vector<Tag>* d = x.Get(dxf::xkey::Drawing); d && !d->empty())
            drawing = static_cast<std::uint32_t>(std::max(0.0, (*d)[0].number));
        for (krt::Ref<CEnt>& ent : made) {
            if (block) {
                const IBlockQuery* query = ent->GetBlockQuery();
                if (const CBlock* inner = query ? query->GetBlock() : nullptr) {
                    const Nesting nesting = NestingBelow(*inner, *block);
                    if (nesting != Nesting::Fine) {
                        Count(nesting == Nesting::Cycle ? "blocchi che contengono se stessi"
                                                        : "blocchi annidati troppo a fondo");
                        continue;
                    }
                }
                try {
                    block->AddEnt(ent.get());
                } catch (const CCyclicGraphException&) {
                    Count("blocchi che contengono se stessi");
                }
            } else {
                modelEnts.emplace_back(std::move(ent), drawing);
            }
        }
        made.clear();
        m_madeSpare = std::move(made);
    }

    // Entities come in runs on one layer, and a survey's go from one of a few layers to another at every few
    // entities: the last one found is kept by its name in the file, and every one found before by its name too,
    // so that a change of layer neither decodes nor folds the name again.
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, CLayer*, NameHash, std::equal_to<>> layerOfName;
    std::string_view lastLayerName;
    CLayer* lastLayer = nullptr;
    CLayer* EntityLayer(const Record& r)
    {
        const std::string_view name = r.Str(8);
        if (!lastLayer || name != lastLayerName) {
            if (const auto found = layerOfName.find(name); found != layerOfName.end()) {
                lastLayer = found->second;
            } else {
                lastLayer = LayerByName(Text(name));
                layerOfName.emplace(std::string(name), lastLayer);
            }
            lastLayerName = name;
        }
        return lastLayer;
    }

    // How deep blocks may nest: deeper chains are no drawing, and would exhaust the stack of every walk.
    static constexpr int kMaxNesting = kMaxBlockNesting;
    // A bound on the work of all nesting checks of one file, so that no graph of blocks makes them slow.
    std::uint64_t nestingBudget = 50'000'000;
    enum class Nesting
    {
        Fine,
        Cycle,
        TooDeep,
    };

    // Whether putting an entity that uses inner into outer keeps the blocks a shallow graph without cycles:
    // a walk of inner's blocks down to the nesting limit, without recursion.
    Nesting NestingBelow(const CBlock& inner, const CBlock& outer)
    {
        if (&inner == &outer)
            return Nesting::Cycle;
        std::vector<std::pair<const CBlock*, int>> stack{{&inner, 1}};
        std::unordered_map<const CBlock*, int> seen{{&inner, 1}};
        while (!stack.empty()) {
            const auto [b, depth] = stack.back();
            stack.pop_back();
            CEntTable::Walk walk(b->GetEntTable());
            while (const CEnt* e = walk.GetNext()) {
                if (nestingBudget == 0)
                    return Nesting::TooDeep;
                --nestingBudget;
                const IBlockQuery* q = e->GetBlockQuery();
                const CBlock* child = q ? q->GetBlock() : nullptr;
                if (!child)
                    continue;
                if (child == &outer)
                    return Nesting::Cycle;
                if (depth + 1 > kMaxNesting)
                    return Nesting::TooDeep;
                auto [it, added] = seen.emplace(child, depth + 1);
                if (!added && it->second >= depth + 1)
                    continue;
                it->second = depth + 1;
                stack.emplace_back(child, depth + 1);
            }
        }
        return Nesting::Fine;
    }

    void Common(CEnt& ent, const Record& r)
    {
        ent.SetLayer(EntityLayer(r));
        ent.SetLtype(r.Has(6) ? FindLtype(Text(r.Str(6)), r.where) : data.GetLtypeByLayer());
        if (r.Has(420)) {
            const auto rgb = static_cast<std::uint32_t>(r.Int(420)) & 0xFFFFFF;
            ent.SetColor(dxf::NearestColorIndex(rgb));
            // Points may be a cloud's, which keeps them: counted at the commit if they are not.
            if (ent.GetType() == EntType::Point)
                trueColors[&ent] = rgb;
            else
                Count("colori veri approssimati");
        } else if (r.Has(62)) {
            const std::int64_t c = r.Int(62);
            ent.SetColor(c >= 0 && c <= 256 ? static_cast<std::int16_t>(c) : color::ByLayer);
        }
        if (r.Has(370))
            ent.SetLineWidth(dxf::LineWidthOfWeight(r.Int(370)));
        if (r.Has(48) && r.Dbl(48) > 0.0)
            ent.SetLtScale(r.Dbl(48));
        if (r.Has(39))
            ent.SetThickness(r.Dbl(39));
        if (r.Has(210)) {
            VECTOR_3D n(r.Pnt(210, {0, 0, 1}));
            if (!n.Normalize())
                n = VECTOR_3D::VctZAxis;
            if (!(n == VECTOR_3D::VctZAxis))
                ent.SetExtrusion(n);
        }
    }

    template <class T>
    krt::Ref<T> Make(const Record& r)
    {
        krt::Ref<T> ent = factory.Create<T>();
        Common(*ent, r);
        return ent;
    }

    VECTOR_3D Normal(const Record& r) const
    {
        VECTOR_3D n(r.Pnt(210, {0, 0, 1}));
        if (!n.Normalize())
            n = VECTOR_3D::VctZAxis;
        return n;
    }

    using Out = std::vector<krt::Ref<CEnt>>;

    // An entity made from its record's geometry alone joins the reading: its handle, in file order, and what
    // the record says of layer, linetype and colours.
    void Take(const Record& r, krt::Ref<CEnt> ent, Out& out)
    {
        if (!ent)
            return;
        factory.Register(*ent);
        Common(*ent, r);
        out.push_back(std::move(ent));
    }

    void Convert(const Record& r, Records seq, Out& out)
    {
        const std::string_view t = r.type;
        const OurXData x(r);
        if (t == "LINE" || t == "3DLINE") {
            Take(r, LineOf(r), out);
        } else if (t == "POINT") {
            Take(r, PointOf(r), out);
        } else if (t == "CIRCLE") {
            if (x.Kind() == dxf::xkind::Image && ImageFromXData(r, x, out))
                return;
            Take(r, CircleOf(r), out);
        } else if (t == "ARC") {
            Take(r, ArcOf(r), out);
        } else if (t == "ELLIPSE") {
            Ellipse(r, x, out);
        } else if (t == "SOLID" || t == "TRACE") {
            auto e = Make<CEntSolid>(r);
            const PNT_3D c1 = r.Pnt(10), c2 = r.Pnt(11), c3 = r.Pnt(12), c4 = r.Has(13) ? r.Pnt(13) : c3;
            // The file's corners 3 and 4 are swapped against the perimeter order.
            e->SetSolid({c1.xy(), c2.xy(), c4.xy(), c3.xy()}, c1.z);
            out.push_back(e);
            if (t == "TRACE")
                Count("TRACE come SOLID");
        } else if (t == "3DFACE") {
            auto e = Make<CEnt3DFace>(r);
            const PNT_3D c3 = r.Pnt(12);
            std::uint32_t flags = static_cast<std::uint32_t>(r.Int(70)) & 0xF;
            flags |= static_cast<std::uint32_t>(x.Number(dxf::xkey::Flags, 0, 0.0)) & ~0xFu;
            e->Set3DFace({r.Pnt(10), r.Pnt(11), c3, r.Has(13) ? r.Pnt(13) : c3}, flags);
            out.push_back(e);
        } else if (t == "TEXT") {
            SingleText(r, out);
        } else if (t == "ATTDEF") {
            auto e = Make<CEntAttdef>(r);
            e->SetText(TextRecord(r, 74));
            e->SetAttdef(Text(r.Str(2)), Text(r.Str(3)), static_cast<std::uint32_t>(r.Int(70)) & 0xF);
            out.push_back(e);
        } else if (t == "MTEXT") {
            MText(r, out);
        } else if (t == "LWPOLYLINE") {
            LwPolyline(r, x, out);
        } else if (t == "POLYLINE") {
            Polyline(r, seq, x, out);
        } else if (t == "INSERT") {
            Insert(r, seq, x, out);
        } else if (t == "DIMENSION") {
            Dimension(r, out);
        } else if (t == "ACAD_TABLE") {
            if (r.Has(2)) {
                auto e = Make<CEntInsert>(r);
                TInsertPlacement p;
                p.insertPnt = PNT_3D(0, 0, 0);
                e->SetInsert(BlockByName(Text(r.Str(2)), r.where), p);
                out.push_back(e);
            }
            Count("ACAD_TABLE come blocco");
        } else if (t == "SPLINE") {
            Spline(r, out);
        } else if (t == "LEADER") {
            std::vector<CVertex3D> v;
            for (std::size_t i = 0; i < r.xdataBegin; ++i)
                if (r.tags[i].code == 10)
                    v.push_back({PointAt(r, i)});
            if (v.size() >= 2) {
                auto e = Make<CEntPolyline3D>(r);
                e->SetCtrlPnts(std::move(v));
                out.push_back(e);
            }
            Count("LEADER come polilinea");
        } else if (t == "IMAGE") {
            auto e = Make<CEntImage>(r);
            PendingImage p;
            p.ent = e;
            p.insert = r.Pnt(10);
            p.u = VECTOR_3D(r.Pnt(11, {1, 0, 0}));
            p.v = VECTOR_3D(r.Pnt(12, {0, 1, 0}));
            if (const std::vector<Tag>* exact = x.Get(dxf::xkey::Placement); exact && exact->size() == 3) {
                TImagePlacement placement;
                placement.insertPnt = p.insert;
                placement.scaleX = (*exact)[0].number;
                placement.scaleY = (*exact)[1].number;
                placement.rotation = (*exact)[2].number;
                p.exact = placement;
            }
            if (const Tag* h = r.Find(340))
                h->ToHandle(p.defHandle);
            p.visible = (r.Int(70, 1) & 1) != 0;
            if (r.Int(280) != 0) {
                for (std::size_t i = 0; i < r.xdataBegin; ++i)
                    if (r.tags[i].code == 14)
                        p.clip.push_back(PointAt(r, i).xy());
                const bool finite = std::all_of(p.clip.begin(), p.clip.end(), [](const PNT_2D& q) {
                    return std::isfinite(q.x) && std::isfinite(q.y);
                });
                if (p.clip.size() < 2 || !finite)
                    p.clip.clear();
            }
            images.push_back(std::move(p));
            out.push_back(e);
        } else if (t == "HATCH") {
            Hatch(r, out);
        } else if (t == "MESH") {
            Mesh(r, out);
        } else {
            Count(t);
        }
    }

    // The dimension-style overrides of a record (extended data "ACAD", "DSTYLE"): group code, value.
    bool DimOverrides(const Record& r, TDimStyle& style)
    {
        bool any = false, acad = false, inList = false;
        for (std::size_t i = r.xdataBegin; i < r.tags.size(); ++i) {
            const Tag& t = r.tags[i];
            if (t.code == 1001) {
                acad = t.text == "ACAD";
                inList = false;
                continue;
            }
            if (!acad)
                continue;
            if (t.code == 1002) {
                inList = t.text == "{";
                continue;
            }
            if (!inList || t.code != 1070 || i + 1 >= r.tags.size())
                continue;
            const int code = static_cast<int>(t.number);
            const Tag& value = r.tags[++i];
            if (code == 3 && value.code == 1000) {
                SplitPost(Text(value.text), style);
                any = true;
                continue;
            }
            if (code == 340 && value.code == 1005) {
                std::uint64_t h = 0;
                if (value.ToHandle(h))
                    if (auto it = styleByHandle.find(h); it != styleByHandle.end()) {
                        style.textStyle = it->second;
                        any = true;
                    }
                continue;
            }
            for (const dxf::DimVarRow& row : dxf::DimVarRows())
                if (row.code == code && value.code >= 1040 && value.code <= 1071) {
                    dxf::SetDimVarValue(row, style, value.number);
                    any = true;
                }
        }
        return any;
    }

    // Linear, aligned and three-point angular dimensions become ours, keeping the file's block as their
    // ready block; the other kinds show as inserts of their blocks.
    void Dimension(const Record& r, Out& out)
    {
        const std::int64_t flags = r.Int(70);
        const std::int64_t kind = flags & 0x7;
        CBlock* block = r.Has(2) ? BlockByName(Text(r.Str(2)), r.where) : nullptr;
        krt::Ref<CEntDimension> dim;
        if (kind == 0)
            dim = Make<CEntDimensionLinear>(r);
        else if (kind == 1)
            dim = Make<CEntDimensionAligned>(r);
        else if (kind == 5)
            dim = Make<CEntDimensionAngular3Pt>(r);
        if (!dim) {
            if (block) {
                auto e = Make<CEntInsert>(r);
                e->SetInsert(block, TInsertPlacement{});
                out.push_back(e);
            }
            Count("DIMENSION come blocco");
            return;
        }
        CDimStyle* base = dimStyles.Find(Text(r.Str(3, "Standard")));
        if (!base)
            base = qor::FindDimStyle(data, Text(r.Str(3, "Standard")));
        if (!base)
            base = data.GetDataTables().GetCurDimStyle().GetBaseDimStyle();
        dim->SetBaseDimStyle(base);
        TDimStyle style = base ? base->GetData() : TDimStyle{};
        if (DimOverrides(r, style))
            dim->OverrideDimStyle(style);
        dim->SetTextEntered(Text(r.Str(1)));
        const krt::geom::CEcs ecs(Normal(r));
        if (kind == 0)
            static_cast<CEntDimensionLinear&>(*dim).SetDimension(r.Pnt(13), r.Pnt(14), r.Pnt(10),
                                                                 r.Dbl(50) * kDegToRad);
        else if (kind == 1)
            static_cast<CEntDimensionAligned&>(*dim).SetDimension(r.Pnt(13), r.Pnt(14), r.Pnt(10));
        else
            static_cast<CEntDimensionAngular3Pt&>(*dim).SetDimension(r.Pnt(15), r.Pnt(13), r.Pnt(14),
                                                                     ecs.ToRefSys(r.Pnt(10)));
        if ((flags & 128) != 0)
            dim->SetTextPlacement(r.Pnt(11), true);
        if (block)
            dim->SetBlock(block);
        out.push_back(dim);
    }

    // A cursor over the groups of a record, for the ones whose meaning depends on their order (hatches).
    struct Cursor
    {
        const Record& r;
        std::size_t i = 0;
        bool AtEnd() const { return i >= r.xdataBegin; }
        const Tag* Peek() const { return AtEnd() ? nullptr : &r.tags[i]; }
        // The next group if it has the code, else null (the cursor stays).
        const Tag* Take(int code)
        {
            if (AtEnd() || r.tags[i].code != code)
                return nullptr;
            return &r.tags[i++];
        }
        double Num(int code, double fallback = 0.0)
        {
            const Tag* t = Take(code);
            return t ? t->number : fallback;
        }
        // Skips to the next group with the code; false at the end.
        bool SeekTo(int code)
        {
            while (!AtEnd() && r.tags[i].code != code)
                ++i;
            return !AtEnd();
        }
        PNT_2D Pnt(int code)
        {
            const double x = Num(code);
            return PNT_2D(x, Num(code + 10));
        }
    };

    // A hatch: its boundaries with every kind of edge, its pattern lines taken back to the pattern's own
    // scale and angle, and its island style; the block is generated from them.
    void Hatch(const Record& r, Out& out)
    {
        THatchDef def;
        Cursor c{r};
        c.SeekTo(10);
        c.Num(10);
        c.Num(20);
        def.elevation = c.Num(30);
        if (!c.SeekTo(2))
            return;
        const krt::String name = Text(c.Take(2)->text);
        const bool solid = c.Num(70) != 0.0;
        c.SeekTo(91);
        const std::int64_t loops = static_cast<std::int64_t>(c.Num(91));
        for (std::int64_t loop = 0; loop < loops && !c.AtEnd(); ++loop) {
            if (!c.SeekTo(92))
                break;
            const auto flags = static_cast<std::uint32_t>(c.Num(92));
            // Whether a loop is a polyline shows in what it holds: the flag itself is not kept.
            def.boundaries.AddNewBdry(flags & 0x11);
            if ((flags & 2) != 0) {
                const bool bulges = c.Num(72) != 0.0;
                c.Take(73);
                const std::int64_t n = static_cast<std::int64_t>(c.Num(93));
                for (std::int64_t v = 0; v < n && c.Peek() && c.Peek()->code == 10; ++v) {
                    const PNT_2D p = c.Pnt(10);
                    const double bulge = bulges ? c.Num(42) : 0.0;
                    def.boundaries.AddPolylinePntToCurBdry(p, bulge);
                }
            } else {
                const std::int64_t n = static_cast<std::int64_t>(c.Num(93));
                for (std::int64_t e = 0; e < n && c.Peek() && c.Peek()->code == 72; ++e)
                    HatchEdge(c, def.boundaries);
            }
            // The source objects the boundary was made from are not kept.
            const std::int64_t sources = static_cast<std::int64_t>(c.Num(97));
            for (std::int64_t k = 0; k < sources && c.Take(330); ++k) {
            }
        }
        def.islandStyle = static_cast<std::uint32_t>(std::clamp(c.Num(75), 0.0, 2.0));
        c.Take(76);
        const double angle = c.Num(52) * kDegToRad;
        const double scale = c.Num(41, 1.0);
        def.angle = angle;
        def.scale = scale != 0.0 ? scale : 1.0;
        c.Take(77);
        std::vector<THatchLine> lines;
        const std::int64_t n = static_cast<std::int64_t>(c.Num(78));
        const double cosA = std::cos(-angle), sinA = std::sin(-angle);
        auto back = [&](double x, double y) {
            return PNT_2D((x * cosA - y * sinA) / def.scale, (x * sinA + y * cosA) / def.scale);
        };
        for (std::int64_t k = 0; k < n && c.Peek() && c.Peek()->code == 53; ++k) {
            THatchLine line;
            line.angle = c.Num(53) * kDegToRad - angle;
            const double bx = c.Num(43);
            const double by = c.Num(44);
            line.origin = back(bx, by);
            // The file gives the offset in the drawing's axes; the pattern keeps it along and across its line.
            const double ox = c.Num(45);
            const double oy = c.Num(46);
            const double turn = line.angle + angle;
            line.offset = krt::geom::VECTOR_2D((ox * std::cos(turn) + oy * std::sin(turn)) / def.scale,
                                               (oy * std::cos(turn) - ox * std::sin(turn)) / def.scale);
            const std::int64_t dashes = static_cast<std::int64_t>(c.Num(79));
            for (std::int64_t d = 0; d < dashes && c.Peek() && c.Peek()->code == 49; ++d)
                line.dashes.push_back(c.Num(49) / def.scale);
            lines.push_back(std::move(line));
        }
        c.Take(47);
        if (c.SeekTo(98)) {
            const std::int64_t seeds = static_cast<std::int64_t>(c.Num(98));
            if (seeds > 0 && c.Peek() && c.Peek()->code == 10)
                def.seedPnt = c.Pnt(10);
        }
        def.pattern = solid ? CHatchType::Solid() : CHatchType(name, std::move(lines));
        if (def.boundaries.GetNoBdrys() == 0)
            return;
        bool cut = false;
        krt::Ref<CEntHatch> e =
            CreateEntHatch(&data, def.pattern, def.scale, def.angle, def.elevation, def.boundaries, cut);
        if (!e)
            return;
        Common(*e, r);
        e->SetPnt(def.seedPnt);
        if (def.islandStyle != e->GetDef().islandStyle)
            e->SetDef(def, &factory);
        if (cut || e->WasCut())
            Count("tratteggi troncati al limite di entità");
        out.push_back(e);
    }

    void HatchEdge(Cursor& c, CHatchBdryCollection& b)
    {
        const std::int64_t type = static_cast<std::int64_t>(c.Num(72));
        switch (type) {
        case 1: {
            const PNT_2D a = c.Pnt(10);
            b.AddLineToCurBdry(a, c.Pnt(11));
            break;
        }
        case 2: {
            const PNT_2D centre = c.Pnt(10);
            const double radius = c.Num(40), start = c.Num(50), end = c.Num(51);
            const bool ccw = c.Num(73, 1.0) != 0.0;
            // Clockwise arcs keep their angles measured clockwise.
            const double sign = ccw ? 1.0 : -1.0;
            b.AddArcToCurBdry(centre, radius, sign * start * kDegToRad, sign * end * kDegToRad, ccw);
            break;
        }
        case 3: {
            const PNT_2D centre = c.Pnt(10);
            const PNT_2D major = c.Pnt(11);
            const double ratio = c.Num(40), start = c.Num(50), end = c.Num(51);
            const bool ccw = c.Num(73, 1.0) != 0.0;
            const double sign = ccw ? 1.0 : -1.0;
            b.AddEllipseArcToCurBdry(centre, krt::geom::VECTOR_2D(major), ratio, sign * start * kDegToRad,
                                     sign * end * kDegToRad, ccw);
            break;
        }
        case 4: {
            dxf::SplineData spline;
            spline.degree = static_cast<int>(c.Num(94, 3));
            c.Take(73);
            c.Take(74);
            const std::int64_t knots = static_cast<std::int64_t>(c.Num(95));
            const std::int64_t control = static_cast<std::int64_t>(c.Num(96));
            for (std::int64_t k = 0; k < knots && c.Peek() && c.Peek()->code == 40; ++k)
                spline.knots.push_back(c.Num(40));
            for (std::int64_t k = 0; k < control && c.Peek() && c.Peek()->code == 10; ++k) {
                const PNT_2D p = c.Pnt(10);
                spline.control.emplace_back(p.x, p.y, 0.0);
                if (c.Peek() && c.Peek()->code == 42)
                    spline.weights.push_back(c.Num(42));
            }
            if (const Tag* fit = c.Take(97)) {
                for (std::int64_t k = 0; k < static_cast<std::int64_t>(fit->number) && c.Peek() && c.Peek()->code == 11;
                     ++k) {
                    const PNT_2D p = c.Pnt(11);
                    spline.fit.emplace_back(p.x, p.y, 0.0);
                }
            }
            while (c.Peek() &&
                   (c.Peek()->code == 12 || c.Peek()->code == 22 || c.Peek()->code == 13 || c.Peek()->code == 23))
                ++c.i;
            const std::vector<PNT_3D> pts = dxf::SampleSpline(spline);
            for (std::size_t k = 1; k < pts.size(); ++k)
                b.AddLineToCurBdry(pts[k - 1].xy(), pts[k].xy());
            Count("spline nei contorni dei tratteggi");
            break;
        }
        default:
            ++c.i;
            break;
        }
    }

    // A point of a group 10 at tag index i with its 20 and 30.
    static PNT_3D PointAt(const Record& r, std::size_t i)
    {
        PNT_3D p(r.tags[i].number, 0.0, 0.0);
        const int base = r.tags[i].code;
        for (std::size_t j = i + 1; j < r.xdataBegin && j <= i + 2; ++j) {
            if (r.tags[j].code == base + 10)
                p.y = r.tags[j].number;
            else if (r.tags[j].code == base + 20)
                p.z = r.tags[j].number;
        }
        return p;
    }

    void Ellipse(const Record& r, const OurXData& x, Out& out)
    {
        const VECTOR_3D n = Normal(r);
        const krt::geom::CEcs ecs(n);
        const PNT_3D center = ecs.ToRefSys(r.Pnt(10));
        const VECTOR_3D major = ecs.VectorToRefSys(VECTOR_3D(r.Pnt(11, {1, 0, 0})));
        const double r1 = std::hypot(major.x, major.y);
        const double ratio = std::fabs(r.Dbl(40, 1.0));
        CEntEllipse::Values v;
        v.center = center;
        v.radius1 = r1;
        v.radius2 = r1 * ratio;
        v.rotation = std::atan2(major.y, major.x);
        v.startParam = r.Dbl(41, 0.0);
        v.endParam = r.Dbl(42, 2.0 * std::numbers::pi);
        if (std::fabs(v.endParam - v.startParam - 2.0 * std::numbers::pi) < 1e-12 ||
            (v.startParam == 0.0 && std::fabs(v.endParam - 2.0 * std::numbers::pi) < 1e-9))
            v.startParam = v.endParam = 0.0;
        // Our own values, when the file's geometry still agrees with them (no other program changed it).
        if (const std::vector<Tag>* exact = x.Get(dxf::xkey::Ellipse); exact && exact->size() == 8) {
            CEntEllipse::Values w;
            w.center = PNT_3D((*exact)[0].number, (*exact)[1].number, (*exact)[2].number);
            w.radius1 = (*exact)[3].number;
            w.radius2 = (*exact)[4].number;
            w.rotation = (*exact)[5].number;
            w.startParam = (*exact)[6].number;
            w.endParam = (*exact)[7].number;
            const double scale = std::max({1.0, std::fabs(v.center.x), std::fabs(v.center.y), v.radius1});
            const double tolerance = 1e-9 * scale;
            const bool sameAxes =
                (std::fabs(w.radius1 - v.radius1) <= tolerance && std::fabs(w.radius2 - v.radius2) <= tolerance) ||
                (std::fabs(w.radius2 - v.radius1) <= tolerance && std::fabs(w.radius1 - v.radius2) <= tolerance);
            if (w.center.dist(v.center) <= tolerance && sameAxes)
                v = w;
        }
        auto e = Make<CEntEllipse>(r);
        e->SetEllipse(v);
        out.push_back(e);
    }

    static TextJust JustOf(std::int64_t h, std::int64_t v)
    {
        if (h == 4)
            return TextJust::MiddleCenter;
        if (h < 0 || h > 2)
            h = 0;
        switch (v) {
        case 1:
            return static_cast<TextJust>(static_cast<int>(TextJust::BottomLeft) + h);
        case 2:
            return static_cast<TextJust>(static_cast<int>(TextJust::MiddleLeft) + h);
        case 3:
            return static_cast<TextJust>(static_cast<int>(TextJust::TopLeft) + h);
        default:
            return static_cast<TextJust>(h);
        }
    }

    TEXT_3D TextRecord(const Record& r, int verticalCode)
    {
        const std::int64_t h = r.Int(72), v = r.Int(verticalCode);
        double rotation = r.Dbl(50) * kDegToRad;
        PNT_3D anchor = r.Pnt(10);
        TextJust just = JustOf(h, v);
        const bool spanned = h == 3 || h == 5;
        double span = 0.0;
        if (spanned) {
            // Aligned and fitted texts run from their start point to their end point: kept as left-aligned texts
            // in that direction, their height (aligned) or width (fitted) set so that they still end there.
            const PNT_3D end = r.Pnt(11);
            span = end.dist2D(anchor);
            if (span > 0.0)
                rotation = anchor.angle(end);
            just = TextJust::Left;
            Count("testi allineati o adattati");
        } else if (just != TextJust::Left && r.Has(11)) {
            anchor = r.Pnt(11);
        }
        const double height = r.Dbl(40, 1.0);
        CTextContext ctx(Text(r.Str(1)), height > 0 ? height : 1.0, r.Dbl(51) * kDegToRad, r.Dbl(41, 1.0), rotation);
        if (ctx.GetWidthFactor() <= 0.0)
            ctx.SetWidthFactor(1.0);
        TEXT_3D text(ctx, StyleByName(Text(r.Str(7))), anchor, just,
                     static_cast<std::uint16_t>(r.Int(71) & (textflag::Backward | textflag::UpsideDown)));
        if (spanned && span > 0.0) {
            double x[4], y[4];
            text.GetExtremes(x, y);
            const double natural = std::hypot(x[1] - x[0], y[1] - y[0]);
            const double factor = natural > 0.0 ? span / natural : 1.0;
            if (std::isfinite(factor) && factor > 0.0) {
                if (h == 3)
                    text.Context().SetHeight(text.Context().GetHeight() * factor);
                else
                    text.Context().SetWidthFactor(text.Context().GetWidthFactor() * factor);
            }
        }
        return text;
    }

    void SingleText(const Record& r, Out& out)
    {
        auto e = Make<CEntText>(r);
        e->SetText(TextRecord(r, 73));
        out.push_back(e);
    }

    // MTEXT as one text per line, its formatting codes dropped.
    void MText(const Record& whole, Out& out)
    {
        // The column data after the embedded-object marker repeats codes of the text itself (10, 11, 40,
        // 71...) with other meanings: read only what comes before it.
        Record r = whole;
        for (std::size_t i = 0; i < r.xdataBegin; ++i)
            if (r.tags[i].code == 101) {
                r.xdataBegin = i;
                break;
            }
        std::string raw;
        for (std::size_t i = 0; i < r.xdataBegin; ++i)
            if (r.tags[i].code == 3)
                raw += r.tags[i].text;
        for (std::size_t i = 0; i < r.xdataBegin; ++i)
            if (r.tags[i].code == 1)
                raw += r.tags[i].text;
        const double height = r.Dbl(40, 1.0) > 0 ? r.Dbl(40, 1.0) : 1.0;
        CStyle* style = StyleByName(Text(r.Str(7)));
        std::vector<std::string> lines = WrapLines(MTextLines(raw), r.Dbl(41), height, style);
        const VECTOR_3D n = Normal(r);
        const krt::geom::CEcs ecs(n);
        double rotation = r.Dbl(50) * kDegToRad;
        if (r.Has(11)) {
            const VECTOR_3D dir = ecs.VectorToRefSys(VECTOR_3D(r.Pnt(11)));
            if (std::hypot(dir.x, dir.y) > 0.0)
                rotation = std::atan2(dir.y, dir.x);
        }
        const std::int64_t attach = std::clamp<std::int64_t>(r.Int(71, 1), 1, 9);
        const int column = static_cast<int>((attach - 1) % 3), row = static_cast<int>((attach - 1) / 3);
        const TextJust just = static_cast<TextJust>(static_cast<int>(TextJust::TopLeft) + column);
        const double spacing = height * 5.0 / 3.0 * (r.Dbl(44, 1.0) > 0 ? r.Dbl(44, 1.0) : 1.0);
        // The insertion point is where the attachment point of the whole block of lines lies.
        const double blockHeight = spacing * static_cast<double>(lines.size() - 1) + height;
        const double shift = row == 0 ? 0.0 : row == 1 ? blockHeight / 2.0 : blockHeight;
        PNT_3D base = ecs.ToRefSys(r.Pnt(10));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double down = static_cast<double>(i) * spacing - shift;
            PNT_3D p(base.x + std::sin(rotation) * down, base.y - std::cos(rotation) * down, base.z);
            auto e = Make<CEntText>(r);
            e->SetText(TEXT_3D(CTextContext(Text(lines[i]), height, 0.0, 1.0, rotation), style, p, just));
            out.push_back(e);
        }
        Count("MTEXT come testi");
    }

    // The paragraphs broken at spaces so that no line is wider than the text's reference width (none: as they are).
    std::vector<std::string> WrapLines(std::vector<std::string> paragraphs, double width, double height, CStyle* style)
    {
        if (!(width > 0.0) || !std::isfinite(width))
            return paragraphs;
        const auto wide = [&](const std::string& line) {
            double x[4], y[4];
            TEXT_3D(CTextContext(Text(line), height), style, PNT_3D()).GetExtremes(x, y);
            return x[1] - x[0] > width;
        };
        std::vector<std::string> lines;
        for (const std::string& paragraph : paragraphs) {
            std::string line;
            std::size_t start = 0;
            while (start <= paragraph.size()) {
                std::size_t end = paragraph.find(' ', start);
                if (end == std::string::npos)
                    end = paragraph.size();
                const std::string word = paragraph.substr(start, end - start);
                std::string longer = line;
                if (!longer.empty())
                    longer += ' ';
                longer += word;
                if (!line.empty() && wide(longer)) {
                    lines.push_back(std::move(line));
                    line = word;
                } else {
                    line = std::move(longer);
                }
                start = end + 1;
            }
            lines.push_back(std::move(line));
        }
        return lines;
    }

    static std::vector<std::string> MTextLines(std::string_view s)
    {
        std::vector<std::string> lines(1);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '{' || c == '}')
                continue;
            if (c == '\\' && i + 1 < s.size()) {
                const char k = s[i + 1];
                if (k == 'P' || k == 'p') {
                    lines.emplace_back();
                    ++i;
                } else if (k == '\\' || k == '{' || k == '}') {
                    lines.back() += k;
                    ++i;
                } else if (k == 'U' || k == 'u') {
                    lines.back() += c; // a character escape, decoded later
                } else if (k == '~') {
                    lines.back() += ' ';
                    ++i;
                } else if (std::string_view("LlOoKkNn").find(k) != std::string_view::npos) {
                    ++i;
                } else if (k == 'S') {
                    // Stacked fraction: "a^b;" shown as "a/b".
                    const std::size_t end = s.find(';', i);
                    std::string_view body = s.substr(i + 2, end == std::string_view::npos ? s.npos : end - i - 2);
                    for (char b : body)
                        lines.back() += (b == '^' || b == '#') ? '/' : b;
                    i = end == std::string_view::npos ? s.size() : end;
                } else {
                    // Codes with a value up to ';' (\A1; \H2.5x; \fArial|b0;, \C1; ...).
                    const std::size_t end = s.find(';', i);
                    i = end == std::string_view::npos ? s.size() : end;
                }
                continue;
            }
            lines.back() += c;
        }
        return lines;
    }

    void LwPolyline(const Record& r, const OurXData& x, Out& out)
    {
        std::vector<CVertex2D> v;
        for (std::size_t i = 0; i < r.xdataBegin; ++i) {
            const Tag& t = r.tags[i];
            switch (t.code) {
            case 10:
                v.push_back(CVertex2D::Create(PNT_2D(t.number, 0.0)));
                break;
            case 20:
                if (!v.empty())
                    v.back().pos.y = t.number;
                break;
            case 40:
                if (!v.empty())
                    v.back().startWidth = t.number;
                break;
            case 41:
                if (!v.empty())
                    v.back().endWidth = t.number;
                break;
            case 42:
                if (!v.empty())
                    v.back().bulge = std::isfinite(t.number) ? t.number : 0.0;
                break;
            default:
                break;
            }
        }
        if (v.empty())
            return;
        const std::int64_t flags = r.Int(70);
        if (x.Kind() == dxf::xkind::Polygon) {
            if (ImageFromXData(r, x, out))
                return;
            auto e = Make<CEntPolygon>(r);
            const krt::geom::CEcs ecs(Normal(r));
            std::vector<PNT_3D> pts;
            pts.reserve(v.size());
            for (const CVertex2D& c : v)
                pts.push_back(ecs.ToWorld(PNT_3D(c.pos, r.Dbl(38))));
            e->SetCtrlPnts(std::move(pts));
            e->SetFilled(x.Number(dxf::xkey::Filled, 0, 0.0) != 0.0);
            out.push_back(e);
            return;
        }
        auto e = Make<CEntPolyline2D>(r);
        e->SetCtrlPnts(std::move(v));
        e->SetElevation(r.Dbl(38));
        e->SetConstantWidth(r.Dbl(43));
        e->Close((flags & 1) != 0);
        e->SetLtGen((flags & 128) != 0);
        out.push_back(e);
    }

    void Polyline(const Record& r, Records seq, const OurXData& x, Out& out)
    {
        if (x.Kind() == dxf::xkind::Image && ImageFromXData(r, x, out))
            return;
        if (x.Kind() == dxf::xkind::Ellipse && EllipseFromXData(r, x, out))
            return;
        const std::int64_t flags = r.Int(70);
        const bool closed = (flags & 1) != 0;
        if ((flags & 64) != 0) {
            PolyfaceMesh(r, seq, x, out);
            return;
        }
        if ((flags & 16) != 0) {
            PolygonMesh(r, seq, out);
            return;
        }
        const PolyCurve curve = CurveOf(r);
        auto isControl = [&](const Record& vr) { return IsControlVertex(vr, curve); };
        if ((flags & 8) != 0) {
            if (x.Kind() == dxf::xkind::Polygon) {
                if (ImageFromXData(r, x, out))
                    return;
                std::vector<PNT_3D> pts;
                pts.reserve(seq.size());
                for (const Record& vr : seq)
                    pts.push_back(vr.Pnt(10));
                auto e = Make<CEntPolygon>(r);
                e->SetCtrlPnts(std::move(pts));
                e->SetFilled(x.Number(dxf::xkey::Filled, 0, 0.0) != 0.0);
                out.push_back(e);
                return;
            }
            std::vector<CVertex3D> v;
            for (const Record& vr : seq)
                if (isControl(vr))
                    v.push_back({vr.Pnt(10)});
            if (v.empty())
                return;
            auto e = Make<CEntPolyline3D>(r);
            e->SetCtrlPnts(std::move(v));
            e->SetCurve(curve);
            e->Close(closed);
            e->SetLtGen((flags & 128) != 0);
            e->DoSetWidth(x.Number(dxf::xkey::Width, 0, 0.0));
            out.push_back(e);
            return;
        }
        if (x.Kind() == dxf::xkind::Polygon) {
            if (ImageFromXData(r, x, out))
                return;
            const krt::geom::CEcs ecs(Normal(r));
            std::vector<PNT_3D> pts;
            pts.reserve(seq.size());
            for (const Record& vr : seq)
                pts.push_back(ecs.ToWorld(PNT_3D(vr.Pnt(10).xy(), r.Pnt(10).z)));
            auto e = Make<CEntPolygon>(r);
            e->SetCtrlPnts(std::move(pts));
            e->SetFilled(x.Number(dxf::xkey::Filled, 0, 0.0) != 0.0);
            out.push_back(e);
            return;
        }
        Take(r, FlatPolylineOf(r, seq), out);
    }

    // A triangulation written in parts, joined again: vertices shared by parts are one vertex.
    struct VertexKey
    {
        double x, y, z;
        friend bool operator==(const VertexKey&, const VertexKey&) = default;
    };
    struct VertexKeyHash
    {
        std::size_t operator()(const VertexKey& k) const noexcept
        {
            const std::hash<double> h;
            return h(k.x) ^ (h(k.y) * 31) ^ (h(k.z) * 1000003);
        }
    };
    struct TrisParts
    {
        TrisParts() {} // declared, so that clang sees it constructible while the reader is incomplete
        krt::Ref<CEntTris> ent;
        CTris tris;
        std::unordered_map<VertexKey, std::uint32_t, VertexKeyHash> index;
        std::int64_t next = 0;
        std::int64_t count = 0;
    };
    std::optional<TrisParts> trisParts;

    void Triangulation(const Record& r, const OurXData& x, const std::vector<PNT_3D>& vertices,
                       const std::vector<std::array<std::int64_t, 4>>& faces, Out& out)
    {
        const std::vector<Tag>* part = x.Get(dxf::xkey::Part);
        const std::int64_t index = part && part->size() == 2 ? static_cast<std::int64_t>((*part)[0].number) : 0;
        const std::int64_t count = part && part->size() == 2 ? static_cast<std::int64_t>((*part)[1].number) : 1;
        if (trisParts && (index != trisParts->next || count != trisParts->count)) {
            Count("triangolazioni incomplete");
            trisParts.reset();
        }
        if (!trisParts) {
            if (index != 0) {
                Count("triangolazioni incomplete");
                return;
            }
            trisParts.emplace();
            trisParts->ent = Make<CEntTris>(r);
            trisParts->count = count;
        }
        TrisParts& acc = *trisParts;
        std::vector<std::uint32_t> global;
        global.reserve(vertices.size());
        for (const PNT_3D& p : vertices) {
            if (count == 1) {
                global.push_back(acc.tris.AddVertex(p));
                continue;
            }
            auto [it, added] = acc.index.emplace(VertexKey{p.x, p.y, p.z}, 0);
            if (added)
                it->second = acc.tris.AddVertex(p);
            global.push_back(it->second);
        }
        std::uint32_t invalid = 0;
        for (const auto& f : faces) {
            std::uint32_t v[3];
            bool ok = true;
            for (int k = 0; k < 3; ++k) {
                const std::int64_t i = std::llabs(f[static_cast<std::size_t>(k)]);
                ok = ok && i >= 1 && i <= static_cast<std::int64_t>(global.size());
                v[k] = ok ? global[static_cast<std::size_t>(i - 1)] : 0;
            }
            if (!ok || !acc.tris.AddTriangle(v[0], v[1], v[2]))
                ++invalid;
        }
        if (invalid)
            Count("triangoli non validi", invalid);
        if (++acc.next == acc.count) {
            acc.ent->SetTris(std::move(acc.tris));
            out.push_back(acc.ent);
            trisParts.reset();
        }
    }

    void PolyfaceMesh(const Record& r, Records seq, const OurXData& x, Out& out)
    {
        std::vector<PNT_3D> vertices;
        std::vector<std::array<std::int64_t, 4>> faces;
        for (const Record& vr : seq) {
            const std::int64_t vf = vr.Int(70);
            if ((vf & 64) != 0)
                vertices.push_back(vr.Pnt(10));
            else if ((vf & 128) != 0)
                faces.push_back({vr.Int(71), vr.Int(72), vr.Int(73), vr.Int(74)});
        }
        auto vertex = [&](std::int64_t index, PNT_3D& p) {
            const std::int64_t i = std::llabs(index);
            if (i < 1 || i > static_cast<std::int64_t>(vertices.size()))
                return false;
            p = vertices[static_cast<std::size_t>(i - 1)];
            return true;
        };
        if (x.Kind() == dxf::xkind::Triangulation) {
            Triangulation(r, x, vertices, faces, out);
            return;
        }
        for (const auto& f : faces) {
            std::array<PNT_3D, 4> c;
            if (!vertex(f[0], c[0]) || !vertex(f[1], c[1]) || !vertex(f[2], c[2]))
                continue;
            if (!vertex(f[3], c[3]))
                c[3] = c[2];
            std::uint32_t hidden = 0;
            for (int i = 0; i < 4; ++i)
                if (f[static_cast<std::size_t>(i)] < 0)
                    hidden |= 1u << i;
            auto e = Make<CEnt3DFace>(r);
            e->Set3DFace(c, hidden);
            out.push_back(e);
        }
        Count("maglie poligonali come facce 3D");
    }

    // A subdivision mesh as 3D faces of its base level: faces of more than four sides split in a fan whose
    // inner edges are hidden.
    void Mesh(const Record& r, Out& out)
    {
        Cursor c{r};
        if (!c.SeekTo(92))
            return;
        const std::int64_t count = static_cast<std::int64_t>(c.Num(92));
        std::vector<PNT_3D> vertices;
        for (std::int64_t i = 0; i < count && c.Peek() && c.Peek()->code == 10; ++i) {
            const PNT_2D xy = c.Pnt(10);
            vertices.emplace_back(xy.x, xy.y, c.Num(30));
        }
        if (!c.SeekTo(93))
            return;
        const std::int64_t size = static_cast<std::int64_t>(c.Num(93));
        std::vector<std::int64_t> list;
        for (std::int64_t i = 0; i < size && c.Peek() && c.Peek()->code == 90; ++i)
            list.push_back(static_cast<std::int64_t>(c.Num(90)));
        const auto valid = [&](std::int64_t index) {
            return index >= 0 && index < static_cast<std::int64_t>(vertices.size());
        };
        for (std::size_t at = 0; at < list.size();) {
            const std::int64_t sides = list[at];
            if (sides < 3 || sides > static_cast<std::int64_t>(list.size() - at - 1))
                break;
            const std::int64_t* face = &list[at + 1];
            at += static_cast<std::size_t>(sides) + 1;
            if (!std::all_of(face, face + sides, valid))
                continue;
            const auto v = [&](std::int64_t k) { return vertices[static_cast<std::size_t>(face[k])]; };
            if (sides <= 4) {
                auto e = Make<CEnt3DFace>(r);
                e->Set3DFace({v(0), v(1), v(2), v(sides - 1)}, 0);
                out.push_back(e);
                continue;
            }
            for (std::int64_t k = 1; k + 1 < sides; ++k) {
                std::uint32_t hidden = 4; // the third corner is given twice
                if (k > 1)
                    hidden |= 1;
                if (k + 2 < sides)
                    hidden |= 8;
                auto e = Make<CEnt3DFace>(r);
                e->Set3DFace({v(0), v(k), v(k + 1), v(k + 1)}, hidden);
                out.push_back(e);
            }
        }
        Count("MESH come facce 3D");
    }

    void PolygonMesh(const Record& r, Records seq, Out& out)
    {
        const std::int64_t m = r.Int(71), n = r.Int(72);
        const bool closedM = (r.Int(70) & 1) != 0, closedN = (r.Int(70) & 32) != 0;
        if (m < 2 || n < 2 || m * n > static_cast<std::int64_t>(seq.size()))
            return;
        auto at = [&](std::int64_t i, std::int64_t j) {
            return seq[static_cast<std::size_t>((i % m) * n + (j % n))].Pnt(10);
        };
        for (std::int64_t i = 0; i < (closedM ? m : m - 1); ++i)
            for (std::int64_t j = 0; j < (closedN ? n : n - 1); ++j) {
                auto e = Make<CEnt3DFace>(r);
                e->Set3DFace({at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)}, 0);
                out.push_back(e);
            }
        Count("maglie poligonali come facce 3D");
    }

    void Insert(const Record& r, Records attribs, const OurXData& x, Out& out)
    {
        const krt::String name = Text(r.Str(2));
        if (name.IsEmpty())
            return;
        TInsertPlacement p;
        p.insertPnt = r.Pnt(10);
        p.scaleX = r.Dbl(41, 1.0);
        p.scaleY = r.Dbl(42, 1.0);
        p.scaleZ = r.Dbl(43, 1.0);
        p.rotation = r.Dbl(50) * kDegToRad;
        p.columns = static_cast<std::uint16_t>(std::clamp<std::int64_t>(r.Int(70, 1), 1, 32767));
        p.rows = static_cast<std::uint16_t>(std::clamp<std::int64_t>(r.Int(71, 1), 1, 32767));
        p.columnSpacing = r.Dbl(44);
        p.rowSpacing = r.Dbl(45);
        if (static_cast<std::uint64_t>(p.columns) * p.rows > 1000000) {
            p.columns = p.rows = 1;
            Count("schiere troppo grandi");
        }
        if (x.Kind() == dxf::xkind::PointCloud) {
            CBlock* cloudBlock = BlockByName(name, r.where);
            const PNT_3D ref(x.Number(dxf::xkey::RefPnt, 0, 0.0), x.Number(dxf::xkey::RefPnt, 1, 0.0),
                             x.Number(dxf::xkey::RefPnt, 2, 0.0));
            krt::Ref<krt::CPntCld> cloud = krt::MakeRef<krt::CPntCld>(ref);
            cloud->Reserve(cloudBlock->GetNoEnts());
            CEntTable::Walk walk(cloudBlock->GetEntTable());
            while (const CEnt* member = walk.GetNext())
                if (member->GetType() == EntType::Point) {
                    auto color = trueColors.find(member);
                    cloud->AddPnt(static_cast<const CEntPnt*>(member)->GetPnt(),
                                  color == trueColors.end() ? krt::CPntCld::kNoColor : color->second);
                }
            cloud->ComputeTree();
            auto e = Make<CEntPntCld>(r);
            e->SetPntCld(std::move(cloud));
            if (blocks.Find(name) == cloudBlock)
                cloudBlocks.insert(cloudBlock);
            out.push_back(e);
            return;
        }
        krt::Ref<CEntBlockInsert> e;
        if (x.Kind() == dxf::xkind::FixedInsert) {
            auto fixed = Make<CEntFixedInsert>(r);
            fixed->SetSize(x.Number(dxf::xkey::Size, 0, 0.0), x.Number(dxf::xkey::Size, 1, 0.0));
            e = fixed;
        } else {
            e = Make<CEntInsert>(r);
        }
        CBlock* block = BlockByName(name, r.where);
        e->SetInsert(block, p);
        const VECTOR_3D n = Normal(r);
        const auto toBlock = FillInvertedInsertMatrix(block->GetBasePoint(), p, n);
        const auto toWorld = FillInsertMatrix(block->GetBasePoint(), p, n);
        for (const Record& a : attribs) {
            krt::Ref<CEntAttrib> att = factory.Create<CEntAttrib>();
            Common(*att, a);
            TEXT_3D text = TextRecord(a, 74);
            // Attributes are kept in the block's coordinates, and in their own extrusion system there when they
            // do not lie in the plane of their insert (the usual attribute does, whatever its insert's normal).
            const VECTOR_3D fileNormal = Normal(a);
            const PNT_3D inBlock = toBlock.Transform(krt::geom::CEcs(fileNormal).ToWorld(text.GetBasePoint()));
            VECTOR_3D normal = toBlock.TransformVector(fileNormal);
            if (!normal.Normalize() || normal.z > 1.0 - 1e-12)
                normal = VECTOR_3D::VctZAxis;
            att->SetExtrusion(normal);
            const PNT_3D world = krt::geom::CEcs(fileNormal).ToWorld(text.GetBasePoint());
            text.SetBasePoint(normal == VECTOR_3D::VctZAxis ? inBlock : krt::geom::CEcs(normal).ToRefSys(inBlock));
            const double fileRotation = text.Context().GetRotate();
            const double fileHeight = text.Context().GetHeight();
            text.Context().SetRotate(fileRotation - p.rotation);
            if (p.scaleY != 0.0)
                text.Context().SetHeight(fileHeight / std::fabs(p.scaleY));
            // Our own values in the block, exact, while they still say what the file says.
            const OurXData own(a);
            if (const std::vector<Tag>* exact = own.Get(dxf::xkey::InBlock); exact && exact->size() == 5) {
                const PNT_3D q((*exact)[0].number, (*exact)[1].number, (*exact)[2].number);
                const PNT_3D placed =
                    toWorld.Transform(normal == VECTOR_3D::VctZAxis ? q : krt::geom::CEcs(normal).ToWorld(q));
                const double reach = 1e-9 * std::max({1.0, std::fabs(world.x), std::fabs(world.y), std::fabs(world.z)});
                const double rotation = (*exact)[3].number;
                const double height = (*exact)[4].number;
                if (std::fabs(placed.x - world.x) <= reach && std::fabs(placed.y - world.y) <= reach &&
                    std::fabs(placed.z - world.z) <= reach &&
                    std::fabs(std::remainder(rotation - text.Context().GetRotate(), 2 * std::numbers::pi)) <= 1e-9 &&
                    std::fabs(height - text.Context().GetHeight()) <= 1e-9 * std::max(1.0, std::fabs(height))) {
                    text.SetBasePoint(q);
                    text.Context().SetRotate(rotation);
                    text.Context().SetHeight(height);
                }
            }
            att->SetText(text);
            att->SetTag(Text(a.Str(2)));
            att->SetAttFlags(static_cast<std::uint32_t>(a.Int(70)) & 0xF);
            e->AddAttrib(att.get());
        }
        out.push_back(e);
    }

    void Spline(const Record& r, Out& out)
    {
        dxf::SplineData s;
        s.degree = static_cast<int>(r.Int(71, 3));
        s.closed = (r.Int(70) & 1) != 0;
        for (std::size_t i = 0; i < r.xdataBegin; ++i) {
            const Tag& t = r.tags[i];
            if (t.code == 40)
                s.knots.push_back(t.number);
            else if (t.code == 41)
                s.weights.push_back(t.number);
            else if (t.code == 10)
                s.control.push_back(PointAt(r, i));
            else if (t.code == 11)
                s.fit.push_back(PointAt(r, i));
        }
        std::vector<PNT_3D> pts = dxf::SampleSpline(s);
        if (pts.size() < 2)
            return;
        std::vector<CVertex3D> v;
        v.reserve(pts.size());
        for (const PNT_3D& p : pts)
            v.push_back({p});
        auto e = Make<CEntPolyline3D>(r);
        e->SetCtrlPnts(std::move(v));
        out.push_back(e);
        Count("SPLINE come polilinea");
    }

    // Images written for version 12 are closed polylines with our data.
    bool ImageFromXData(const Record& r, const OurXData& x, Out& out)
    {
        const std::vector<Tag>* v = x.Get(dxf::xkey::Image);
        if (x.Kind() != dxf::xkind::Image && !v)
            return false;
        if (!v || v->size() < 8)
            return false;
        auto e = Make<CEntImage>(r);
        const krt::String file = Text((*v)[0].text);
        const PNT_2D size((*v)[1].number, (*v)[2].number);
        TImagePlacement p;
        p.insertPnt = PNT_3D((*v)[3].number, (*v)[4].number, (*v)[5].number);
        p.scaleX = (*v)[6].number;
        p.scaleY = (*v)[7].number;
        p.rotation = v->size() > 8 ? (*v)[8].number : 0.0;
        if (v->size() > 9)
            e->SetVisible((*v)[9].number != 0.0);
        e->SetImageInfo(ImageNamed(file, size).get(), p);
        out.push_back(e);
        return true;
    }

    // Ellipses written for version 12 are polylines through them with our data.
    bool EllipseFromXData(const Record& r, const OurXData& x, Out& out)
    {
        const std::vector<Tag>* v = x.Get(dxf::xkey::Ellipse);
        if (!v || v->size() < 8)
            return false;
        CEntEllipse::Values e;
        e.center = PNT_3D((*v)[0].number, (*v)[1].number, (*v)[2].number);
        e.radius1 = (*v)[3].number;
        e.radius2 = (*v)[4].number;
        e.rotation = (*v)[5].number;
        e.startParam = (*v)[6].number;
        e.endParam = (*v)[7].number;
        auto ent = Make<CEntEllipse>(r);
        ent->SetEllipse(e);
        out.push_back(ent);
        return true;
    }

    // --- objects: image definitions
    void ReadObjects()
    {
        Record record;
        for (;;) {
            const Tag start = Expect0("ENDSEC");
            if (start.text == "ENDSEC")
                return;
            ReadRecord(start, record);
            if (record.type == "IMAGEDEF") {
                if (const std::uint64_t h = HandleOf(record))
                    imageDefs[h] = {Text(record.Str(1)), PNT_2D(record.Dbl(10), record.Dbl(20))};
            }
        }
    }

    void ResolveImages()
    {
        for (PendingImage& p : images) {
            auto def = imageDefs.find(p.defHandle);
            krt::String file;
            PNT_2D size(1, 1);
            if (def != imageDefs.end()) {
                file = def->second.first;
                size = def->second.second;
            } else {
                Count("immagini senza definizione");
            }
            TImagePlacement placement;
            placement.insertPnt = p.insert;
            placement.scaleX = std::hypot(p.u.x, p.u.y, p.u.z);
            placement.scaleY = std::hypot(p.v.x, p.v.y, p.v.z);
            placement.rotation = std::atan2(p.u.y, p.u.x);
            // Axes that turn clockwise place a mirrored image: its rows go down.
            if (p.u.x * p.v.y - p.u.y * p.v.x < 0.0)
                placement.scaleY = -placement.scaleY;
            if (p.exact) {
                // Our own values are taken while they give the file's axes: a mirrored image or a negative
                // scale along its rows has other values than those the axes alone give back.
                const double c = std::cos(p.exact->rotation), s = std::sin(p.exact->rotation);
                const VECTOR_3D u(c * p.exact->scaleX, s * p.exact->scaleX, 0.0);
                const VECTOR_3D v(-s * p.exact->scaleY, c * p.exact->scaleY, 0.0);
                const double tolerance =
                    1e-9 * std::max(1.0, std::fabs(placement.scaleX) + std::fabs(placement.scaleY));
                if (std::fabs(u.x - p.u.x) <= tolerance && std::fabs(u.y - p.u.y) <= tolerance &&
                    std::fabs(p.u.z) <= tolerance && std::fabs(v.x - p.v.x) <= tolerance &&
                    std::fabs(v.y - p.v.y) <= tolerance && std::fabs(p.v.z) <= tolerance)
                    placement = *p.exact;
            }
            p.ent->SetVisible(p.visible);
            p.ent->SetClipBoundary(std::move(p.clip));
            p.ent->SetImageInfo(ImageNamed(file, size).get(), placement);
        }
        images.clear();
    }

    // The image of a file the drawing names, opened once however many entities place it. One that cannot be
    // opened keeps its name and size, so that a save writes it back as it was, and is reported by name.
    krt::Ref<CRasterImage> ImageNamed(const krt::String& file, const PNT_2D& size)
    {
        auto [it, added] = imagesByFile.try_emplace(file.str());
        if (!added)
            return it->second;
        if (imageOpener && !file.IsEmpty())
            it->second = imageOpener->Open(file);
        if (!it->second) {
            if (imageOpener && !file.IsEmpty())
                Count("immagine non trovata: " + file.str());
            const auto pixels = [](double n) {
                return std::isfinite(n) ? static_cast<std::uint32_t>(std::clamp(n, 0.0, 4.0e9)) : 0u;
            };
            it->second = CRasterImage::Create(file, pixels(size.x), pixels(size.y));
        }
        return it->second;
    }

    void ReadSystemVars(CACADSystemVars& vars)
    {
        auto num = [this](std::string_view name, int code, double& out) {
            const Tag* t = HeaderTag(name, code);
            if (t)
                out = t->number;
            return t != nullptr;
        };
        auto pnt = [this](std::string_view name, PNT_3D& out) {
            const Tag* x = HeaderTag(name, 10);
            if (!x)
                return false;
            out.x = x->number;
            if (const Tag* y = HeaderTag(name, 20))
                out.y = y->number;
            if (const Tag* z = HeaderTag(name, 30))
                out.z = z->number;
            return true;
        };
        PNT_3D a, b;
        if (pnt("$LIMMIN", a) && pnt("$LIMMAX", b))
            vars.limits = CACADSystemVars::Limits{a.xy(), b.xy()};
        if (encoding != dxf::TextEncoding::Utf8 && HeaderTag("$DWGCODEPAGE", 3))
            vars.codePage = dxf::CodePageOf(encoding);
        double d = 0.0;
        if (num("$LTSCALE", 40, d))
            vars.ltypeScale = d;
        if (num("$PLINEWID", 40, d))
            vars.polylineWidth = d;
        CACADSystemVars::ElevationThickness et;
        const bool hasElev = num("$ELEVATION", 40, et.elevation);
        const bool hasThick = num("$THICKNESS", 40, et.thickness);
        if (hasElev || hasThick)
            vars.elevation = et;
        if (num("$ORTHOMODE", 70, d))
            vars.ortho = d != 0.0;
        if (num("$LWDISPLAY", 290, d))
            vars.lineWidthDisplay = d != 0.0;
        if (num("$PLINEGEN", 70, d))
            vars.polylineLtGen = d != 0.0;
        CACADSystemVars::LinearUnits lu;
        double f = 0.0, p = 0.0;
        if (num("$LUNITS", 70, f) + num("$LUPREC", 70, p) > 0) { // both are read
            if (HeaderTag("$LUNITS", 70))
                lu.format = static_cast<std::int32_t>(f);
            if (HeaderTag("$LUPREC", 70))
                lu.precision = static_cast<std::int32_t>(p);
            vars.linearUnits = lu;
        }
        CACADSystemVars::Angles an;
        double af = 0, ap = 0, base = 0, dir = 0;
        const bool hasA =
            num("$AUNITS", 70, af) + num("$AUPREC", 70, ap) + num("$ANGBASE", 50, base) + num("$ANGDIR", 70, dir) > 0;
        if (hasA) {
            an.format = static_cast<std::int32_t>(af);
            an.precision = static_cast<std::int32_t>(ap);
            an.startDirection = base * kDegToRad;
            an.clockwise = dir != 0.0;
            vars.angles = an;
        }
        CACADSystemVars::Ucs ucs;
        PNT_3D x(1, 0, 0), y(0, 1, 0);
        const bool hasUcs = pnt("$UCSORG", ucs.origin) + pnt("$UCSXDIR", x) + pnt("$UCSYDIR", y) > 0;
        const Tag* ucsName = HeaderTag("$UCSNAME", 2);
        if (hasUcs || ucsName) {
            ucs.xAxis = VECTOR_3D(x);
            ucs.yAxis = VECTOR_3D(y);
            if (ucsName)
                ucs.name = Text(ucsName->text);
            vars.currentUcs = ucs;
        }
        CACADSystemVars::DimVars dv;
        bool anyDim = false;
        if (const Tag* t = HeaderTag("$DIMSTYLE", 2)) {
            dv.styleName = Text(t->text);
            if (CDimStyle* s = dimStyles.Find(dv.styleName))
                dv.values = s->GetData();
            else if (CDimStyle* ds = qor::FindDimStyle(data, dv.styleName))
                dv.values = ds->GetData();
            anyDim = true;
        }
        for (const dxf::DimVarRow& row : dxf::DimVarRows()) {
            auto it = header.find("$" + std::string(row.name));
            if (it == header.end() || it->second.empty())
                continue;
            dxf::SetDimVarValue(row, dv.values, it->second.front().number);
            anyDim = true;
        }
        if (const Tag* t = HeaderTag("$DIMPOST", 1)) {
            SplitPost(Text(t->text), dv.values);
            anyDim = true;
        }
        if (anyDim)
            vars.dimVars = dv;
    }

    // Cuts the entities that make a block nest deeper than the limit (chains read in file order pass the
    // checks made while reading, since each link was still empty then). Post-order without recursion.
    void CapNesting()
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
                    const int below = depth[child];
                    if (below >= kMaxNesting)
                        cut.push_back(e);
                    else
                        d = std::max(d, below + 1);
                }
                for (CEnt* e : cut)
                    b->GetEntTable().Remove(e, false, false);
                if (!cut.empty())
                    Count("blocchi annidati troppo a fondo", static_cast<std::uint32_t>(cut.size()));
                depth[b] = d;
            }
        }
    }

    // --- the commit: everything joins the document at once
    void Commit()
    {
        if (!undefinedBlocks.empty())
            Count("blocchi non definiti", static_cast<std::uint32_t>(undefinedBlocks.size()));
        ResolveImages();
        CapNesting();
        for (const CBlock* cloudBlock : cloudBlocks) {
            CEntTable::Walk walk(cloudBlock->GetEntTable());
            while (const CEnt* p = walk.GetNext())
                trueColors.erase(p);
        }
        if (!trueColors.empty())
            Count("colori veri approssimati", static_cast<std::uint32_t>(trueColors.size()));
        krt::CEventBracket documentBracket(*data.GetSourceEvent());
        krt::CEventBracket tablesBracket(data.GetDataTables().GetDataTablesSourceEvent());
        CDataTables& tables = data.GetDataTables();
        for (auto& lt : ltypes.order)
            tables.GetLtypeTable().Add(lt.get());
        for (auto& s : styles.order)
            tables.GetStyleTable().Add(s.get());
        for (auto& l : layers.order)
            tables.GetLayerTable().Add(l.get());
        for (auto& u : ucss.order)
            tables.GetUcsTable().Add(u.get());
        for (auto& b : blocks.order)
            if (!cloudBlocks.contains(b.get()) && !tables.GetBlockTable().Add(b.get()))
                Count("blocchi che contengono se stessi");
        for (auto& d : dimStyles.order)
            tables.GetDimStyleTable().Add(d.get());
        for (auto& update : updates)
            update();

        CDrawingManager& manager = data.GetDrawingManager();
        std::vector<CDrawing*> targets;
        for (const DrawingInfo& info : drawings) {
            CDrawing* d = manager.FindDrawing(info.type, info.name);
            // An import leaves the document's own drawings as they are; a load takes the file's values.
            if (!d || load) {
                const bool made = !d;
                if (made)
                    d = manager.AddDrawing(info.type, info.name, (info.flags & drawingflag::Visible) != 0,
                                           (info.flags & drawingflag::Locked) != 0, false, false);
                d->SetVisible((info.flags & drawingflag::Visible) != 0);
                d->SetLocked((info.flags & drawingflag::Locked) != 0);
                d->SetHidden((info.flags & drawingflag::Hidden) != 0);
                d->SetUseColor((info.flags & drawingflag::UseColor) != 0);
                d->SetColor(info.color);
            }
            targets.push_back(d);
        }
        if (load) {
            // The file's drawings keep their order and their current ones, ahead of any the document had.
            manager.ChangeOrder(targets);
            for (std::size_t i = 0; i < targets.size(); ++i)
                if (drawings[i].current)
                    manager.SetActiveDrawing(targets[i]);
            // A type whose drawings the file names without a current one gets its first: what the user draws
            // next goes with the file's entities, not into a drawing of the document's that lies over them.
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const std::uint32_t type = drawings[i].type;
                const bool named = std::any_of(drawings.begin(), drawings.end(), [&](const DrawingInfo& other) {
                    return other.type == type && other.current;
                });
                const bool earlier = std::any_of(drawings.begin(), drawings.begin() + static_cast<std::ptrdiff_t>(i),
                                                 [&](const DrawingInfo& other) { return other.type == type; });
                if (!named && !earlier)
                    manager.SetActiveDrawing(targets[i]);
            }
        }
        CDrawing* fallback = manager.GetActiveDrawing(0);
        if (!fallback && !modelEnts.empty())
            fallback = targets.empty() ? manager.AddDrawing(0, "Disegno", true, false, true, false) : targets.front();
        // The entities lie apart in memory, made on several threads: each is asked for a few entities ahead, and
        // the reading's reference is given up while the entity is at hand rather than in a second walk.
        constexpr std::size_t kPrefetchAhead = 8;
        for (std::size_t i = 0; i < modelEnts.size(); ++i) {
            if (i + kPrefetchAhead < modelEnts.size())
                krt::Prefetch(modelEnts[i + kPrefetchAhead].first.get());
            auto& [ent, index] = modelEnts[i];
            CDrawing* d = index < targets.size() ? targets[index] : fallback;
            d->GetEntTable().Add(ent.get(), false);
            // The drawing's images are those it can show and calibrate: a file not found has no pixels.
            if (ent->GetType() == EntType::Image)
                if (CRasterImage* image = static_cast<CEntImage*>(ent.get())->GetImage(); image && image->HasPixels())
                    data.AddImage(*d, image);
            ent.reset();
        }
        std::vector<std::pair<krt::Ref<CEnt>, std::uint32_t>>().swap(modelEnts);
        data.GetSourceEvent()->NotifyEverythingChanged();
        data.GetSourceEvent()->NotifyRegenerateAll();
    }
};

CDxfReader::CDxfReader(CData& data, CFileReaderErrorDesc& errorDesc, IFileReaderMessageLogger& logger)
    : m_impl(new Impl(data, errorDesc, logger))
{}

CDxfReader::~CDxfReader()
{
    delete m_impl;
}

void CDxfReader::SetImageOpener(IImageFileOpener* opener)
{
    m_impl->imageOpener = opener;
}

void CDxfReader::SetEntityPieceBytes(std::size_t bytes)
{
    m_impl->pieceBytes = bytes;
}

bool CDxfReader::Read(std::string_view file, CACADSystemVars* vars)
{
    Impl& impl = *m_impl;
    impl.err.Clear();
    impl.load = vars != nullptr;
    dxf::CDxfTokenizer tokenizer(file);
    dxf::CDxfRecordReader reader(tokenizer);
    reader.SetProgress(&impl.logger);
    impl.reader = &reader;
    impl.file = file;
    try {
        impl.ReadFile();
        if (vars) {
            CACADSystemVars read;
            impl.ReadSystemVars(read);
            *vars = read;
        }
        impl.Commit();
    } catch (const ReadError& e) {
        // Binary files have no lines: the byte offset goes in the reason.
        if (tokenizer.IsBinary())
            impl.err.SetError(0, krt::String("byte " + std::to_string(e.where) + ": " + e.reason));
        else
            impl.err.SetError(e.where == 0 ? 1 : e.where, krt::String(e.reason));
        impl.logger.OnMessage(IFileReaderMessageLogger::MessageKind::Error, impl.err.GetMessage());
        impl.reader = nullptr;
        return false;
    } catch (const std::bad_alloc&) {
        impl.err.SetError(0, "memoria insufficiente per leggere il file");
        impl.logger.OnMessage(IFileReaderMessageLogger::MessageKind::Error, impl.err.GetReason());
        impl.reader = nullptr;
        return false;
    }
    impl.reader = nullptr;
    impl.logger.OnProgress(1, 1);
    for (const auto& [kind, count] : impl.err.Report().GetCounts())
        impl.logger.OnMessage(IFileReaderMessageLogger::MessageKind::Warning,
                              kind + ": " + krt::String::ValueOf(static_cast<long long>(count)));
    return true;
}

} // namespace qor
