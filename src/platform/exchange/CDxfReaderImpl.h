#pragma once

#include "platform/exchange/CDxfReader.h"
#include "platform/exchange/DxfCodes.h"
#include "platform/exchange/DxfRecords.h"
#include "platform/exchange/DxfText.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TableFunctions.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qor {

using dxf::ReadError;
using dxf::Record;
using Records = std::span<const dxf::Record>;
using dxf::Tag;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

using dxf::kDegToRad;

inline std::string Fold(std::string_view name)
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

// The state of one reading of a DXF file and the steps that read it, shared by the files that read its
// sections.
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

    [[noreturn]] void Fail(std::uint64_t where, DrawingReadError code, std::string detail = {});
    void Count(std::string_view kind, std::uint32_t n = 1) { err.Report().Count(krt::String(kind), n); }
    krt::String Text(std::string_view bytes) const { return dxf::DecodeText(bytes, encoding); }

    // --- groups and records
    dxf::CDxfRecordReader* reader = nullptr;
    bool NextTag(Tag& tag) { return reader->NextTag(tag); }
    Tag Expect0(const char* what) { return reader->Expect0(what); }
    void ReadRecord(const Tag& start, Record& record) { reader->ReadRecord(start, record); }
    void SetLastWhere(std::uint64_t where) { reader->SetLastWhere(where); }
    std::uint64_t LastWhere() const { return reader->LastWhere(); }
    // Each record of a section up to its ENDSEC, read into one record that each next one reuses.
    template <class F>
    void ForEachRecordOfSection(F&& f)
    {
        Record record;
        for (;;) {
            const Tag start = Expect0("ENDSEC");
            if (start.text == "ENDSEC")
                return;
            ReadRecord(start, record);
            f(std::as_const(record));
        }
    }
    const char* m_discardCount = nullptr; // what entities of a block that is not read count as
    std::size_t pieceBytes = kEntityPieceBytes;

    // --- the file
    void ReadFile();
    void SkipSection();
    void ReadHeader();
    const Tag* HeaderTag(std::string_view name, int code) const;
    void ApplyEncoding();

    // --- tables
    void ReadTables();
    std::uint64_t HandleOf(const Record& r, int code = 5) const;
    void ReadTableEntry(const Record& r);
    void BuildLtype(PendingLtype& p);
    void BuildDimStyle(const Record& r);
    static void SplitPost(const krt::String& post, TDimStyle& style);

    // --- finding items, staged or the document's
    CLayer* FindLayerItem(const krt::String& name);
    CLayer* LayerByName(const krt::String& name);
    CLtype* FindLtype(const krt::String& name, std::uint64_t where);
    CStyle* FindStyleItem(const krt::String& name);
    CStyle* StyleByName(const krt::String& name);
    CBlock* BlockByName(const krt::String& name, std::uint64_t where);

    // --- blocks
    void ReadBlocks();
    void ReadBlock(const Record& r);

    // --- entities
    void ReadEntities(CBlock* block, bool discard, const char* end = "ENDSEC");

    // The drawing's entities of a large ASCII file, read into records on several threads and made into
    // entities here in file order; false when the file is not worth it (then nothing was read).
    bool ReadEntitiesInPieces();

    std::vector<Record> m_sequence;
    std::vector<krt::Ref<CEnt>> m_madeSpare; // the room of the entities made of the last record, emptied

    void ReadEntity(const Record& r, CBlock* block, bool discard);

    // ahead: what a reading thread made of the record, where it is one of the kinds made ahead.
    void AddEntity(const Record& r, Records sequence, CBlock* block, bool discard, krt::Ref<CEnt>* ahead = nullptr);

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
    CLayer* EntityLayer(const Record& r);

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
    Nesting NestingBelow(const CBlock& inner, const CBlock& outer);
    void Common(CEnt& ent, const Record& r);

    template <class T>
    krt::Ref<T> Make(const Record& r)
    {
        krt::Ref<T> ent = factory.Create<T>();
        Common(*ent, r);
        return ent;
    }

    VECTOR_3D Normal(const Record& r) const;

    using Out = std::vector<krt::Ref<CEnt>>;

    // An entity made from its record's geometry alone joins the reading: its handle, in file order, and what
    // the record says of layer, linetype and colours.
    void Take(const Record& r, krt::Ref<CEnt> ent, Out& out);
    void Convert(const Record& r, Records seq, Out& out);

    // The dimension-style overrides of a record (extended data "ACAD", "DSTYLE"): group code, value.
    bool DimOverrides(const Record& r, TDimStyle& style);

    // Linear, aligned and three-point angular dimensions become ours, keeping the file's block as their
    // ready block; the other kinds show as inserts of their blocks.
    void Dimension(const Record& r, Out& out);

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
    void Hatch(const Record& r, Out& out);
    void HatchEdge(Cursor& c, CHatchBdryCollection& b);

    // A point of a group 10 at tag index i with its 20 and 30.
    static PNT_3D PointAt(const Record& r, std::size_t i);
    void Ellipse(const Record& r, const OurXData& x, Out& out);
    static TextJust JustOf(std::int64_t h, std::int64_t v);
    TEXT_3D TextRecord(const Record& r, int verticalCode);
    void SingleText(const Record& r, Out& out);

    // MTEXT as one text per line, its formatting codes dropped.
    void MText(const Record& whole, Out& out);

    // The paragraphs broken at spaces so that no line is wider than the text's reference width (none: as they are).
    std::vector<std::string> WrapLines(std::vector<std::string> paragraphs, double width, double height, CStyle* style);
    static std::vector<std::string> MTextLines(std::string_view s);
    void LwPolyline(const Record& r, const OurXData& x, Out& out);
    void Polyline(const Record& r, Records seq, const OurXData& x, Out& out);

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
                       const std::vector<std::array<std::int64_t, 4>>& faces, Out& out);

    void PolyfaceMesh(const Record& r, Records seq, const OurXData& x, Out& out);

    // A subdivision mesh as 3D faces of its base level: faces of more than four sides split in a fan whose
    // inner edges are hidden.
    void Mesh(const Record& r, Out& out);
    void PolygonMesh(const Record& r, Records seq, Out& out);
    void Insert(const Record& r, Records attribs, const OurXData& x, Out& out);
    void Spline(const Record& r, Out& out);

    // Images written for version 12 are closed polylines with our data.
    bool ImageFromXData(const Record& r, const OurXData& x, Out& out);

    // Ellipses written for version 12 are polylines through them with our data.
    bool EllipseFromXData(const Record& r, const OurXData& x, Out& out);

    // --- objects: image definitions
    void ReadObjects();
    void ResolveImages();

    // The image of a file the drawing names, opened once however many entities place it. One that cannot be
    // opened keeps its name and size, so that a save writes it back as it was, and is reported by name.
    krt::Ref<CRasterImage> ImageNamed(const krt::String& file, const PNT_2D& size);
    void ReadSystemVars(CACADSystemVars& vars);

    // Cuts the entities that make a block nest deeper than the limit (chains read in file order pass the
    // checks made while reading, since each link was still empty then). Post-order without recursion.
    void CapNesting();

    // --- the commit: everything joins the document at once
    void Commit();
};

} // namespace qor
