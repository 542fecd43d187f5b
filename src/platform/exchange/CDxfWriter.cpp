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
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <thread>
#include <unordered_map>

namespace qor {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180.0;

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
std::size_t CodeLine(char* buffer, int code)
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
dxf::TextEncoding FileEncoding(enumDxfVersion version, const CACADSystemVars& vars)
{
    if (version == enumDxfVersion::dxf2018)
        return dxf::TextEncoding::Utf8;
    return dxf::EncodingOf(vars.codePage.value_or(krt::CodePage::Windows1252));
}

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
    void CollectGenerated(const CEntCollection& ents)
    {
        auto note = [this](const CEnt* e) {
            const CBlock* block = nullptr;
            std::string_view prefix;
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
            if (e->GetType() == EntType::PointCloud && static_cast<const CEntPntCld*>(e)->GetPntCld() &&
                !generatedBlocks.contains(e)) {
                std::string name = FreshName("*Q");
                generatedBlocks.emplace(e, name);
                clouds.emplace_back(static_cast<const CEntPntCld*>(e), std::move(name));
                return;
            }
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
    std::uint64_t BeginEntity(std::string_view type, const CEnt* ent, std::uint64_t owner)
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
               std::initializer_list<std::pair<std::string_view, std::vector<XValue>>> more = {})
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
                if (v.code == 1000)
                    out.Str(1000, v.text);
                else if (v.code >= 1060)
                    out.Int(v.code, static_cast<long long>(v.number));
                else
                    out.Dbl(v.code, v.number);
            }
        }
    }

    // --- sections
    void Header(std::string& text) { text.insert(0, HeaderText()); }
    std::string HeaderText()
    {
        const dxf::TextEncoding encoding = FileEncoding(version, vars);
        Out h(encoding);
        h.Raw(0, "SECTION");
        h.Raw(2, "HEADER");
        auto var = [&h](std::string_view name) { h.Raw(9, name); };
        var("$ACADVER");
        h.Raw(1, version == enumDxfVersion::dxfR12    ? "AC1009"
                 : version == enumDxfVersion::dxf2000 ? "AC1015"
                                                      : "AC1032");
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
            h.Dbl(50, vars.angles->startDirection * kRadToDeg);
            var("$ANGDIR");
            h.Int(70, vars.angles->clockwise ? 1 : 0);
        }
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
                if (row.kind == dxf::DimVarRow::Kind::Double)
                    h.Dbl(40, v);
                else
                    h.Int(70, static_cast<long long>(v));
            }
            var("$DIMPOST");
            h.Str(1, Post(vars.dimVars->values).view());
        }
        h.Raw(0, "ENDSEC");
        return std::move(h.Text());
    }

    static krt::String Post(const TDimStyle& s)
    {
        if (s.prefix.IsEmpty() && s.suffix.IsEmpty())
            return {};
        if (s.prefix.IsEmpty())
            return s.suffix;
        return s.prefix + "<>" + s.suffix;
    }

    void Classes()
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
            out.Int(281, c.entity ? 1 : 0);
        }
        out.Raw(0, "ENDSEC");
    }

    std::uint64_t BeginTable(std::string_view name, std::size_t count, bool dimStyle = false)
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
        if (dimStyle && modern)
            out.Raw(100, "AcDbDimStyleTable");
        return h;
    }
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

    void Tables()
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
            const PNT_3D high = extents.IsEmpty() ? PNT_3D(420, 297) : extents.Max();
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

    void Ltypes()
    {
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
            out.Int(73, lt->GetNoDashes());
            out.Dbl(40, lt->GetPatternLength());
            for (std::uint32_t i = 0; i < lt->GetNoDashes(); ++i) {
                const ILtypeComplexDash& d = lt->GetDash(i);
                out.Dbl(49, d.GetLength());
                if (!modern)
                    continue;
                const TEXT_3D* text = d.GetText();
                out.Int(74, text ? 2 : 0);
                if (!text)
                    continue;
                out.Int(75, 0);
                out.Handle(340,
                           HandleOf(text->GetStyle() ? text->GetStyle() : data.GetDataTables().GetStyleStandard()));
                out.Dbl(46, text->Context().GetHeight());
                out.Dbl(50, text->Context().GetRotate() * kRadToDeg);
                out.Dbl(44, text->GetBasePoint().x);
                out.Dbl(45, text->GetBasePoint().y);
                out.Str(9, text->GetText().view());
            }
        }
        EndTable();
    }

    void Layers()
    {
        std::vector<const CLayer*> list;
        CData::CLayerIterator it(data);
        while (const CLayer* l = it.GetNext())
            list.push_back(l);
        const std::uint64_t t = BeginTable("LAYER", list.size());
        for (const CLayer* l : list) {
            BeginEntry("LAYER", "AcDbLayerTableRecord", t, HandleOf(l));
            out.Str(2, l->GetName().view());
            out.Int(70, l->GetFlags() & (layerflag::Frozen | layerflag::Locked));
            const std::int16_t c = l->GetColor() >= 1 && l->GetColor() <= 255 ? l->GetColor() : color::White;
            out.Int(62, l->IsOff() ? -c : c);
            out.Str(6, l->GetLtype() ? LtypeName(*l->GetLtype()) : "Continuous");
            if (modern) {
                if (!l->IsPlottable())
                    out.Int(290, 0);
                out.Int(370, dxf::WeightOfLineWidth(l->GetLineWidth()));
            }
        }
        EndTable();
    }

    void Styles()
    {
        std::vector<const CStyle*> list;
        CData::CStyleIterator it(data);
        while (const CStyle* s = it.GetNext())
            list.push_back(s);
        const std::uint64_t t = BeginTable("STYLE", list.size());
        for (const CStyle* s : list) {
            BeginEntry("STYLE", "AcDbTextStyleTableRecord", t, HandleOf(s));
            out.Str(2, s->GetName().view());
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

    void Ucss()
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
            out.Pnt(10, u->GetRefSys().GetOrigin());
            out.Pnt(11, u->GetRefSys().GetXAxis());
            out.Pnt(12, u->GetRefSys().GetYAxis());
        }
        EndTable();
    }

    void AppIds()
    {
        const std::uint64_t t = BeginTable("APPID", 2);
        BeginEntry("APPID", "AcDbRegAppTableRecord", t, New());
        out.Raw(2, "ACAD");
        out.Int(70, 0);
        BeginEntry("APPID", "AcDbRegAppTableRecord", t, New());
        out.Raw(2, dxf::kAppName);
        out.Int(70, 0);
        // The document's drawings, in order: name, type, flags, colour, and 1 for the current one of its type.
        const CDrawingManager& manager = data.GetDrawingManager();
        if (manager.GetNoDrawings() > 0) {
            out.Raw(1001, dxf::kAppName);
            for (std::uint32_t i = 0; i < manager.GetNoDrawings(); ++i) {
                const CDrawing* d = manager.GetDrawingAtPos(i);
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

    void DimStyles()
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
            const krt::String post = Post(d);
            if (!post.IsEmpty())
                out.Str(3, post.view());
            if (!modern) {
                if (d.arrowBlock1)
                    out.Str(6, d.arrowBlock1->GetName().view());
                if (d.arrowBlock2)
                    out.Str(7, d.arrowBlock2->GetName().view());
            }
            for (const dxf::DimVarRow& row : dxf::DimVarRows()) {
                if (row.modern && !modern)
                    continue;
                const double v = dxf::DimVarValue(row, d);
                if (row.kind == dxf::DimVarRow::Kind::Double)
                    out.Dbl(row.code, v);
                else
                    out.Int(row.code, static_cast<long long>(v));
            }
            out.Int(173, d.arrowBlock1 != d.arrowBlock2 ? 1 : 0);
            if (!modern) {
                // The fields version 12 has no group for travel in our data.
                out.Raw(1001, dxf::kAppName);
                out.Raw(1000, dxf::xkey::DimVars);
                for (const dxf::DimVarRow& row : dxf::DimVarRows())
                    if (row.modern) {
                        out.Int(1070, row.code);
                        out.Dbl(1040, dxf::DimVarValue(row, d));
                    }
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

    // The handle of a block's record (the block's own handle is another).
    std::uint64_t RecordOf(const CBlock* b) { return HandleOf(reinterpret_cast<const char*>(b) + 1); }
    std::uint64_t GeneratedRecord(const void* b) { return HandleOf(reinterpret_cast<const char*>(b) + 2); }

    void BlockRecords()
    {
        const std::vector<const CBlock*> blocks = Blocks();
        const std::uint64_t t = BeginTable("BLOCK_RECORD", blocks.size() + generatedOrder.size() + clouds.size() + 2);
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

    void BlockBegin(std::string_view name, std::uint64_t record, const PNT_3D& base, int flags,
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

    void BlocksSection()
    {
        out.Raw(0, "SECTION");
        out.Raw(2, "BLOCKS");
        if (modern) {
            BlockBegin("*Model_Space", modelRecord, {}, 0, {});
            BlockEnd(modelRecord);
            BlockBegin("*Paper_Space", paperRecord, {}, 0, {});
            BlockEnd(paperRecord);
        }
        for (const CBlock* b : Blocks()) {
            const std::uint64_t record = modern ? RecordOf(b) : 0;
            int flags = b->IsAnonymous() ? 1 : 0;
            if (b->GetNoAttdefs() > 0)
                flags |= 2;
            BlockBegin(b->GetName().view(), record, b->GetBasePoint(), flags, b->GetDescription().view());
            EntityWriter ew(*this, record, -1);
            CEntTable::Walk walk(b->GetEntTable());
            while (const CEnt* e = walk.GetNext())
                e->Accept(ew);
            BlockEnd(record);
        }
        for (const auto& [b, name] : generatedOrder) {
            const std::uint64_t record = modern ? GeneratedRecord(b) : 0;
            BlockBegin(name, record, b->GetBasePoint(), 1, {});
            EntityWriter ew(*this, record, -1);
            CEntTable::Walk walk(b->GetEntTable());
            while (const CEnt* e = walk.GetNext())
                e->Accept(ew);
            BlockEnd(record);
        }
        for (const auto& [cloud, name] : clouds) {
            const std::uint64_t record = modern ? GeneratedRecord(cloud) : 0;
            BlockBegin(name, record, {}, 1, {});
            const krt::CPntCld& c = *cloud->GetPntCld();
            const std::string_view layer = cloud->GetLayer() ? cloud->GetLayer()->GetName().view() : "0";
            for (std::uint32_t i = 0; i < c.GetNumPnts(); ++i) {
                if (c.IsPntDeleted(i))
                    continue;
                out.Raw(0, "POINT");
                out.Handle(5, New());
                if (modern)
                    out.Handle(330, record);
                Sub("AcDbEntity");
                out.Str(8, layer);
                if (modern && c.GetColor(i) != krt::CPntCld::kNoColor)
                    out.Int(420, c.GetColor(i) & 0xFFFFFF);
                Sub("AcDbPoint");
                out.Pnt(10, c.GetPnt(i));
            }
            BlockEnd(record);
        }
        out.Raw(0, "ENDSEC");
    }

    void Entities(const CEntCollection& ents)
    {
        out.Raw(0, "SECTION");
        out.Raw(2, "ENTITIES");
        const CDrawingManager& manager = data.GetDrawingManager();
        std::unordered_map<const CDrawing*, std::int32_t> positions;
        for (std::uint32_t i = 0; i < manager.GetNoDrawings(); ++i)
            positions[manager.GetDrawingAtPos(i)] = static_cast<std::int32_t>(i);
        if (!EntitiesInPieces(ents, positions)) {
            CEntCollection::Walk walk(ents);
            while (const CEnt* e = walk.GetNext()) {
                auto it = positions.find(e->GetDrawing());
                EntityWriter ew(*this, modelRecord, it == positions.end() ? 0 : it->second);
                e->Accept(ew);
            }
        }
        out.Raw(0, "ENDSEC");
    }

    // The entities written on several threads, a piece each, by copies of this writer; their handles are
    // numbered in file order once every piece is written. False, with nothing written, when the drawing is
    // too small for it or a piece needed what only one writer in file order can give.
    std::vector<std::string> pieces; // the text of each, numbered
    std::size_t piecesAt = 0;        // where they go in the text
    bool EntitiesInPieces(const CEntCollection& ents,
                          const std::unordered_map<const CDrawing*, std::int32_t>& positions)
    {
        const std::size_t count = ents.GetNoEnts();
        const unsigned cores = std::thread::hardware_concurrency();
        if (pieceEntities == 0 || count < 2 * pieceEntities || cores < 2)
            return false;
        std::vector<const CEnt*> order;
        order.reserve(count);
        CEntCollection::Walk walk(ents);
        while (const CEnt* e = walk.GetNext())
            order.push_back(e);
        const std::size_t n = (order.size() + pieceEntities - 1) / pieceEntities;
        // The room of every piece is taken here, so that the memory is this thread's to give back after the
        // save, not held by the writers' own heaps; reserved pages that are never written cost nothing.
        std::vector<std::optional<Out>> written(n);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t entities = std::min(pieceEntities, order.size() - k * pieceEntities);
            written[k].emplace(FileEncoding(version, vars));
            written[k]->Reserve(kReservedPerEntity * entities, 2 * entities);
        }
        std::vector<std::uint64_t> counted(n, 0);
        std::atomic<bool> refusedAny{false};
        std::atomic<std::size_t> nextPiece{0};
        // The copies take this writer's tables of handles and names, not its text.
        std::string text = std::move(out.Text());
        out.Text().clear();
        auto work = [&] {
            for (std::size_t k = nextPiece++; k < n && !refusedAny; k = nextPiece++) {
                Writer w(*this);
                w.out = std::move(*written[k]);
                w.inPiece = true;
                w.next = 0;
                const std::size_t end = std::min(order.size(), (k + 1) * pieceEntities);
                for (std::size_t i = k * pieceEntities; i < end && !w.refused; ++i) {
                    auto it = positions.find(order[i]->GetDrawing());
                    EntityWriter ew(w, modelRecord, it == positions.end() ? 0 : it->second);
                    order[i]->Accept(ew);
                }
                if (w.refused)
                    refusedAny = true;
                counted[k] = w.next;
                written[k] = std::move(w.out);
            }
        };
        const unsigned threads = std::min<unsigned>(cores, kMostWriterThreads);
        auto onAll = [threads](const auto& job) {
            std::vector<std::thread> pool;
            for (unsigned t = 1; t < threads; ++t)
                pool.emplace_back(job);
            job();
            for (std::thread& t : pool)
                t.join();
        };
        onAll(work);
        out.Text() = std::move(text);
        if (refusedAny)
            return false;
        // Every piece knows how many handles it gave out: each is numbered from the end of the one before.
        std::vector<std::uint64_t> first(n, 0);
        for (std::size_t k = 0; k < n; ++k) {
            first[k] = next;
            next += counted[k];
        }
        nextPiece = 0;
        onAll([&] {
            for (std::size_t k = nextPiece++; k < n; k = nextPiece++)
                written[k]->Number(first[k]);
        });
        pieces.reserve(n);
        for (std::optional<Out>& piece : written)
            pieces.push_back(std::move(piece->Text()));
        piecesAt = out.Text().size();
        return true;
    }

    void Objects()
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

    std::uint64_t ImageDefOf(const CRasterImage* image)
    {
        if (inPiece) {
            refused = true;
            return 0;
        }
        if (!imageDictionary)
            imageDictionary = New();
        auto [it, added] = imageDefByImage.emplace(image, 0);
        if (added) {
            it->second = New();
            imageDefs.push_back({it->second, image});
        }
        return it->second;
    }

    // The text in parts that follow one another.
    std::vector<std::string> Run(const CEntCollection& ents)
    {
        // The whole text in one buffer that does not move while it grows; the header then goes in front of it
        // in place.
        if (pieceEntities == 0 || ents.GetNoEnts() < 2 * pieceEntities)
            out.Text().reserve(kReservedBeside + kReservedPerEntity * ents.GetNoEnts());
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
        if (pieces.empty()) {
            parts.push_back(std::move(out.Text()));
            Header(parts.back());
            return parts;
        }
        // The header with the text before the entities, each piece, the rest.
        parts.reserve(pieces.size() + 2);
        parts.push_back(HeaderText().append(out.Text(), 0, piecesAt));
        for (std::string& piece : pieces)
            parts.push_back(std::move(piece));
        parts.push_back(out.Text().substr(piecesAt));
        return parts;
    }
};

// --- entities

using XV = Writer::XValue;

void EntityWriter::visit(const CEntPnt& e)
{
    m_w.BeginEntity("POINT", &e, m_owner);
    m_w.Sub("AcDbPoint");
    m_w.out.Pnt(10, e.GetPnt());
    m_w.Thickness(e);
    m_w.Extrusion(e);
    m_w.XData(m_drawing, {});
}

void EntityWriter::visit(const CEntLine& e)
{
    m_w.BeginEntity("LINE", &e, m_owner);
    m_w.Sub("AcDbLine");
    m_w.Thickness(e);
    m_w.out.Pnt(10, e.GetStartPnt());
    m_w.out.Pnt(11, e.GetEndPnt());
    m_w.Extrusion(e);
    m_w.XData(m_drawing, {});
}

void EntityWriter::visit(const CEntCircle& e)
{
    m_w.BeginEntity("CIRCLE", &e, m_owner);
    m_w.Sub("AcDbCircle");
    m_w.Thickness(e);
    m_w.out.Pnt(10, e.GetCenter());
    m_w.out.Dbl(40, e.GetRadius());
    m_w.Extrusion(e);
    m_w.XData(m_drawing, {});
}

void EntityWriter::visit(const CEntArc& e)
{
    m_w.BeginEntity("ARC", &e, m_owner);
    m_w.Sub("AcDbCircle");
    m_w.Thickness(e);
    m_w.out.Pnt(10, e.GetCenter());
    m_w.out.Dbl(40, e.GetRadius());
    m_w.Extrusion(e);
    m_w.Sub("AcDbArc");
    m_w.out.Dbl(50, e.GetStartAngle() * kRadToDeg);
    m_w.out.Dbl(51, e.GetEndAngle() * kRadToDeg);
    m_w.XData(m_drawing, {});
}

void EntityWriter::visit(const CEntEllipse& e)
{
    const CEntEllipse::Values& v = e.GetEllipse();
    const krt::geom::CEcs ecs(e.GetExtrusion());
    if (!m_w.modern) {
        // Version 12 has no ellipse: a polyline through it, and the ellipse in our data.
        const double start = v.startParam,
                     end = v.endParam > v.startParam ? v.endParam : v.startParam + 2 * std::numbers::pi;
        const bool whole = v.startParam == v.endParam;
        const std::uint64_t h = m_w.BeginEntity("POLYLINE", &e, m_owner);
        m_w.out.Int(66, 1);
        m_w.out.Pnt(10, PNT_3D(0, 0, v.center.z));
        m_w.out.Int(70, whole ? 1 : 0);
        m_w.Extrusion(e);
        m_w.XData(m_drawing, dxf::xkind::Ellipse,
                  {{dxf::xkey::Ellipse,
                    {XV{1040, v.center.x, {}}, XV{1040, v.center.y, {}}, XV{1040, v.center.z, {}},
                     XV{1040, v.radius1, {}}, XV{1040, v.radius2, {}}, XV{1040, v.rotation, {}},
                     XV{1040, v.startParam, {}}, XV{1040, v.endParam, {}}}}});
        constexpr int kSteps = 72;
        const int n = whole ? kSteps : kSteps + 1;
        for (int i = 0; i < n; ++i) {
            const double t = whole ? 2 * std::numbers::pi * i / kSteps : start + (end - start) * i / kSteps;
            const double x = v.radius1 * std::cos(t), y = v.radius2 * std::sin(t);
            const double c = std::cos(v.rotation), s = std::sin(v.rotation);
            m_w.out.Raw(0, "VERTEX");
            m_w.out.Handle(5, m_w.New());
            m_w.out.Raw(8, e.GetLayer() ? e.GetLayer()->GetName().view() : "0");
            m_w.out.Pnt(10, PNT_3D(v.center.x + x * c - y * s, v.center.y + x * s + y * c, v.center.z));
        }
        m_w.out.Raw(0, "SEQEND");
        m_w.out.Handle(5, m_w.New());
        m_w.out.Raw(8, e.GetLayer() ? e.GetLayer()->GetName().view() : "0");
        (void)h;
        return;
    }
    // DXF wants the first axis the major one, with a ratio of at most 1.
    double r1 = v.radius1, r2 = v.radius2, rotation = v.rotation, start = v.startParam, end = v.endParam;
    if (r2 > r1) {
        std::swap(r1, r2);
        rotation += std::numbers::pi / 2.0;
        if (start != end) {
            start -= std::numbers::pi / 2.0;
            end -= std::numbers::pi / 2.0;
        }
    }
    if (start == end) {
        start = 0.0;
        end = 2.0 * std::numbers::pi;
    }
    m_w.BeginEntity("ELLIPSE", &e, m_owner);
    m_w.Sub("AcDbEllipse");
    m_w.out.Pnt(10, ecs.ToWorld(v.center));
    m_w.out.Pnt(11, ecs.VectorToWorld(VECTOR_3D(r1 * std::cos(rotation), r1 * std::sin(rotation), 0.0)));
    m_w.Extrusion(e);
    m_w.out.Dbl(40, r1 > 0 ? r2 / r1 : 1.0);
    m_w.out.Dbl(41, start);
    m_w.out.Dbl(42, end);
    // The model's own values, exact (the axis vector above gives the rotation back only within rounding).
    m_w.XData(
        m_drawing, {},
        {{dxf::xkey::Ellipse,
          {XV{1040, v.center.x, {}}, XV{1040, v.center.y, {}}, XV{1040, v.center.z, {}}, XV{1040, v.radius1, {}},
           XV{1040, v.radius2, {}}, XV{1040, v.rotation, {}}, XV{1040, v.startParam, {}}, XV{1040, v.endParam, {}}}}});
}

void EntityWriter::visit(const CEntSolid& e)
{
    m_w.BeginEntity("SOLID", &e, m_owner);
    m_w.Sub("AcDbTrace");
    const double z = e.GetElevation();
    // The file's corners 3 and 4 are swapped against the perimeter order.
    m_w.out.Pnt(10, PNT_3D(e.GetCorner(0), z));
    m_w.out.Pnt(11, PNT_3D(e.GetCorner(1), z));
    m_w.out.Pnt(12, PNT_3D(e.GetCorner(3), z));
    m_w.out.Pnt(13, PNT_3D(e.GetCorner(2), z));
    m_w.Thickness(e);
    m_w.Extrusion(e);
    m_w.XData(m_drawing, {});
}

void EntityWriter::visit(const CEnt3DFace& e)
{
    m_w.BeginEntity("3DFACE", &e, m_owner);
    m_w.Sub("AcDbFace");
    for (std::uint32_t i = 0; i < 4; ++i)
        m_w.out.Pnt(10 + static_cast<int>(i), e.GetVertexPos(i));
    m_w.out.Int(70, e.GetFlags() & 0xF);
    if ((e.GetFlags() & ~0xFu) != 0)
        m_w.XData(m_drawing, {}, {{dxf::xkey::Flags, {XV{1071, static_cast<double>(e.GetFlags() & ~0xFu), {}}}}});
    else
        m_w.XData(m_drawing, {});
}

namespace {

// DXF's horizontal and vertical justification codes of ours.
std::pair<int, int> JustCodes(TextJust just)
{
    const int j = static_cast<int>(just);
    if (j <= 2)
        return {j, 0};
    const int column = (j - 3) % 3, row = (j - 3) / 3; // rows: top, middle, bottom
    constexpr int kVertical[] = {3, 2, 1};
    return {column, kVertical[row]};
}

void WriteTextBody(Writer& w, const CEnt& e, const TEXT_3D& t, const PNT_3D& anchor, double rotation, double height,
                   std::string_view subclassAfter, int verticalCode, const std::function<void()>& between)
{
    w.Sub("AcDbText");
    w.Thickness(e);
    w.out.Pnt(10, anchor);
    w.out.Dbl(40, height);
    w.out.Str(1, t.GetText().view());
    if (rotation != 0.0)
        w.out.Dbl(50, rotation * kRadToDeg);
    if (t.Context().GetWidthFactor() != 1.0)
        w.out.Dbl(41, t.Context().GetWidthFactor());
    if (t.Context().GetOblique() != 0.0)
        w.out.Dbl(51, t.Context().GetOblique() * kRadToDeg);
    w.out.Str(7, t.GetStyle() ? t.GetStyle()->GetName().view() : std::string_view("Standard"));
    if (t.GetFlags() != 0)
        w.out.Int(71, t.GetFlags());
    const auto [h, v] = JustCodes(t.GetJust());
    if (h != 0)
        w.out.Int(72, h);
    if (t.GetJust() != TextJust::Left)
        w.out.Pnt(11, anchor);
    w.Extrusion(e);
    if (between)
        between();
    w.Sub(subclassAfter);
    if (v != 0)
        w.out.Int(verticalCode, v);
}

} // namespace

void EntityWriter::visit(const CEntText& e)
{
    const TEXT_3D& t = e.GetText();
    m_w.BeginEntity("TEXT", &e, m_owner);
    WriteTextBody(m_w, e, t, t.GetBasePoint(), t.Context().GetRotate(), t.Context().GetHeight(), "AcDbText", 73, {});
    m_w.XData(m_drawing, {});
}

void EntityWriter::visit(const CEntAttdef& e)
{
    const TEXT_3D& t = e.GetText();
    m_w.BeginEntity("ATTDEF", &e, m_owner);
    WriteTextBody(m_w, e, t, t.GetBasePoint(), t.Context().GetRotate(), t.Context().GetHeight(),
                  "AcDbAttributeDefinition", 74, {});
    // The vertical code precedes the tag groups in files of every version.
    m_w.out.Str(3, e.GetPrompt().view());
    m_w.out.Str(2, e.GetTag().view());
    m_w.out.Int(70, e.GetAttFlags());
    m_w.XData(m_drawing, {});
}

namespace {

void WriteInsert(Writer& w, const CEntBlockInsert& e, std::uint64_t owner, std::int32_t drawing, bool isFixed)
{
    const TInsertPlacement& p = e.GetPlacementValues();
    const bool attribs = e.GetNoAttribs() > 0;
    const std::uint64_t h = w.BeginEntity("INSERT", &e, owner);
    w.Sub("AcDbBlockReference");
    if (attribs)
        w.out.Int(66, 1);
    w.out.Str(2, e.GetBlock() ? e.GetBlock()->GetName().view() : std::string_view("*"));
    w.out.Pnt(10, p.insertPnt);
    if (p.scaleX != 1.0)
        w.out.Dbl(41, p.scaleX);
    if (p.scaleY != 1.0)
        w.out.Dbl(42, p.scaleY);
    if (p.scaleZ != 1.0)
        w.out.Dbl(43, p.scaleZ);
    if (p.rotation != 0.0)
        w.out.Dbl(50, p.rotation * kRadToDeg);
    if (p.columns != 1)
        w.out.Int(70, p.columns);
    if (p.rows != 1)
        w.out.Int(71, p.rows);
    if (p.columnSpacing != 0.0)
        w.out.Dbl(44, p.columnSpacing);
    if (p.rowSpacing != 0.0)
        w.out.Dbl(45, p.rowSpacing);
    w.Extrusion(e);
    if (isFixed) {
        const auto& f = static_cast<const CEntFixedInsert&>(e);
        w.XData(drawing, dxf::xkind::FixedInsert,
                {{dxf::xkey::Size, {XV{1040, f.GetSizeX(), {}}, XV{1040, f.GetSizeY(), {}}}}});
    } else {
        w.XData(drawing, {});
    }
    if (!attribs)
        return;
    const PNT_3D base = e.GetBlock() ? e.GetBlock()->GetBasePoint() : PNT_3D();
    const auto toWorld = FillInsertMatrix(base, p, e.GetExtrusion());
    const krt::geom::CEcs ecs(e.GetExtrusion());
    // What a reading of this insert makes of the attributes: the rotation comes back through degrees, and the
    // normal normalised.
    TInsertPlacement read = p;
    read.rotation = p.rotation * kRadToDeg * kDegToRad;
    VECTOR_3D readNormal = e.GetExtrusion();
    if (!readNormal.Normalize())
        readNormal = VECTOR_3D::VctZAxis;
    const auto toBlock = FillInvertedInsertMatrix(base, read, readNormal);
    const krt::geom::CEcs readEcs(readNormal);
    const double heightScale = p.scaleY != 0.0 ? std::fabs(p.scaleY) : 1.0;
    for (std::uint32_t i = 0; i < e.GetNoAttribs(); ++i) {
        const CEntAttrib& a = *e.GetAttrib(i);
        const TEXT_3D& t = a.GetText();
        // Attributes are kept in the block's coordinates; the file places them in the drawing.
        const PNT_3D anchor = ecs.ToRefSys(toWorld.Transform(t.GetBasePoint()));
        const double rotation = t.Context().GetRotate() + p.rotation;
        const double height = t.Context().GetHeight() * heightScale;
        w.BeginEntity("ATTRIB", &a, h);
        WriteTextBody(w, e, t, anchor, rotation, height, "AcDbAttribute", 74, {});
        w.out.Str(2, a.GetTag().view());
        w.out.Int(70, a.GetAttFlags());
        // The way there and back is exact only within rounding: where a reading would not give the block's
        // values back bit for bit, they ride along, so that the drawing saved again is the same file.
        const bool exact = toBlock.Transform(readEcs.ToWorld(anchor)) == t.GetBasePoint() &&
                           rotation * kRadToDeg * kDegToRad - read.rotation == t.Context().GetRotate() &&
                           height / heightScale == t.Context().GetHeight();
        if (!exact) {
            const PNT_3D& q = t.GetBasePoint();
            w.XData(0, {},
                    {{dxf::xkey::InBlock,
                      {XV{1040, q.x, {}}, XV{1040, q.y, {}}, XV{1040, q.z, {}}, XV{1040, t.Context().GetRotate(), {}},
                       XV{1040, t.Context().GetHeight(), {}}}}});
        }
    }
    w.BeginEntity("SEQEND", &e, h);
}

} // namespace

void EntityWriter::visit(const CEntInsert& e)
{
    WriteInsert(m_w, e, m_owner, m_drawing, false);
}

void EntityWriter::visit(const CEntFixedInsert& e)
{
    WriteInsert(m_w, e, m_owner, m_drawing, true);
}

void EntityWriter::visit(const CEntPolyline2D& e)
{
    const std::vector<CVertex2D>& v = e.GetCtrlPnts();
    int flags = (e.IsClosed() ? 1 : 0) | (e.IsLtGen() ? 128 : 0);
    if (m_w.modern && e.GetCurve() == PolyCurve::None) {
        m_w.BeginEntity("LWPOLYLINE", &e, m_owner);
        m_w.Sub("AcDbPolyline");
        m_w.out.Int(90, static_cast<long long>(v.size()));
        m_w.out.Int(70, flags);
        if (e.GetConstantWidth() != 0.0)
            m_w.out.Dbl(43, e.GetConstantWidth());
        if (e.GetElevation() != 0.0)
            m_w.out.Dbl(38, e.GetElevation());
        m_w.Thickness(e);
        for (const CVertex2D& c : v) {
            m_w.out.Pnt(10, PNT_3D(c.pos), false);
            if (c.startWidth != 0.0 || c.endWidth != 0.0) {
                m_w.out.Dbl(40, c.startWidth);
                m_w.out.Dbl(41, c.endWidth);
            }
            if (c.bulge != 0.0)
                m_w.out.Dbl(42, c.bulge);
        }
        m_w.Extrusion(e);
        m_w.XData(m_drawing, {});
        return;
    }
    int smooth = 0;
    switch (e.GetCurve()) {
    case PolyCurve::Fit:
        flags |= 2;
        break;
    case PolyCurve::QuadSpline:
        flags |= 4;
        smooth = 5;
        break;
    case PolyCurve::CubicSpline:
        flags |= 4;
        smooth = 6;
        break;
    case PolyCurve::None:
        break;
    }
    const std::uint64_t h = m_w.BeginEntity("POLYLINE", &e, m_owner);
    m_w.Sub("AcDb2dPolyline");
    m_w.out.Int(66, 1);
    m_w.out.Pnt(10, PNT_3D(0, 0, e.GetElevation()));
    m_w.Thickness(e);
    m_w.out.Int(70, flags);
    if (e.GetConstantWidth() != 0.0) {
        m_w.out.Dbl(40, e.GetConstantWidth());
        m_w.out.Dbl(41, e.GetConstantWidth());
    }
    if (smooth)
        m_w.out.Int(75, smooth);
    m_w.Extrusion(e);
    m_w.XData(m_drawing, {});
    for (const CVertex2D& c : v) {
        m_w.BeginEntity("VERTEX", &e, h);
        m_w.Sub("AcDbVertex");
        m_w.Sub("AcDb2dVertex");
        m_w.out.Pnt(10, PNT_3D(c.pos, e.GetElevation()));
        // Vertices without widths of their own take the polyline's (its constant width).
        if (c.startWidth != 0.0 || c.endWidth != 0.0) {
            m_w.out.Dbl(40, c.startWidth);
            m_w.out.Dbl(41, c.endWidth);
        }
        if (c.bulge != 0.0)
            m_w.out.Dbl(42, c.bulge);
        m_w.out.Int(70, smooth ? 16 : 0);
    }
    m_w.BeginEntity("SEQEND", &e, h);
}

namespace {

// A 3D polyline of world points with our data (3D polylines, polygons, version 12 images).
void Write3DPolyline(Writer& w, const CEnt& e, std::uint64_t owner, const std::vector<PNT_3D>& pts, int flags,
                     int smooth, const std::function<void()>& xdata)
{
    const std::uint64_t h = w.BeginEntity("POLYLINE", &e, owner);
    w.Sub("AcDb3dPolyline");
    w.out.Int(66, 1);
    w.out.Pnt(10, PNT_3D());
    w.out.Int(70, flags | 8);
    if (smooth)
        w.out.Int(75, smooth);
    xdata();
    for (const PNT_3D& p : pts) {
        w.BeginEntity("VERTEX", &e, h);
        w.Sub("AcDbVertex");
        w.Sub("AcDb3dPolylineVertex");
        w.out.Pnt(10, p);
        w.out.Int(70, 32 | (smooth ? 16 : 0));
    }
    w.BeginEntity("SEQEND", &e, h);
}

} // namespace

void EntityWriter::visit(const CEntPolyline3D& e)
{
    std::vector<PNT_3D> pts;
    for (const CVertex3D& v : e.GetCtrlPnts())
        pts.push_back(v.pos);
    int flags = (e.IsClosed() ? 1 : 0) | (e.IsLtGen() ? 128 : 0), smooth = 0;
    if (e.GetCurve() == PolyCurve::QuadSpline || e.GetCurve() == PolyCurve::Fit) {
        flags |= 4;
        smooth = 5;
    } else if (e.GetCurve() == PolyCurve::CubicSpline) {
        flags |= 4;
        smooth = 6;
    }
    Write3DPolyline(m_w, e, m_owner, pts, flags, smooth, [&] {
        if (e.GetWidth() != 0.0)
            m_w.XData(m_drawing, {}, {{dxf::xkey::Width, {XV{1040, e.GetWidth(), {}}}}});
        else
            m_w.XData(m_drawing, {});
    });
}

void EntityWriter::visit(const CEntPolygon& e)
{
    Write3DPolyline(m_w, e, m_owner, e.GetCtrlPnts(), 1, 0, [&] {
        m_w.XData(m_drawing, dxf::xkind::Polygon, {{dxf::xkey::Filled, {XV{1070, e.IsFilled() ? 1.0 : 0.0, {}}}}});
    });
}

void EntityWriter::visit(const CEntImage& e)
{
    const TImagePlacement& p = e.GetImageParams();
    const CRasterImage* image = e.GetImage();
    const double w = image ? image->GetWidth() : 1.0, h = image ? image->GetHeight() : 1.0;
    if (!m_w.modern) {
        PNT_3D corners[4];
        GetImageWorldBdry(e, corners);
        Write3DPolyline(m_w, e, m_owner, {corners[0], corners[1], corners[2], corners[3]}, 1, 0, [&] {
            m_w.XData(m_drawing, dxf::xkind::Image,
                      {{dxf::xkey::Image,
                        {XV{1000, 0, image ? image->GetFile().view() : std::string_view()}, XV{1071, w, {}},
                         XV{1071, h, {}}, XV{1040, p.insertPnt.x, {}}, XV{1040, p.insertPnt.y, {}},
                         XV{1040, p.insertPnt.z, {}}, XV{1040, p.scaleX, {}}, XV{1040, p.scaleY, {}},
                         XV{1040, p.rotation, {}}, XV{1070, e.IsVisible() ? 1.0 : 0.0, {}}}}});
        });
        return;
    }
    m_w.BeginEntity("IMAGE", &e, m_owner);
    m_w.Sub("AcDbRasterImage");
    m_w.out.Int(90, 0);
    m_w.out.Pnt(10, p.insertPnt);
    m_w.out.Pnt(11, PNT_3D(std::cos(p.rotation) * p.scaleX, std::sin(p.rotation) * p.scaleX, 0.0));
    m_w.out.Pnt(12, PNT_3D(-std::sin(p.rotation) * p.scaleY, std::cos(p.rotation) * p.scaleY, 0.0));
    m_w.out.Pnt(13, PNT_3D(w, h), false);
    m_w.out.Handle(340, m_w.ImageDefOf(image));
    // Display flags: 1 shown, 4 clipped by the boundary. Without a clip the boundary is the whole image.
    const std::vector<krt::geom::PNT_2D>& clip = e.GetClipBoundary();
    m_w.out.Int(70, (e.IsVisible() ? 1 : 0) | (clip.empty() ? 0 : 4));
    m_w.out.Int(280, clip.empty() ? 0 : 1);
    m_w.out.Int(281, 50);
    m_w.out.Int(282, 50);
    m_w.out.Int(283, 0);
    if (clip.empty()) {
        m_w.out.Int(71, 1);
        m_w.out.Int(91, 2);
        m_w.out.Pnt(14, PNT_3D(-0.5, -0.5), false);
        m_w.out.Pnt(14, PNT_3D(w - 0.5, h - 0.5), false);
    } else {
        m_w.out.Int(71, clip.size() == 2 ? 1 : 2);
        m_w.out.Int(91, static_cast<long long>(clip.size()));
        for (const krt::geom::PNT_2D& vertex : clip)
            m_w.out.Pnt(14, PNT_3D(vertex.x, vertex.y), false);
    }
    // The axis vectors give scale and rotation back only within rounding: the exact values ride along.
    m_w.XData(m_drawing, {},
              {{dxf::xkey::Placement, {XV{1040, p.scaleX, {}}, XV{1040, p.scaleY, {}}, XV{1040, p.rotation, {}}}}});
}

void EntityWriter::visit(const CEntTris& e)
{
    // Polyface meshes count vertices and faces in 16 bits: a larger triangulation goes in parts, each with
    // the vertices its triangles use, which the reader joins again.
    constexpr std::uint32_t kLimit = 32767;
    const CTris& tris = e.GetTris();
    struct Part
    {
        std::vector<std::uint32_t> vertices;  // global indices, in local order
        std::vector<std::uint32_t> triangles; // global indices of the triangles
    };
    std::vector<Part> parts(1);
    std::vector<std::uint32_t> live;
    for (std::uint32_t i = 0; i < tris.GetNoTriangles(); ++i)
        if (!tris.GetTriangle(i).deleted)
            live.push_back(i);
    std::vector<std::int32_t> local(tris.GetNoVertices(), -1);
    if (tris.GetNoVertices() <= kLimit && live.size() <= kLimit) {
        for (std::uint32_t v = 0; v < tris.GetNoVertices(); ++v)
            parts[0].vertices.push_back(v);
        parts[0].triangles = live;
    } else {
        for (std::uint32_t t : live) {
            const auto& v = tris.GetTriangle(t).v;
            std::uint32_t fresh = 0;
            for (std::uint32_t k : v)
                fresh += local[k] < 0 ? 1 : 0;
            if (parts.back().vertices.size() + fresh > kLimit || parts.back().triangles.size() == kLimit) {
                for (std::uint32_t g : parts.back().vertices)
                    local[g] = -1;
                parts.emplace_back();
            }
            Part& part = parts.back();
            for (std::uint32_t k : v)
                if (local[k] < 0) {
                    local[k] = static_cast<std::int32_t>(part.vertices.size());
                    part.vertices.push_back(k);
                }
            part.triangles.push_back(t);
        }
    }
    std::vector<std::uint32_t> position(tris.GetNoVertices(), 0);
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const Part& part = parts[p];
        for (std::uint32_t k = 0; k < part.vertices.size(); ++k)
            position[part.vertices[k]] = k + 1;
        const std::uint64_t h = m_w.BeginEntity("POLYLINE", &e, m_owner);
        m_w.Sub("AcDbPolyFaceMesh");
        m_w.out.Int(66, 1);
        m_w.out.Pnt(10, PNT_3D());
        m_w.out.Int(70, 64);
        m_w.out.Int(71, static_cast<long long>(part.vertices.size()));
        m_w.out.Int(72, static_cast<long long>(part.triangles.size()));
        if (parts.size() > 1)
            m_w.XData(m_drawing, dxf::xkind::Triangulation,
                      {{dxf::xkey::Part,
                        {XV{1071, static_cast<double>(p), {}}, XV{1071, static_cast<double>(parts.size()), {}}}}});
        else
            m_w.XData(m_drawing, dxf::xkind::Triangulation);
        for (std::uint32_t g : part.vertices) {
            m_w.BeginEntity("VERTEX", &e, h);
            m_w.Sub("AcDbVertex");
            m_w.Sub("AcDbPolyFaceMeshVertex");
            m_w.out.Pnt(10, tris.GetVertex(g));
            m_w.out.Int(70, 192);
        }
        for (std::uint32_t i : part.triangles) {
            const CTris::Triangle& t = tris.GetTriangle(i);
            m_w.BeginEntity("VERTEX", &e, h);
            m_w.Sub("AcDbVertex");
            m_w.Sub("AcDbFaceRecord");
            m_w.out.Pnt(10, PNT_3D());
            m_w.out.Int(70, 128);
            m_w.out.Int(71, position[t.v[0]]);
            m_w.out.Int(72, position[t.v[1]]);
            m_w.out.Int(73, position[t.v[2]]);
        }
        m_w.BeginEntity("SEQEND", &e, h);
    }
}

void EntityWriter::visit(const CEntHatch& e)
{
    const THatchDef& def = e.GetDef();
    if (!m_w.modern) {
        auto it = m_w.generatedBlocks.find(&e);
        if (it == m_w.generatedBlocks.end())
            return;
        m_w.BeginEntity("INSERT", &e, m_owner);
        m_w.out.Str(2, it->second);
        m_w.out.Pnt(10, PNT_3D());
        m_w.Extrusion(e);
        m_w.XData(m_drawing, {});
        return;
    }
    const bool solid = def.pattern.IsSolid();
    m_w.BeginEntity("HATCH", &e, m_owner);
    m_w.Sub("AcDbHatch");
    m_w.out.Pnt(10, PNT_3D(0, 0, def.elevation));
    m_w.out.Pnt(210, e.HasExtrusion() ? e.GetExtrusion() : VECTOR_3D::VctZAxis);
    m_w.out.Str(2, solid ? std::string_view("SOLID") : def.pattern.GetName().view());
    m_w.out.Int(70, solid ? 1 : 0);
    m_w.out.Int(71, 0);
    m_w.out.Int(91, def.boundaries.GetNoBdrys());
    for (std::uint32_t i = 0; i < def.boundaries.GetNoBdrys(); ++i) {
        const THatchBdry& b = def.boundaries.GetBdry(i);
        const bool polyline = b.edges.empty();
        m_w.out.Int(92, (b.flags & 0x11) | (polyline ? 2 : 0));
        if (polyline) {
            bool bulges = false;
            for (double bulge : b.bulges)
                bulges = bulges || bulge != 0.0;
            m_w.out.Int(72, bulges ? 1 : 0);
            m_w.out.Int(73, 1);
            m_w.out.Int(93, static_cast<long long>(b.vertices.size()));
            for (std::size_t k = 0; k < b.vertices.size(); ++k) {
                m_w.out.Pnt(10, PNT_3D(b.vertices[k]), false);
                if (bulges)
                    m_w.out.Dbl(42, k < b.bulges.size() ? b.bulges[k] : 0.0);
            }
        } else {
            m_w.out.Int(93, static_cast<long long>(b.edges.size()));
            for (const THatchEdge& edge : b.edges) {
                const double sign = edge.ccw ? 1.0 : -1.0; // clockwise arcs keep clockwise angles
                switch (edge.kind) {
                case THatchEdge::Kind::Line:
                    m_w.out.Int(72, 1);
                    m_w.out.Pnt(10, PNT_3D(edge.start), false);
                    m_w.out.Pnt(11, PNT_3D(edge.end), false);
                    break;
                case THatchEdge::Kind::Arc:
                    m_w.out.Int(72, 2);
                    m_w.out.Pnt(10, PNT_3D(edge.center), false);
                    m_w.out.Dbl(40, edge.radius);
                    m_w.out.Dbl(50, sign * edge.startAngle * kRadToDeg);
                    m_w.out.Dbl(51, sign * edge.endAngle * kRadToDeg);
                    m_w.out.Int(73, edge.ccw ? 1 : 0);
                    break;
                case THatchEdge::Kind::EllipseArc:
                    m_w.out.Int(72, 3);
                    m_w.out.Pnt(10, PNT_3D(edge.center), false);
                    m_w.out.Pnt(11, PNT_3D(edge.majorAxis), false);
                    m_w.out.Dbl(40, edge.ratio);
                    m_w.out.Dbl(50, sign * edge.startAngle * kRadToDeg);
                    m_w.out.Dbl(51, sign * edge.endAngle * kRadToDeg);
                    m_w.out.Int(73, edge.ccw ? 1 : 0);
                    break;
                }
            }
        }
        m_w.out.Int(97, 0);
    }
    m_w.out.Int(75, def.islandStyle);
    m_w.out.Int(76, 1);
    if (!solid) {
        // The file's pattern lines are the drawn ones: the pattern's own scaled and turned by the hatch's.
        m_w.out.Dbl(52, def.angle * kRadToDeg);
        m_w.out.Dbl(41, def.scale);
        m_w.out.Int(77, 0);
        const std::vector<THatchLine>& lines = def.pattern.GetLines();
        m_w.out.Int(78, static_cast<long long>(lines.size()));
        const double c = std::cos(def.angle), s = std::sin(def.angle);
        auto forth = [&](double x, double y) {
            return PNT_3D((x * c - y * s) * def.scale, (x * s + y * c) * def.scale, 0.0);
        };
        for (const THatchLine& line : lines) {
            m_w.out.Dbl(53, (line.angle + def.angle) * kRadToDeg);
            const PNT_3D origin = forth(line.origin.x, line.origin.y);
            m_w.out.Dbl(43, origin.x);
            m_w.out.Dbl(44, origin.y);
            // The offset goes out in the drawing's axes, turned by the line's own angle.
            const double turn = line.angle + def.angle;
            const double along = line.offset.x * def.scale, across = line.offset.y * def.scale;
            m_w.out.Dbl(45, along * std::cos(turn) - across * std::sin(turn));
            m_w.out.Dbl(46, along * std::sin(turn) + across * std::cos(turn));
            m_w.out.Int(79, static_cast<long long>(line.dashes.size()));
            for (double d : line.dashes)
                m_w.out.Dbl(49, d * def.scale);
        }
    }
    m_w.out.Int(98, 1);
    m_w.out.Pnt(10, PNT_3D(def.seedPnt), false);
    m_w.XData(m_drawing, {});
}

void EntityWriter::visit(const CEntPntCld& e)
{
    auto it = m_w.generatedBlocks.find(&e);
    if (it == m_w.generatedBlocks.end())
        return;
    m_w.BeginEntity("INSERT", &e, m_owner);
    m_w.Sub("AcDbBlockReference");
    m_w.out.Str(2, it->second);
    m_w.out.Pnt(10, PNT_3D());
    const PNT_3D ref = e.GetPntCld()->GetRefPnt();
    m_w.XData(m_drawing, dxf::xkind::PointCloud,
              {{dxf::xkey::RefPnt, {XV{1040, ref.x, {}}, XV{1040, ref.y, {}}, XV{1040, ref.z, {}}}}});
}

namespace {

// What the three dimension kinds write alike; points gives the kind's own groups.
void WriteDimension(Writer& w, const CEntDimension& e, std::uint64_t owner, std::int32_t drawing, int kind,
                    const PNT_3D& definition, const std::function<void()>& points)
{
    w.BeginEntity("DIMENSION", &e, owner);
    w.Sub("AcDbDimension");
    std::string_view blockName;
    if (auto it = w.generatedBlocks.find(&e); it != w.generatedBlocks.end())
        blockName = it->second;
    else if (e.GetBlock())
        blockName = e.GetBlock()->GetName().view();
    w.out.Str(2, blockName);
    w.out.Pnt(10, definition);
    w.out.Pnt(11, e.GetTextPnt());
    w.out.Int(70, kind | 32 | (e.IsTextMoved() ? 128 : 0));
    if (!e.GetTextEntered().IsEmpty())
        w.out.Str(1, e.GetTextEntered().view());
    const CDimStyle* base = e.GetBaseDimStyle();
    w.out.Str(3, base ? base->GetName().view() : std::string_view("Standard"));
    w.Extrusion(e);
    points();
    // The fields the dimension changes from its style, as the extended data every reader knows.
    const TDimStyle& mine = e.GetDimStyle().GetData();
    const TDimStyle theirs = base ? base->GetData() : TDimStyle{};
    std::vector<std::pair<const dxf::DimVarRow*, double>> changed;
    for (const dxf::DimVarRow& row : dxf::DimVarRows())
        if (dxf::DimVarValue(row, mine) != dxf::DimVarValue(row, theirs))
            changed.emplace_back(&row, dxf::DimVarValue(row, mine));
    const bool post = mine.prefix != theirs.prefix || mine.suffix != theirs.suffix;
    const bool textStyle = w.modern && mine.textStyle != theirs.textStyle && mine.textStyle;
    if (!changed.empty() || post || textStyle) {
        w.out.Raw(1001, "ACAD");
        w.out.Raw(1000, "DSTYLE");
        w.out.Raw(1002, "{");
        for (const auto& [row, value] : changed) {
            w.out.Int(1070, row->code);
            if (row->kind == dxf::DimVarRow::Kind::Double)
                w.out.Dbl(1040, value);
            else
                w.out.Int(1070, static_cast<long long>(value));
        }
        if (post) {
            w.out.Int(1070, 3);
            w.out.Str(1000, Writer::Post(mine).view());
        }
        if (textStyle) {
            w.out.Int(1070, 340);
            w.out.Handle(1005, w.HandleOf(mine.textStyle));
        }
        w.out.Raw(1002, "}");
    }
    w.XData(drawing, {});
}

} // namespace

void EntityWriter::visit(const CEntDimensionLinear& e)
{
    WriteDimension(m_w, e, m_owner, m_drawing, 0, e.GetDimLinePnt(), [&] {
        m_w.Sub("AcDbAlignedDimension");
        m_w.out.Pnt(13, e.GetExtPnt1());
        m_w.out.Pnt(14, e.GetExtPnt2());
        m_w.out.Dbl(50, e.GetAngle() * kRadToDeg);
        m_w.Sub("AcDbRotatedDimension");
    });
}

void EntityWriter::visit(const CEntDimensionAligned& e)
{
    WriteDimension(m_w, e, m_owner, m_drawing, 1, e.GetDimLinePnt(), [&] {
        m_w.Sub("AcDbAlignedDimension");
        m_w.out.Pnt(13, e.GetExtPnt1());
        m_w.out.Pnt(14, e.GetExtPnt2());
    });
}

void EntityWriter::visit(const CEntDimensionAngular3Pt& e)
{
    const krt::geom::CEcs ecs(e.GetExtrusion());
    WriteDimension(m_w, e, m_owner, m_drawing, 5, ecs.ToWorld(e.GetArcPnt()), [&] {
        m_w.Sub("AcDb3PointAngularDimension");
        m_w.out.Pnt(13, e.GetPnt1());
        m_w.out.Pnt(14, e.GetPnt2());
        m_w.out.Pnt(15, e.GetVertex());
    });
}

} // namespace

CDxfWriter::CDxfWriter(const CData& data, enumDxfVersion version, const CACADSystemVars& vars,
                       const krt::geom::CRightRefSys* refSys)
    : m_data(data), m_version(version), m_vars(vars), m_refSys(refSys)
{}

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
