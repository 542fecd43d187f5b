#pragma once

#include "platform/exchange/CDxfWriter.h"
#include "platform/exchange/DxfCodes.h"
#include "platform/exchange/DxfText.h"
#include "platform/geometry/PntCld.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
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
#include "platform/model/entities/IEntVisitor.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TableFunctions.h"
#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>

namespace qor {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

} // namespace qor

namespace qor::dxf {

// Fixed handles of the objects every file has; the rest are handed out from kFirstFree on.
namespace fixed {
constexpr std::uint64_t RootDictionary = 0xC;
constexpr std::uint64_t GroupDictionary = 0xD;
constexpr std::uint64_t FirstFree = 0x20;
} // namespace fixed

// A handle counted within a piece of the entities written apart, not yet numbered in the file.
constexpr std::uint64_t kHandleInPiece = std::uint64_t(1) << 63;

// Room reserved for the text before it is written: a survey entity takes about 130 bytes. Reserved pages
// that are never written cost no memory.
constexpr std::size_t kReservedPerEntity = 256;
constexpr std::size_t kReservedBeside = std::size_t{4} << 20;
// The most threads that write pieces of the entities.
constexpr unsigned kMostWriterThreads = 8;

// A group code as a line of its own, right-aligned in three places: "  8\n", " 10\n", "1001\n". Answers its
// length; the buffer holds at least 8 characters.
inline std::size_t CodeLine(char* buffer, int code)
{
    char digits[8];
    char* end = std::to_chars(digits, digits + sizeof digits, code).ptr;
    const std::size_t n = static_cast<std::size_t>(end - digits);
    const std::size_t pad = n < 3 ? 3 - n : 0;
    std::fill_n(buffer, pad, ' ');
    std::copy(digits, end, buffer + pad);
    buffer[pad + n] = '\n';
    return pad + n + 1;
}

// The output: groups appended to one string, numbers with to_chars. Each group is put together in a small
// buffer and appended once: a million entities write some forty million groups.
class Out
{
public:
    explicit Out(dxf::TextEncoding encoding) : m_encoding(encoding) {}

    void Code(int code)
    {
        char buffer[8];
        m_s.append(buffer, CodeLine(buffer, code));
    }
    // A string of the file's own (names of groups, markers): written as it is.
    void Raw(int code, std::string_view value)
    {
        Code(code);
        m_s += value;
        m_s += '\n';
    }
    // A user's text: encoded for the file. Plain printable ASCII, the most of it, is the same in every encoding.
    void Str(int code, std::string_view utf8)
    {
        Code(code);
        if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= ' ' && c < 0x7F; }))
            m_s += utf8;
        else
            m_s += dxf::EncodeText(utf8, m_encoding);
        m_s += '\n';
    }
    void Int(int code, long long value)
    {
        char buffer[40];
        char* p = buffer + CodeLine(buffer, code);
        p = std::to_chars(p, buffer + sizeof buffer - 1, value).ptr;
        *p++ = '\n';
        m_s.append(buffer, p);
    }
    void Dbl(int code, double value)
    {
        if (!std::isfinite(value) || value == 0.0)
            value = 0.0; // no "-0", no NaN in a file
        char buffer[48];
        char* const number = buffer + CodeLine(buffer, code);
        char* p = std::to_chars(number, buffer + sizeof buffer - 3, value).ptr;
        // Every real reads as one: a whole number keeps a decimal point.
        if (std::none_of(number, p, [](char c) { return c == '.' || c == 'e'; })) {
            *p++ = '.';
            *p++ = '0';
        }
        *p++ = '\n';
        m_s.append(buffer, p);
    }
    void Pnt(int code, const PNT_3D& p, bool z = true)
    {
        Dbl(code, p.x);
        Dbl(code + 10, p.y);
        if (z)
            Dbl(code + 20, p.z);
    }
    void Handle(int code, std::uint64_t h)
    {
        char buffer[40];
        char* p = buffer + CodeLine(buffer, code);
        if ((h & kHandleInPiece) != 0) {
            // Numbered once the pieces before this one have counted theirs.
            m_s.append(buffer, p);
            m_inPiece.push_back({m_s.size(), h & ~kHandleInPiece});
            return;
        }
        p = HandleLine(p, h);
        m_s.append(buffer, p);
    }
    std::string& Text() noexcept { return m_s; }
    void Reserve(std::size_t bytes, std::size_t handles)
    {
        m_s.reserve(bytes);
        m_inPiece.reserve(handles);
    }

    // Numbers the handles of a piece from first on, in its own room: the text moves towards its end, from
    // the last handle back, so that no second copy of it is made.
    void Number(std::uint64_t first)
    {
        char buffer[24];
        std::size_t extra = 0;
        for (const InPiece& h : m_inPiece)
            extra += static_cast<std::size_t>(HandleLine(buffer, first + h.handle) - buffer);
        std::size_t from = m_s.size();
        std::size_t to = from + extra;
        m_s.resize(to);
        char* const text = m_s.data();
        for (auto h = m_inPiece.rbegin(); h != m_inPiece.rend(); ++h) {
            const std::size_t length = from - h->at;
            to -= length;
            std::memmove(text + to, text + h->at, length);
            const std::size_t handle = static_cast<std::size_t>(HandleLine(buffer, first + h->handle) - buffer);
            to -= handle;
            std::memcpy(text + to, buffer, handle);
            from = h->at;
        }
        std::vector<InPiece>().swap(m_inPiece);
    }

private:
    // A handle in upper-case hexadecimal and its line end, written at p (room for 18 characters).
    static char* HandleLine(char* p, std::uint64_t h)
    {
        char* const digits = p;
        p = std::to_chars(digits, digits + 17, h, 16).ptr;
        for (char* c = digits; c != p; ++c)
            if (*c >= 'a')
                *c = static_cast<char>(*c - 'a' + 'A');
        *p++ = '\n';
        return p;
    }
    struct InPiece
    {
        std::size_t at; // where the handle's line goes
        std::uint64_t handle;
    };

    std::string m_s;
    dxf::TextEncoding m_encoding;
    std::vector<InPiece> m_inPiece;
};

class Writer;

// Writes each kind of entity; unknown kinds are skipped.
class EntityWriter final : public IConstEntVisitor
{
public:
    EntityWriter(Writer& w, std::uint64_t owner, std::int32_t drawing) : m_w(w), m_owner(owner), m_drawing(drawing) {}

    void visit(const CEntPnt& e) override;
    void visit(const CEntLine& e) override;
    void visit(const CEntCircle& e) override;
    void visit(const CEntArc& e) override;
    void visit(const CEntPolyline3D& e) override;
    void visit(const CEntText& e) override;
    void visit(const CEntAttdef& e) override;
    void visit(const CEntInsert& e) override;
    void visit(const CEnt3DFace& e) override;
    void visit(const CEntPolyline2D& e) override;
    void visit(const CEntEllipse& e) override;
    void visit(const CEntSolid& e) override;
    void visit(const CEntFixedInsert& e) override;
    void visit(const CEntPolygon& e) override;
    void visit(const CEntImage& e) override;
    void visit(const CEntTris& e) override;
    void visit(const CEntHatch& e) override;
    void visit(const CEntPntCld& e) override;
    void visit(const CEntDimensionLinear& e) override;
    void visit(const CEntDimensionAligned& e) override;
    void visit(const CEntDimensionAngular3Pt& e) override;

private:
    Writer& m_w;
    std::uint64_t m_owner;
    std::int32_t m_drawing; // position of the entity's drawing, -1 for block entities
};

// The extents of the saved entities from their defining points, so that other programs open the file on
// the drawing (at map coordinates a view on the origin shows nothing).
class ExtentsVisitor final : public IConstEntVisitor
{
public:
    bool IsEmpty() const noexcept { return !m_any; }
    const PNT_3D& Min() const noexcept { return m_min; }
    const PNT_3D& Max() const noexcept { return m_max; }

    void visit(const CEntPnt& e) override { Add(e.GetPnt()); }
    void visit(const CEntLine& e) override
    {
        Add(e.GetStartPnt());
        Add(e.GetEndPnt());
    }
    void visit(const CEntCircle& e) override { Round(e, e.GetCenter(), e.GetRadius()); }
    void visit(const CEntArc& e) override { Round(e, e.GetCenter(), e.GetRadius()); }
    void visit(const CEntEllipse& e) override
    {
        const CEntEllipse::Values& v = e.GetEllipse();
        Round(e, v.center, std::max(v.radius1, v.radius2));
    }
    void visit(const CEntPolyline3D& e) override
    {
        for (const CVertex3D& v : e.GetCtrlPnts())
            Add(v.pos);
    }
    void visit(const CEntPolyline2D& e) override
    {
        const krt::geom::CEcs ecs(e.GetExtrusion());
        for (const CVertex2D& v : e.GetCtrlPnts())
            Add(ecs.ToWorld(PNT_3D(v.pos, e.GetElevation())));
    }
    void visit(const CEntPolygon& e) override
    {
        for (const PNT_3D& p : e.GetCtrlPnts())
            Add(p);
    }
    void visit(const CEnt3DFace& e) override
    {
        for (std::uint32_t i = 0; i < 4; ++i)
            Add(e.GetVertexPos(i));
    }
    void visit(const CEntSolid& e) override
    {
        const krt::geom::CEcs ecs(e.GetExtrusion());
        for (std::uint32_t i = 0; i < 4; ++i)
            Add(ecs.ToWorld(PNT_3D(e.GetCorner(i), e.GetElevation())));
    }
    void visit(const CEntText& e) override
    {
        Add(krt::geom::CEcs(e.GetExtrusion()).ToWorld(e.GetText().GetBasePoint()));
    }
    void visit(const CEntInsert& e) override { Add(krt::geom::CEcs(e.GetExtrusion()).ToWorld(e.GetInsertPnt())); }
    void visit(const CEntFixedInsert& e) override { Add(krt::geom::CEcs(e.GetExtrusion()).ToWorld(e.GetInsertPnt())); }
    void visit(const CEntImage& e) override
    {
        PNT_3D corners[4];
        GetImageWorldBdry(e, corners);
        for (const PNT_3D& c : corners)
            Add(c);
    }
    void visit(const CEntTris& e) override
    {
        for (std::uint32_t i = 0; i < e.GetTris().GetNoVertices(); ++i)
            Add(e.GetTris().GetVertex(i));
    }
    void visit(const CEntDimensionLinear& e) override
    {
        Add(e.GetExtPnt1());
        Add(e.GetExtPnt2());
    }
    void visit(const CEntDimensionAligned& e) override
    {
        Add(e.GetExtPnt1());
        Add(e.GetExtPnt2());
    }
    void visit(const CEntDimensionAngular3Pt& e) override { Add(e.GetVertex()); }
    void visit(const CEntHatch& e) override
    {
        const krt::geom::CEcs ecs(e.GetExtrusion());
        const THatchDef& d = e.GetDef();
        for (std::uint32_t i = 0; i < d.boundaries.GetNoBdrys(); ++i)
            for (std::uint32_t k = 0; k < d.boundaries.GetNoPnts(i); ++k)
                Add(ecs.ToWorld(PNT_3D(d.boundaries.GetPnt(i, k), d.elevation)));
    }
    void visit(const CEntPntCld& e) override
    {
        if (const krt::CPntCld* c = e.GetPntCld(); c && c->GetNumPnts() > 0) {
            const krt::geom::RECT_3D box = c->GetBdry();
            Add(PNT_3D(box.xmin, box.ymin, box.zmin));
            Add(PNT_3D(box.xmax, box.ymax, box.zmax));
        }
    }

private:
    void Round(const CEnt& e, const PNT_3D& centre, double radius)
    {
        const PNT_3D c = krt::geom::CEcs(e.GetExtrusion()).ToWorld(centre);
        Add(PNT_3D(c.x - radius, c.y - radius, c.z));
        Add(PNT_3D(c.x + radius, c.y + radius, c.z));
    }
    void Add(const PNT_3D& p)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return;
        if (!m_any) {
            m_min = m_max = p;
            m_any = true;
            return;
        }
        m_min = PNT_3D(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
        m_max = PNT_3D(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
    }

    bool m_any = false;
    PNT_3D m_min, m_max;
};

// UTF-8 from version 2007 on; before, the code page asked for, else Windows-1252.
inline dxf::TextEncoding FileEncoding(enumDxfVersion version, const CACADSystemVars& vars)
{
    if (version == enumDxfVersion::dxf2018)
        return dxf::TextEncoding::Utf8;
    return dxf::EncodingOf(vars.codePage.value_or(krt::CodePage::Windows1252));
}

// The state of writing one file and the steps that write its sections, shared by the files that write them.
class Writer
{
public:
    Writer(const CData& data, enumDxfVersion version, const CACADSystemVars& vars,
           const krt::geom::CRightRefSys* refSys)
        : data(data), version(version), vars(vars), refSys(refSys), modern(version != enumDxfVersion::dxfR12),
          out(FileEncoding(version, vars))
    {}

    const CData& data;
    enumDxfVersion version;
    const CACADSystemVars& vars;
    const krt::geom::CRightRefSys* refSys;
    bool modern;
    Out out;
    std::uint64_t next = fixed::FirstFree;
    std::unordered_map<const void*, std::uint64_t> handles; // table items and blocks' records
    std::uint64_t modelRecord = 0, paperRecord = 0, imageDictionary = 0;
    ExtentsVisitor extents;
    struct ImageDef
    {
        std::uint64_t handle;
        const CRasterImage* image;
    };
    std::vector<ImageDef> imageDefs;
    std::unordered_map<const CRasterImage*, std::uint64_t> imageDefByImage;

    // Blocks that lie in no table but must be in the file: the generated blocks of dimensions (DXF gives
    // every dimension its block) and, for version 12, which has no hatch, those of hatches, each written as
    // an insert of its pattern block. Named here.
    std::unordered_map<const CEnt*, std::string> generatedBlocks;
    std::vector<std::pair<const CBlock*, std::string>> generatedOrder;
    // Point clouds: DXF has none; each is a block of its points, inserted at the origin.
    std::vector<std::pair<const CEntPntCld*, std::string>> clouds;
    std::unordered_map<std::string, std::uint32_t> generatedCounts; // by prefix, so names do not shift
    std::string FreshName(std::string_view prefix)
    {
        std::uint32_t& count = generatedCounts[std::string(prefix)];
        for (;;) {
            std::string name = std::string(prefix) + std::to_string(++count);
            if (!FindBlock(data, name))
                return name;
        }
    }
    void CollectGenerated(const CEntCollection& ents);

    // A writer of one piece of the entities counts its handles from 0 and leaves them to be numbered.
    bool inPiece = false;
    // The piece asked for what only the writer of the whole file gives out in file order (a new handle for
    // an item, an image's definition): the entities are then written in one go.
    bool refused = false;
    std::size_t pieceEntities = CDxfWriter::kPieceEntities;
    std::uint64_t New() { return inPiece ? kHandleInPiece | next++ : next++; }
    std::uint64_t HandleOf(const void* item)
    {
        if (inPiece) {
            const auto known = handles.find(item);
            refused = refused || known == handles.end();
            return known == handles.end() ? 0 : known->second;
        }
        auto [it, added] = handles.emplace(item, 0);
        if (added)
            it->second = New();
        return it->second;
    }
    void Sub(std::string_view marker)
    {
        if (modern)
            out.Raw(100, marker);
    }

    // "0 TYPE", handle, owner and the common attributes of an entity.
    std::uint64_t BeginEntity(std::string_view type, const CEnt* ent, std::uint64_t owner);
    static std::string_view LtypeName(const CLtype& lt)
    {
        if (lt.IsByLayer())
            return "ByLayer";
        if (lt.IsByBlock())
            return "ByBlock";
        if (lt.GetKind() == CLtype::Kind::Continuous)
            return "Continuous";
        return lt.GetName().view();
    }
    void Thickness(const CEnt& e)
    {
        if (e.GetThickness() != 0.0)
            out.Dbl(39, e.GetThickness());
    }
    void Extrusion(const CEnt& e)
    {
        if (e.HasExtrusion() && !(e.GetExtrusion() == VECTOR_3D::VctZAxis))
            out.Pnt(210, e.GetExtrusion());
    }

    // Our extended data: the drawing and whatever the kind adds.
    struct XValue
    {
        int code;
        double number;
        std::string_view text;
    };
    void XData(std::int32_t drawing, std::string_view kind,
               std::initializer_list<std::pair<std::string_view, std::vector<XValue>>> more = {});

    // --- sections
    void Header(std::string& text) { text.insert(0, HeaderText()); }
    std::string HeaderText();

    static krt::String Post(const TDimStyle& s)
    {
        if (s.prefix.IsEmpty() && s.suffix.IsEmpty())
            return {};
        if (s.prefix.IsEmpty())
            return s.suffix;
        return s.prefix + "<>" + s.suffix;
    }

    void Classes();

    std::uint64_t BeginTable(std::string_view name, std::size_t count, bool dimStyle = false);
    void EndTable() { out.Raw(0, "ENDTAB"); }
    void BeginEntry(std::string_view type, std::string_view marker, std::uint64_t table, std::uint64_t h,
                    int handleCode = 5)
    {
        out.Raw(0, type);
        out.Handle(handleCode, h);
        if (modern) {
            out.Handle(330, table);
            out.Raw(100, "AcDbSymbolTableRecord");
            out.Raw(100, marker);
        }
    }

    std::vector<const CBlock*> Blocks() const
    {
        std::vector<const CBlock*> list;
        CData::CBlockIterator it(data);
        while (const CBlock* b = it.GetNext())
            if (!b->IsPrivate())
                list.push_back(b);
        return list;
    }

    void Tables();

    void Ltypes();

    void Layers();

    void Styles();

    void Ucss();

    void AppIds();

    void DimStyles();

    // The handle of a block's record (the block's own handle is another).
    std::uint64_t RecordOf(const CBlock* b) { return HandleOf(reinterpret_cast<const char*>(b) + 1); }
    std::uint64_t GeneratedRecord(const void* b) { return HandleOf(reinterpret_cast<const char*>(b) + 2); }

    void BlockRecords();

    void BlockBegin(std::string_view name, std::uint64_t record, const PNT_3D& base, int flags,
                    std::string_view description);
    void BlockEnd(std::uint64_t record)
    {
        out.Raw(0, "ENDBLK");
        out.Handle(5, New());
        if (modern)
            out.Handle(330, record);
        Sub("AcDbEntity");
        out.Raw(8, "0");
        Sub("AcDbBlockEnd");
    }

    void BlocksSection();

    void Entities(const CEntCollection& ents);

    // The entities written on several threads, a piece each, by copies of this writer; their handles are
    // numbered in file order once every piece is written. False, with nothing written, when the drawing is
    // too small for it or a piece needed what only one writer in file order can give.
    std::vector<std::string> pieces; // the text of each, numbered
    std::size_t piecesAt = 0;        // where they go in the text
    bool EntitiesInPieces(const CEntCollection& ents,
                          const std::unordered_map<const CDrawing*, std::int32_t>& positions);

    void Objects();

    std::uint64_t ImageDefOf(const CRasterImage* image);

    // The text in parts that follow one another.
    std::vector<std::string> Run(const CEntCollection& ents);
};

} // namespace qor::dxf
