// The reading of the ENTITIES section, and of the entities of blocks: each record made into the entities of
// the model, on other threads for the common kinds.
#include "platform/exchange/CDxfReaderImpl.h"

#include "platform/exchange/DxfEntityChunks.h"
#include "platform/exchange/DxfTokenizer.h"
#include "platform/exchange/SplineSampler.h"
#include "platform/geometry/PntCld.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/IBlockQuery.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

namespace {

// The kind of curve a POLYLINE's flags and smoothing say.
PolyCurve CurveOf(const Record& r)
{
    // The spline flag is tested before the fit flag, so a record with both (flags 6) is a spline:
    // quadratic when group 75 is 5, cubic for any other value.
    const std::int64_t flags = r.Int(70);
    if ((flags & 4) != 0)
        return r.Int(75) == 5 ? PolyCurve::QuadSpline : PolyCurve::CubicSpline;
    return (flags & 2) != 0 ? PolyCurve::Fit : PolyCurve::None;
}

// Vertices the curve generated (flag 1 fit, 8 spline) are the curve's, not control points.
bool IsControlVertex(const Record& vertex, PolyCurve curve)
{
    // For a spline, a vertex flagged 16 or not flagged at all is kept and one flagged 8 is
    // dropped. For the other curves, flag 1 or flag 8 is enough to drop it.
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
    // The entity is not registered with the reader's factory here. Take does that later, on the
    // reader's own thread.
    return krt::Ref<T>::Adopt(CObjectFactory::MakeEnt<T>());
}

// This and the makers below serve both MakeAhead and Convert, so an entity has the same geometry
// whichever way it was read. They may run on several threads and must touch nothing but the
// record.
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
    // A negative radius is taken by its size.
    e->SetCircle(r.Pnt(10), std::fabs(r.Dbl(40)));
    return e;
}

krt::Ref<CEnt> ArcOf(const Record& r)
{
    auto e = Blank<CEntArc>();
    // The file gives angles in degrees and the model keeps radians, so 90 becomes pi / 2.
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
    // The record's own widths are the defaults for vertices that give none.
    const double sw = r.Dbl(40), ew = r.Dbl(41);
    for (const Record& vr : seq)
        if (IsControlVertex(vr, curve))
            v.push_back(CVertex2D::Create(vr.Pnt(10).xy(), vr.Dbl(42), vr.Dbl(40, sw), vr.Dbl(41, ew)));
    if (v.empty())
        return {};
    auto e = Blank<CEntPolyline2D>();
    // The width counts as constant only if it is not zero and every kept vertex starts and ends
    // with it. With 0.5 on the record and no widths on the vertices, all come out 0.5 and it is
    // constant; one vertex of 0.2 keeps the widths separate.
    bool constant = sw == ew && sw != 0.0;
    for (const CVertex2D& c : v)
        constant = constant && c.startWidth == sw && c.endWidth == sw;
    // A constant width is held once on the entity, so the vertices' own copies are cleared.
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
    // AddEntity asks this again to know whether the ready-made entity is to be used, so the answer
    // must depend on the record alone.
    if (r.xdataBegin < r.tags.size() || r.Int(67) != 0)
        return false;
    const std::string_view t = r.type;
    // Flags 8 (3D), 16 (polygon mesh) and 64 (polyface mesh) make other kinds of entity, which are
    // left to Convert.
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
    // LINE and 3DLINE are what remains here, provided the caller has checked IsMadeAhead first.
    return LineOf(r);
}

} // namespace

// Reads records until the one named `end`, which is ENDSEC for the section or ENDBLK for a block.
// Only the model's own entities are tried in pieces; a block's, and those to be discarded, are
// read one after another.
void CDxfReader::Impl::ReadEntities(CBlock* block, bool discard, const char* end)
{
    if (!block && !discard && ReadEntitiesInPieces())
        return;
    Record record;
    for (;;) {
        const Tag start = Expect0(end);
        if (start.text == end) {
            // ENDBLK carries groups of its own. They are consumed here so that the next tag is the
            // start of a new record.
            if (std::string_view(end) == "ENDBLK")
                ReadRecord(start, record); // its own groups
            return;
        }
        // When `end` is ENDSEC the test above has already returned, so this is reached only inside
        // a block that was never closed.
        if (start.text == "ENDSEC")
            Fail(start.where, DrawingReadError::EndsecBeforeEndblk);
        ReadRecord(start, record);
        ReadEntity(record, block, discard);
    }
}

// Returns false before anything has been consumed when reading in pieces does not apply, so that
// ReadEntities can go on from the same place. True means the section has been read through its
// end.
bool CDxfReader::Impl::ReadEntitiesInPieces()
{
    dxf::CDxfTokenizer& t = reader->Tokenizer();
    // The pieces are cut from the raw bytes at the tokenizer's position, so a tag already taken
    // and pushed back would be lost. Binary files have no lines to cut at.
    if (t.IsBinary() || t.HasPushedBack() || pieceBytes == 0)
        return false;
    const unsigned threads = dxf::CDxfEntityChunks::ThreadsFor(t.Size() - t.Position(), pieceBytes);
    if (threads == 0)
        return false;
    // The common kinds are made on the reading threads; their handles and table items are given here, in
    // file order.
    const auto makeAhead = [](dxf::EntityChunk& read) {
        // Parallel to the chunk's entities. A slot stays empty when the record is not a common
        // kind or is a polyline without vertices.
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
            // If the first tenth of the remaining bytes held 1000 entities, `wanted` is 1000 and
            // whole / read is 10, so 10500 places are reserved. The + 1 keeps the divisor above
            // zero.
            const double read = static_cast<double>(std::max(chunk.parsedTo, sectionBegin + 1) - sectionBegin);
            const double whole = static_cast<double>(t.Size() - sectionBegin);
            modelEnts.reserve(std::max(wanted, static_cast<std::size_t>(1.05 * wanted * whole / read)));
        }
        for (std::size_t i = 0; i < chunk.entities.size(); ++i)
            AddEntity(chunk.entities[i].record, chunk.Sequence(chunk.entities[i]), nullptr, false, &chunk.made[i]);
        // Progress is counted in units of 256 bytes, which keeps files of up to 2^40 bytes within
        // 32 bits.
        logger.OnProgress(static_cast<std::uint32_t>(chunk.parsedTo >> 8), static_cast<std::uint32_t>(t.Size() >> 8));
        SetLastWhere(chunk.lastWhere);
        // Thrown only after the chunk's good entities and its last position have been taken over,
        // so faults show up in file order, as they would when read on one thread.
        if (chunk.error)
            throw *chunk.error;
        if (chunk.sectionEnded) {
            // The pieces were read past the tokenizer, which has not moved. It is set behind the
            // section so that ReadFile finds the next one.
            t.Seek(chunk.endPos, chunk.endLinesBefore);
            return true;
        }
    }
    // The last piece ends at the section's ENDSEC or is refused where the file ends without it.
    Fail(LastWhere(), DrawingReadError::Truncated, "ENDSEC");
}

void CDxfReader::Impl::ReadEntity(const Record& r, CBlock* block, bool discard)
{
    const char* member = dxf::SequenceMember(r);
    // The members of a sequence are read even when the entity is to be discarded. Otherwise its
    // vertices or attributes would turn up as records of their own.
    if (member)
        reader->ReadSequence(m_sequence, member);
    AddEntity(r, member ? Records(m_sequence) : Records(), block, discard);
}

void CDxfReader::Impl::AddEntity(const Record& r, Records sequence, CBlock* block, bool discard, krt::Ref<CEnt>* ahead)
{
    // A discarded entity leaves at most a count, under the name in m_discardCount when there is
    // one.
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
    // Emptied but with its capacity kept. The list goes back to m_madeSpare at the end.
    made.clear();
    if (ahead && IsMadeAhead(r))
        Take(r, std::move(*ahead), made);
    else
        Convert(r, sequence, made);
    // The drawing number comes from the extended data and is 0 without it. A negative number is
    // raised to 0 before the cast to unsigned. It is used only for model entities, where Commit
    // turns it into a drawing.
    const OurXData x(r);
    std::uint32_t drawing = 0;
    if (const std::vector<Tag>* d = x.Get(dxf::xkey::Drawing); d && !d->empty())
        drawing = static_cast<std::uint32_t>(std::max(0.0, (*d)[0].number));
    for (krt::Ref<CEnt>& ent : made) {
        if (block) {
            const IBlockQuery* query = ent->GetBlockQuery();
            if (const CBlock* inner = query ? query->GetBlock() : nullptr) {
                // Checked before the insert joins the block, while the graph of blocks is still
                // free of the cycle or the excess depth it would bring. Only the offending insert
                // is dropped; the block keeps its other entities.
                const Nesting nesting = NestingBelow(*inner, *block);
                if (nesting != Nesting::Fine) {
                    Count(nesting == Nesting::Cycle ? "blocchi che contengono se stessi"
                                                    : "blocchi annidati troppo a fondo");
                    continue;
                }
            }
            // The block may still refuse an entity as cyclic, which costs that entity and not the
            // file.
            try {
                block->AddEnt(ent.get());
            } catch (const CCyclicGraphException&) {
                Count("blocchi che contengono se stessi");
            }
        } else {
            modelEnts.emplace_back(std::move(ent), drawing);
        }
    }
    // Lets go of the references still held for a block's entities, so that the spare list keeps
    // nothing alive.
    made.clear();
    m_madeSpare = std::move(made);
}

// Finds the layer through two caches keyed by the undecoded name: the last one used, then a map of
// those met before. Decoding and LayerByName are needed only for a name's first appearance, which
// pays because neighbouring entities tend to share a layer.
CLayer* CDxfReader::Impl::EntityLayer(const Record& r)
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

// Walks the blocks below `inner` to see whether putting it into `outer` closes a cycle or nests
// too deep. The walk uses its own stack rather than recursion, so deep files do not use up the
// thread's stack.
CDxfReader::Impl::Nesting CDxfReader::Impl::NestingBelow(const CBlock& inner, const CBlock& outer)
{
    if (&inner == &outer)
        return Nesting::Cycle;
    std::vector<std::pair<const CBlock*, int>> stack{{&inner, 1}};
    // Holds the greatest depth at which each block has been reached, with `inner` itself at 1.
    std::unordered_map<const CBlock*, int> seen{{&inner, 1}};
    while (!stack.empty()) {
        const auto [b, depth] = stack.back();
        stack.pop_back();
        CEntTable::Walk walk(b->GetEntTable());
        while (const CEnt* e = walk.GetNext()) {
            // The budget is a member that is not refilled here, so it limits the entities visited
            // over many calls. Once it is spent, an insert whose block holds entities counts as
            // too deep.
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
            // A block met again no deeper than before has nothing new to tell. One first seen at
            // depth 2 and now at 4 is walked again, because what it holds also lies two levels
            // deeper.
            if (!added && it->second >= depth + 1)
                continue;
            it->second = depth + 1;
            stack.emplace_back(child, depth + 1);
        }
    }
    return Nesting::Fine;
}

// Gives an entity the properties that come from the document and the file's tables. It changes the
// reader's caches and counts, so it belongs on the reader's thread and not on those that make
// entities ahead.
void CDxfReader::Impl::Common(CEnt& ent, const Record& r)
{
    ent.SetLayer(EntityLayer(r));
    ent.SetLtype(r.Has(6) ? FindLtype(Text(r.Str(6)), r.where) : data.GetLtypeByLayer());
    // A true colour wins over the colour number in group 62 and is reduced to the nearest index.
    if (r.Has(420)) {
        const auto rgb = static_cast<std::uint32_t>(r.Int(420)) & 0xFFFFFF;
        ent.SetColor(dxf::NearestColorIndex(rgb));
        // Points may be a cloud's, which keeps them: counted at the commit if they are not.
        if (ent.GetType() == EntType::Point)
            trueColors[&ent] = rgb;
        else
            Count("colori veri approssimati");
    } else if (r.Has(62)) {
        // Values 0 to 256 are kept. Anything else, a negative number included, becomes ByLayer.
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
        // Set only when it differs from the Z axis. A zero vector cannot be normalized and counts
        // as Z.
        if (!(n == VECTOR_3D::VctZAxis))
            ent.SetExtrusion(n);
    }
}

// Follows the same rule as the extrusion in Common, for callers that need the direction to convert
// coordinates.
VECTOR_3D CDxfReader::Impl::Normal(const Record& r) const
{
    VECTOR_3D n(r.Pnt(210, {0, 0, 1}));
    if (!n.Normalize())
        n = VECTOR_3D::VctZAxis;
    return n;
}

// Finishes an entity made by one of the makers above: registers it, gives it its common properties
// and adds it to the list. Calling it in file order keeps the registrations in that order. An
// empty reference, from a polyline without vertices, is skipped.
void CDxfReader::Impl::Take(const Record& r, krt::Ref<CEnt> ent, Out& out)
{
    if (!ent)
        return;
    factory.Register(*ent);
    Common(*ent, r);
    out.push_back(std::move(ent));
}

// Turns one record into zero, one or many entities. Some kinds have no counterpart in the model
// and become simpler ones; those conversions are counted so that the user hears of them at the
// end.
void CDxfReader::Impl::Convert(const Record& r, Records seq, Out& out)
{
    const std::string_view t = r.type;
    const OurXData x(r);
    if (t == "LINE" || t == "3DLINE") {
        Take(r, LineOf(r), out);
    } else if (t == "POINT") {
        Take(r, PointOf(r), out);
    } else if (t == "CIRCLE") {
        // An image may be stored as a circle with extended data. If that data is incomplete,
        // ImageFromXData returns false and the circle itself is kept.
        if (x.Kind() == dxf::xkind::Image && ImageFromXData(r, x, out))
            return;
        Take(r, CircleOf(r), out);
    } else if (t == "ARC") {
        Take(r, ArcOf(r), out);
    } else if (t == "ELLIPSE") {
        Ellipse(r, x, out);
    } else if (t == "SOLID" || t == "TRACE") {
        auto e = Make<CEntSolid>(r);
        // Without a fourth corner the third is used twice, which gives a triangle. Corners given
        // as (0,0), (1,0), (0,1), (1,1) are handed on as (0,0), (1,0), (1,1), (0,1), going round
        // the outline.
        const PNT_3D c1 = r.Pnt(10), c2 = r.Pnt(11), c3 = r.Pnt(12), c4 = r.Has(13) ? r.Pnt(13) : c3;
        // The file's corners 3 and 4 are swapped against the perimeter order.
        e->SetSolid({c1.xy(), c2.xy(), c4.xy(), c3.xy()}, c1.z);
        out.push_back(e);
        if (t == "TRACE")
            Count("TRACE come SOLID");
    } else if (t == "3DFACE") {
        auto e = Make<CEnt3DFace>(r);
        const PNT_3D c3 = r.Pnt(12);
        // The low four bits, one for each hidden edge, come from the file's own group 70. Higher
        // bits come from the extended data, masked so that they cannot change the edges.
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
        // The table is shown through the block it names, placed at the origin with the default
        // scale and rotation. Without a block nothing is made, but the table is still counted.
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
        // The corners are repeated groups 10, collected in order up to the extended data. Fewer
        // than two make no line.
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
        // The image is named only by the handle of its definition, so the entity is listed as
        // pending with its vectors and clip, and ResolveImages completes it at the commit.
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
        // A clip with fewer than two points, or with a coordinate that is not finite, is dropped
        // and the image is shown whole.
        if (r.Int(280) != 0) {
            for (std::size_t i = 0; i < r.xdataBegin; ++i)
                if (r.tags[i].code == 14)
                    p.clip.push_back(PointAt(r, i).xy());
            const bool finite = std::all_of(p.clip.begin(), p.clip.end(),
                                            [](const PNT_2D& q) { return std::isfinite(q.x) && std::isfinite(q.y); });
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
        // An unknown kind is counted under its own type name and makes no entity.
        Count(t);
    }
}

// Applies the overrides kept in the ACAD part of the extended data, written as pairs between
// braces: a 1070 with the variable's code, then its value. Returns true if any was applied, so the
// caller can leave the dimension on its plain base style otherwise.
bool CDxfReader::Impl::DimOverrides(const Record& r, TDimStyle& style)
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
        // Taking the value moves the index on. A value may itself be a 1070 group, and would be
        // read as the next variable's code if it were left for the loop.
        const Tag& value = r.tags[++i];
        if (code == 3 && value.code == 1000) {
            SplitPost(Text(value.text), style);
            any = true;
            continue;
        }
        // The text style is given by handle. An unknown handle leaves the base style's text style
        // in place.
        if (code == 340 && value.code == 1005) {
            std::uint64_t h = 0;
            if (value.ToHandle(h))
                if (auto it = styleByHandle.find(h); it != styleByHandle.end()) {
                    style.textStyle = it->second;
                    any = true;
                }
            continue;
        }
        // The numeric variables are found by code in a shared table. The value must be in a
        // numeric group, 1040 to 1071.
        for (const dxf::DimVarRow& row : dxf::DimVarRows())
            if (row.code == code && value.code >= 1040 && value.code <= 1071) {
                dxf::SetDimVarValue(row, style, value.number);
                any = true;
            }
    }
    return any;
}

void CDxfReader::Impl::Dimension(const Record& r, Out& out)
{
    const std::int64_t flags = r.Int(70);
    // The low three bits are the kind and the higher ones are options. A value of 160 is 128 + 32:
    // kind 0, linear, with the text placed by the user.
    const std::int64_t kind = flags & 0x7;
    CBlock* block = r.Has(2) ? BlockByName(Text(r.Str(2)), r.where) : nullptr;
    krt::Ref<CEntDimension> dim;
    if (kind == 0)
        dim = Make<CEntDimensionLinear>(r);
    else if (kind == 1)
        dim = Make<CEntDimensionAligned>(r);
    else if (kind == 5)
        dim = Make<CEntDimensionAngular3Pt>(r);
    // The other kinds are kept as an insert of the block that holds their picture. Without a block
    // only the count remains.
    if (!dim) {
        if (block) {
            auto e = Make<CEntInsert>(r);
            e->SetInsert(block, TInsertPlacement{});
            out.push_back(e);
        }
        Count("DIMENSION come blocco");
        return;
    }
    // The style is looked for among those read from the file, then in the document, and at last
    // the current one is used, so an unknown name does not lose the dimension.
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
    // The angular kind needs this system because its arc point is converted with ToRefSys, while
    // its other three points are handed over as read.
    const krt::geom::CEcs ecs(Normal(r));
    if (kind == 0)
        static_cast<CEntDimensionLinear&>(*dim).SetDimension(r.Pnt(13), r.Pnt(14), r.Pnt(10), r.Dbl(50) * kDegToRad);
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

// Reads the hatch strictly in file order with a cursor. The same codes (10, 40, 72, 73, 97...)
// mean different things in the head, the loops, the edges and the pattern, so a search by code
// would find the wrong ones.
void CDxfReader::Impl::Hatch(const Record& r, Out& out)
{
    THatchDef def;
    Cursor c{r};
    // The first point serves only for its height; x and y are read to get past them.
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
        // A polyline loop lists its vertices, each with a bulge when group 72 says so. Other loops
        // list edges of several types, which HatchEdge reads.
        if ((flags & 2) != 0) {
            const bool bulges = c.Num(72) != 0.0;
            c.Take(73);
            const std::int64_t n = static_cast<std::int64_t>(c.Num(93));
            // The count comes from the file, so the loop also stops at the first group that is not
            // a vertex. A wrong count can then neither run on nor swallow what follows.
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
    // Anything outside the three styles is brought back to 0 or 2.
    def.islandStyle = static_cast<std::uint32_t>(std::clamp(c.Num(75), 0.0, 2.0));
    c.Take(76);
    const double angle = c.Num(52) * kDegToRad;
    const double scale = c.Num(41, 1.0);
    def.angle = angle;
    // The pattern is divided by the scale below, so zero is replaced by 1.
    def.scale = scale != 0.0 ? scale : 1.0;
    c.Take(77);
    std::vector<THatchLine> lines;
    const std::int64_t n = static_cast<std::int64_t>(c.Num(78));
    const double cosA = std::cos(-angle), sinA = std::sin(-angle);
    // The file's pattern lines are already turned and scaled, and this takes both out again. With
    // an angle of 90 degrees and a scale of 2, the point (0, 2) goes back to (1, 0).
    auto back = [&](double x, double y) {
        return PNT_2D((x * cosA - y * sinA) / def.scale, (x * sinA + y * cosA) / def.scale);
    };
    for (std::int64_t k = 0; k < n && c.Peek() && c.Peek()->code == 53; ++k) {
        THatchLine line;
        // Kept relative to the hatch: 135 degrees in the file with a hatch angle of 45 leaves 90.
        line.angle = c.Num(53) * kDegToRad - angle;
        const double bx = c.Num(43);
        const double by = c.Num(44);
        line.origin = back(bx, by);
        // The file gives the offset in the drawing's axes; the pattern keeps it along and across its line.
        const double ox = c.Num(45);
        const double oy = c.Num(46);
        // This is the line's angle in the drawing again, since the offset below is still in the
        // drawing's axes. For 90 degrees and a scale of 1, an offset of (-3, 0) becomes 0 along
        // the line and 3 across it.
        const double turn = line.angle + angle;
        line.offset = krt::geom::VECTOR_2D((ox * std::cos(turn) + oy * std::sin(turn)) / def.scale,
                                           (oy * std::cos(turn) - ox * std::sin(turn)) / def.scale);
        const std::int64_t dashes = static_cast<std::int64_t>(c.Num(79));
        for (std::int64_t d = 0; d < dashes && c.Peek() && c.Peek()->code == 49; ++d)
            line.dashes.push_back(c.Num(49) / def.scale);
        lines.push_back(std::move(line));
    }
    c.Take(47);
    // Only the first seed point is kept.
    if (c.SeekTo(98)) {
        const std::int64_t seeds = static_cast<std::int64_t>(c.Num(98));
        if (seeds > 0 && c.Peek() && c.Peek()->code == 10)
            def.seedPnt = c.Pnt(10);
    }
    def.pattern = solid ? CHatchType::Solid() : CHatchType(name, std::move(lines));
    // A hatch without any boundary makes no entity.
    if (def.boundaries.GetNoBdrys() == 0)
        return;
    bool cut = false;
    krt::Ref<CEntHatch> e =
        CreateEntHatch(&data, def.pattern, def.scale, def.angle, def.elevation, def.boundaries, cut);
    if (!e)
        return;
    // The entity comes from CreateEntHatch and not from Make, so its common properties are given
    // here.
    Common(*e, r);
    e->SetPnt(def.seedPnt);
    // CreateEntHatch is not told the island style, so the whole definition is set again when the
    // entity's differs from the file's.
    if (def.islandStyle != e->GetDef().islandStyle)
        e->SetDef(def, &factory);
    if (cut || e->WasCut())
        Count("tratteggi troncati al limite di entità");
    out.push_back(e);
}

// Adds one edge to the loop the caller has just opened. Every case has to consume its groups in
// the order of the file, so that the cursor stands on the next edge's 72 afterwards.
void CDxfReader::Impl::HatchEdge(Cursor& c, CHatchBdryCollection& b)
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
        // An edge without this group counts as counterclockwise. A clockwise one from 30 to 90 is
        // passed on as -30 to -90, in radians.
        const bool ccw = c.Num(73, 1.0) != 0.0;
        // Clockwise arcs keep their angles measured clockwise.
        const double sign = ccw ? 1.0 : -1.0;
        b.AddArcToCurBdry(centre, radius, sign * start * kDegToRad, sign * end * kDegToRad, ccw);
        break;
    }
    case 3: {
        const PNT_2D centre = c.Pnt(10);
        // The end of the major axis is relative to the centre, so it is used as a vector. The
        // ratio gives the other axis.
        const PNT_2D major = c.Pnt(11);
        const double ratio = c.Num(40), start = c.Num(50), end = c.Num(51);
        const bool ccw = c.Num(73, 1.0) != 0.0;
        const double sign = ccw ? 1.0 : -1.0;
        b.AddEllipseArcToCurBdry(centre, krt::geom::VECTOR_2D(major), ratio, sign * start * kDegToRad,
                                 sign * end * kDegToRad, ccw);
        break;
    }
    case 4: {
        // The boundary has no spline edges of its own, so the curve is sampled and each pair of
        // neighbouring points becomes a line: n points give n - 1 lines.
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
            // The weight is optional and follows its control point directly, so it is looked for
            // after each one.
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
        // The start and end tangents are not used. They are passed over so that the next edge can
        // be found.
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
        // An unknown type moves on by one group, and the caller's loop continues only if it then
        // finds another 72.
        ++c.i;
        break;
    }
}

// Builds a point from the group at index `i` and the y and z that follow it, with codes 10 and 20
// higher. It serves records that repeat a point code, where a search by code would not tell the
// points apart.
PNT_3D CDxfReader::Impl::PointAt(const Record& r, std::size_t i)
{
    PNT_3D p(r.tags[i].number, 0.0, 0.0);
    const int base = r.tags[i].code;
    // Looks no further than two groups ahead. In the flat run 10, 20, 10, 20 the second group
    // gives y, the third is the next point's x and is passed over, and z stays 0.
    for (std::size_t j = i + 1; j < r.xdataBegin && j <= i + 2; ++j) {
        if (r.tags[j].code == base + 10)
            p.y = r.tags[j].number;
        else if (r.tags[j].code == base + 20)
            p.z = r.tags[j].number;
    }
    return p;
}

void CDxfReader::Impl::Ellipse(const Record& r, const OurXData& x, Out& out)
{
    const VECTOR_3D n = Normal(r);
    const krt::geom::CEcs ecs(n);
    // The file gives the centre and the major axis in world coordinates, while the entity keeps
    // them in the system of its normal.
    const PNT_3D center = ecs.ToRefSys(r.Pnt(10));
    const VECTOR_3D major = ecs.VectorToRefSys(VECTOR_3D(r.Pnt(11, {1, 0, 0})));
    const double r1 = std::hypot(major.x, major.y);
    // A major axis of (3, 4) with a ratio of 0.5 gives radii 5 and 2.5 and a rotation of atan2(4,
    // 3).
    const double ratio = std::fabs(r.Dbl(40, 1.0));
    CEntEllipse::Values v;
    v.center = center;
    v.radius1 = r1;
    v.radius2 = r1 * ratio;
    v.rotation = std::atan2(major.y, major.x);
    v.startParam = r.Dbl(41, 0.0);
    v.endParam = r.Dbl(42, 2.0 * std::numbers::pi);
    // A full turn is kept as two equal parameters of 0, so 0 to 2 pi becomes 0 and 0. The small
    // tolerances allow for rounding in the file's decimals.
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
        // The tolerance grows with the coordinates, which lose absolute precision as they get
        // larger: about 5e-6 for a centre at x = 5000.
        const double scale = std::max({1.0, std::fabs(v.center.x), std::fabs(v.center.y), v.radius1});
        const double tolerance = 1e-9 * scale;
        // The radii are compared either way round, because our own radius1 may be the shorter one
        // while the file puts the major axis first.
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

// Maps the file's horizontal and vertical codes to one value. The sums rely on left, centre and
// right following each other in TextJust within each row; reordering the enum would break them.
TextJust CDxfReader::Impl::JustOf(std::int64_t h, std::int64_t v)
{
    if (h == 4)
        return TextJust::MiddleCenter;
    // Aligned (3) and fitted (5) have no value here and count as left. TextRecord deals with them
    // itself.
    if (h < 0 || h > 2)
        h = 0;
    // Horizontal 2 with vertical 3 is two places after TopLeft. Vertical 0 is the baseline, whose
    // three values start at 0.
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

// Reads the text of TEXT, ATTDEF and ATTRIB records alike. They differ in the group of the
// vertical justification, 73 for the first and 74 for the others, which the caller passes.
TEXT_3D CDxfReader::Impl::TextRecord(const Record& r, int verticalCode)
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
        // With both ends in one place there is no direction to take, so the rotation from the
        // record stays.
        if (span > 0.0)
            rotation = anchor.angle(end);
        just = TextJust::Left;
        Count("testi allineati o adattati");
    } else if (just != TextJust::Left && r.Has(11)) {
        anchor = r.Pnt(11);
    }
    // A height or width factor that is not positive is replaced by 1, as the text could not be
    // measured or drawn with it.
    const double height = r.Dbl(40, 1.0);
    CTextContext ctx(Text(r.Str(1)), height > 0 ? height : 1.0, r.Dbl(51) * kDegToRad, r.Dbl(41, 1.0), rotation);
    if (ctx.GetWidthFactor() <= 0.0)
        ctx.SetWidthFactor(1.0);
    TEXT_3D text(ctx, StyleByName(Text(r.Str(7))), anchor, just,
                 static_cast<std::uint16_t>(r.Int(71) & (textflag::Backward | textflag::UpsideDown)));
    // The text is first measured at its nominal size along its baseline. If it is 8 long and must
    // span 10, the factor is 1.25: an aligned text of height 2 gets 2.5, a fitted one has its
    // width factor multiplied instead.
    if (spanned && span > 0.0) {
        double x[4], y[4];
        text.GetExtremes(x, y);
        const double natural = std::hypot(x[1] - x[0], y[1] - y[0]);
        const double factor = natural > 0.0 ? span / natural : 1.0;
        // Leaves the text as it is when the measurement gives nothing usable.
        if (std::isfinite(factor) && factor > 0.0) {
            if (h == 3)
                text.Context().SetHeight(text.Context().GetHeight() * factor);
            else
                text.Context().SetWidthFactor(text.Context().GetWidthFactor() * factor);
        }
    }
    return text;
}

void CDxfReader::Impl::SingleText(const Record& r, Out& out)
{
    auto e = Make<CEntText>(r);
    e->SetText(TextRecord(r, 73));
    out.push_back(e);
}

void CDxfReader::Impl::MText(const Record& whole, Out& out)
{
    // The column data after the embedded-object marker repeats codes of the text itself (10, 11, 40,
    // 71...) with other meanings: read only what comes before it.
    Record r = whole;
    for (std::size_t i = 0; i < r.xdataBegin; ++i)
        if (r.tags[i].code == 101) {
            // Moving the end mark hides the rest from the searches below. It is done on a copy, so
            // the caller's record is unchanged.
            r.xdataBegin = i;
            break;
        }
    std::string raw;
    // A long text is cut into pieces of group 3 with the last one in group 1. They are joined
    // before being split into lines, since a formatting code may run across a cut.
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
    // A direction vector wins over the angle in group 50, unless it has no length in the plane.
    if (r.Has(11)) {
        const VECTOR_3D dir = ecs.VectorToRefSys(VECTOR_3D(r.Pnt(11)));
        if (std::hypot(dir.x, dir.y) > 0.0)
            rotation = std::atan2(dir.y, dir.x);
    }
    // The attachment points are numbered by rows from the top left. Number 6 gives column 2 and
    // row 1: right, middle.
    const std::int64_t attach = std::clamp<std::int64_t>(r.Int(71, 1), 1, 9);
    const int column = static_cast<int>((attach - 1) % 3), row = static_cast<int>((attach - 1) / 3);
    // Every line is anchored at its top. The attachment's row only moves the whole block, through
    // `shift`.
    const TextJust just = static_cast<TextJust>(static_cast<int>(TextJust::TopLeft) + column);
    const double spacing = height * 5.0 / 3.0 * (r.Dbl(44, 1.0) > 0 ? r.Dbl(44, 1.0) : 1.0);
    // The insertion point is where the attachment point of the whole block of lines lies.
    const double blockHeight = spacing * static_cast<double>(lines.size() - 1) + height;
    // Three lines of height 3 lie 5 apart and are 2 * 5 + 3 = 13 high, so a middle attachment
    // moves them up by 6.5 and a bottom one by 13.
    const double shift = row == 0 ? 0.0 : row == 1 ? blockHeight / 2.0 : blockHeight;
    PNT_3D base = ecs.ToRefSys(r.Pnt(10));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double down = static_cast<double>(i) * spacing - shift;
        // Goes down at right angles to the baseline: with no rotation along -y, at 90 degrees
        // along +x.
        PNT_3D p(base.x + std::sin(rotation) * down, base.y - std::cos(rotation) * down, base.z);
        auto e = Make<CEntText>(r);
        e->SetText(TEXT_3D(CTextContext(Text(lines[i]), height, 0.0, 1.0, rotation), style, p, just));
        out.push_back(e);
    }
    Count("MTEXT come testi");
}

// Breaks paragraphs at spaces so that they fit the width, filling each line as far as it goes.
// Lines are measured in the real style and height, with their escapes decoded, and so break where
// the drawn text needs it.
std::vector<std::string> CDxfReader::Impl::WrapLines(std::vector<std::string> paragraphs, double width, double height,
                                                     CStyle* style)
{
    // Written as a negation so that a width that is not a number also means no wrapping.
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
        // The `<=` lets an empty paragraph through once with an empty word, so blank lines
        // survive.
        while (start <= paragraph.size()) {
            std::size_t end = paragraph.find(' ', start);
            if (end == std::string::npos)
                end = paragraph.size();
            const std::string word = paragraph.substr(start, end - start);
            std::string longer = line;
            if (!longer.empty())
                longer += ' ';
            longer += word;
            // With room for five letters, "aa bb cc" becomes "aa bb" and "cc". A word too wide by
            // itself still gets a line, because an empty line is never broken.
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

// Splits the raw text into paragraphs and takes out the formatting codes, keeping the characters
// they apply to. The result has at least one line, even for an empty text, and MText relies on
// that when it computes the block's height.
std::vector<std::string> CDxfReader::Impl::MTextLines(std::string_view s)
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
                // Only the backslash is added here. The letter and digits after it come through as
                // ordinary characters in the next rounds.
                lines.back() += c; // a character escape, decoded later
            } else if (k == '~') {
                lines.back() += ' ';
                ++i;
            } else if (std::string_view("LlOoKkNn").find(k) != std::string_view::npos) {
                // These codes switch something on or off and have no value, so there is no
                // semicolon to look for.
                ++i;
            } else if (k == 'S') {
                // Stacked fraction: "a^b;" shown as "a/b".
                const std::size_t end = s.find(';', i);
                // "\S1^2;" comes out as "1/2". Without a semicolon the rest of the text is taken
                // as the fraction and the loop ends.
                std::string_view body = s.substr(i + 2, end == std::string_view::npos ? s.npos : end - i - 2);
                for (char b : body)
                    lines.back() += (b == '^' || b == '#') ? '/' : b;
                i = end == std::string_view::npos ? s.size() : end;
            } else {
                // Codes with a value up to ';' (\A1; \H2.5x; \fArial|b0;, \C1; ...).
                const std::size_t end = s.find(';', i);
                // Leaves the index on the semicolon, which the loop then steps past: "\H2.5x;abc"
                // gives "abc".
                i = end == std::string_view::npos ? s.size() : end;
            }
            continue;
        }
        lines.back() += c;
    }
    return lines;
}

void CDxfReader::Impl::LwPolyline(const Record& r, const OurXData& x, Out& out)
{
    std::vector<CVertex2D> v;
    for (std::size_t i = 0; i < r.xdataBegin; ++i) {
        const Tag& t = r.tags[i];
        switch (t.code) {
        // A group 10 starts a new vertex, and the groups after it fill in the latest one. Those
        // that come before the first vertex have nowhere to go and are ignored.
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
    // Polygons are stored as polylines marked in the extended data. Such a record may also carry
    // an image, which is tried first.
    if (x.Kind() == dxf::xkind::Polygon) {
        if (ImageFromXData(r, x, out))
            return;
        auto e = Make<CEntPolygon>(r);
        const krt::geom::CEcs ecs(Normal(r));
        std::vector<PNT_3D> pts;
        pts.reserve(v.size());
        // A polygon keeps world coordinates, so the flat vertices are raised to the elevation and
        // turned out of the record's own system.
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

// Sorts a POLYLINE into the entity it stands for. Extended data that makes it an image or an
// ellipse comes first, then the meshes, then 3D polylines, and what remains is flat.
void CDxfReader::Impl::Polyline(const Record& r, Records seq, const OurXData& x, Out& out)
{
    if (x.Kind() == dxf::xkind::Image && ImageFromXData(r, x, out))
        return;
    if (x.Kind() == dxf::xkind::Ellipse && EllipseFromXData(r, x, out))
        return;
    const std::int64_t flags = r.Int(70);
    const bool closed = (flags & 1) != 0;
    // The mesh flags must be tested before the vertices are taken for a path, as the members of a
    // mesh include faces or a grid.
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
        // A 3D polyline's vertices are already in world coordinates and go into the polygon
        // unchanged, unlike those of the flat case below.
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
        // The width of a 3D polyline comes from the extended data, and is 0 without it.
        e->DoSetWidth(x.Number(dxf::xkey::Width, 0, 0.0));
        out.push_back(e);
        return;
    }
    if (x.Kind() == dxf::xkind::Polygon) {
        if (ImageFromXData(r, x, out))
            return;
        // A flat polyline's vertices lie in its own system, at the height given once in the
        // record's point.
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
    // Uses the same maker as the records made ahead, so a polyline in a block comes out like one
    // in the model.
    Take(r, FlatPolylineOf(r, seq), out);
}

// Gathers a triangulation that may be spread over several polyface records, each with its part
// number and the number of parts. They must follow one another in order; the entity is handed out
// with the last one.
void CDxfReader::Impl::Triangulation(const Record& r, const OurXData& x, const std::vector<PNT_3D>& vertices,
                                     const std::vector<std::array<std::int64_t, 4>>& faces, Out& out)
{
    const std::vector<Tag>* part = x.Get(dxf::xkey::Part);
    // A record without the pair is a whole triangulation: part 0 of 1.
    const std::int64_t index = part && part->size() == 2 ? static_cast<std::int64_t>((*part)[0].number) : 0;
    const std::int64_t count = part && part->size() == 2 ? static_cast<std::int64_t>((*part)[1].number) : 1;
    // If part 2 of 3 comes straight after part 0, what was gathered is dropped. The new part is
    // then dropped as well, because only part 0 can start a triangulation.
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
        // The entity takes its properties from the first part's record.
        trisParts->ent = Make<CEntTris>(r);
        trisParts->count = count;
    }
    TrisParts& acc = *trisParts;
    std::vector<std::uint32_t> global;
    global.reserve(vertices.size());
    for (const PNT_3D& p : vertices) {
        // A single part keeps its vertices as they are, without the cost of a lookup. With several
        // parts, vertices of exactly the same coordinates are joined, so that triangles on either
        // side of a cut share them again.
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
            // Indices count from 1 and are negative before a hidden edge, so the sign is dropped.
            // They refer to this record's vertices, and `global` turns them into those of the
            // whole.
            const std::int64_t i = std::llabs(f[static_cast<std::size_t>(k)]);
            ok = ok && i >= 1 && i <= static_cast<std::int64_t>(global.size());
            v[k] = ok ? global[static_cast<std::size_t>(i - 1)] : 0;
        }
        if (!ok || !acc.tris.AddTriangle(v[0], v[1], v[2]))
            ++invalid;
    }
    if (invalid)
        Count("triangoli non validi", invalid);
    // The triangles are moved into the entity before the accumulator is cleared, which leaves it
    // ready for the next triangulation.
    if (++acc.next == acc.count) {
        acc.ent->SetTris(std::move(acc.tris));
        out.push_back(acc.ent);
        trisParts.reset();
    }
}

void CDxfReader::Impl::PolyfaceMesh(const Record& r, Records seq, const OurXData& x, Out& out)
{
    std::vector<PNT_3D> vertices;
    std::vector<std::array<std::int64_t, 4>> faces;
    for (const Record& vr : seq) {
        const std::int64_t vf = vr.Int(70);
        // A vertex of the mesh usually has both flags (192) and a face only 128, so 64 has to be
        // tested first.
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
        // A triangle has 0 as its fourth index. Its third corner is repeated.
        if (!vertex(f[3], c[3]))
            c[3] = c[2];
        // A negative index hides the edge that starts at that corner: (1, -2, 3, 4) sets bit 1, a
        // value of 2.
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

// Reads the vertices, then one flat list of faces in which each face gives its number of sides
// followed by its indices: 3, 0, 1, 2 is a triangle.
void CDxfReader::Impl::Mesh(const Record& r, Out& out)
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
    // These indices count from 0, unlike those of a polyface mesh.
    const auto valid = [&](std::int64_t index) {
        return index >= 0 && index < static_cast<std::int64_t>(vertices.size());
    };
    for (std::size_t at = 0; at < list.size();) {
        const std::int64_t sides = list[at];
        // With a wrong number of sides there is no telling where the next face begins, so reading
        // stops and the faces made so far are kept.
        if (sides < 3 || sides > static_cast<std::int64_t>(list.size() - at - 1))
            break;
        const std::int64_t* face = &list[at + 1];
        // Moved on before the indices are checked, so a face with a bad one can be skipped alone.
        at += static_cast<std::size_t>(sides) + 1;
        if (!std::all_of(face, face + sides, valid))
            continue;
        const auto v = [&](std::int64_t k) { return vertices[static_cast<std::size_t>(face[k])]; };
        // For a triangle, sides - 1 is 2, so the third corner is repeated as the fourth.
        if (sides <= 4) {
            auto e = Make<CEnt3DFace>(r);
            e->Set3DFace({v(0), v(1), v(2), v(sides - 1)}, 0);
            out.push_back(e);
            continue;
        }
        // Larger faces are cut into a fan from the first corner: five sides give (0, 1, 2), (0, 2,
        // 3) and (0, 3, 4). The cuts are hidden so that only the outline shows, with flags 12, 13
        // and 5.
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

// Makes one face for each cell of an m by n grid of vertices. A 3 by 4 grid gives 6 faces when
// open and 12 when closed both ways.
void CDxfReader::Impl::PolygonMesh(const Record& r, Records seq, Out& out)
{
    const std::int64_t m = r.Int(71), n = r.Int(72);
    const bool closedM = (r.Int(70) & 1) != 0, closedN = (r.Int(70) & 32) != 0;
    // Checked before anything is read, because `at` indexes the sequence without a test of its
    // own.
    if (m < 2 || n < 2 || m * n > static_cast<std::int64_t>(seq.size()))
        return;
    // The remainders lead from the last row or column back to the first, which closes the mesh
    // when its flags ask for it.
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

// Makes a block insert with its attributes, or the point cloud that an insert and its block stand
// for. A record without a block name makes nothing.
void CDxfReader::Impl::Insert(const Record& r, Records attribs, const OurXData& x, Out& out)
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
    // An array of 2000 by 1000 passes the limit of a million and is reduced to a single insert,
    // with a count to tell of it.
    if (static_cast<std::uint64_t>(p.columns) * p.rows > 1000000) {
        p.columns = p.rows = 1;
        Count("schiere troppo grandi");
    }
    // The block's points are copied into a cloud entity. Points already read into the block are
    // needed here, so the block has to come before its insert.
    if (x.Kind() == dxf::xkind::PointCloud) {
        CBlock* cloudBlock = BlockByName(name, r.where);
        const PNT_3D ref(x.Number(dxf::xkey::RefPnt, 0, 0.0), x.Number(dxf::xkey::RefPnt, 1, 0.0),
                         x.Number(dxf::xkey::RefPnt, 2, 0.0));
        krt::Ref<krt::CPntCld> cloud = krt::MakeRef<krt::CPntCld>(ref);
        cloud->Reserve(cloudBlock->GetNoEnts());
        CEntTable::Walk walk(cloudBlock->GetEntTable());
        while (const CEnt* member = walk.GetNext())
            if (member->GetType() == EntType::Point) {
                // Common stored the true colours under the entity's address. The cloud keeps them
                // exactly, where a point entity has only the nearest index.
                auto color = trueColors.find(member);
                cloud->AddPnt(static_cast<const CEntPnt*>(member)->GetPnt(),
                              color == trueColors.end() ? krt::CPntCld::kNoColor : color->second);
            }
        // Built once, after the last point has been added.
        cloud->ComputeTree();
        auto e = Make<CEntPntCld>(r);
        e->SetPntCld(std::move(cloud));
        // Only a block read from this file is marked, so that Commit leaves it out of the table.
        // One that the document already had is not touched.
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
    // One matrix takes an attribute from the world into the block. The other takes the stored
    // exact values back out, to compare them with the file's.
    const auto toBlock = FillInvertedInsertMatrix(block->GetBasePoint(), p, n);
    const auto toWorld = FillInsertMatrix(block->GetBasePoint(), p, n);
    for (const Record& a : attribs) {
        krt::Ref<CEntAttrib> att = factory.Create<CEntAttrib>();
        // The attribute has a record of its own, so its layer and colour come from there and not
        // from the insert's.
        Common(*att, a);
        TEXT_3D text = TextRecord(a, 74);
        // Attributes are kept in the block's coordinates, and in their own extrusion system there when they
        // do not lie in the plane of their insert (the usual attribute does, whatever its insert's normal).
        const VECTOR_3D fileNormal = Normal(a);
        const PNT_3D inBlock = toBlock.Transform(krt::geom::CEcs(fileNormal).ToWorld(text.GetBasePoint()));
        VECTOR_3D normal = toBlock.TransformVector(fileNormal);
        // A direction within rounding of Z is made exactly Z, because the comparisons below test
        // for equality.
        if (!normal.Normalize() || normal.z > 1.0 - 1e-12)
            normal = VECTOR_3D::VctZAxis;
        att->SetExtrusion(normal);
        const PNT_3D world = krt::geom::CEcs(fileNormal).ToWorld(text.GetBasePoint());
        text.SetBasePoint(normal == VECTOR_3D::VctZAxis ? inBlock : krt::geom::CEcs(normal).ToRefSys(inBlock));
        const double fileRotation = text.Context().GetRotate();
        const double fileHeight = text.Context().GetHeight();
        // Rotation and height are kept relative to the insert. Under a Y scale of 2, a height of 5
        // in the file is 2.5 in the block; a scale of zero leaves the height alone.
        text.Context().SetRotate(fileRotation - p.rotation);
        if (p.scaleY != 0.0)
            text.Context().SetHeight(fileHeight / std::fabs(p.scaleY));
        // Our own values in the block, exact, while they still say what the file says.
        const OurXData own(a);
        if (const std::vector<Tag>* exact = own.Get(dxf::xkey::InBlock); exact && exact->size() == 5) {
            const PNT_3D q((*exact)[0].number, (*exact)[1].number, (*exact)[2].number);
            // The stored values count only if, placed through the insert, they land where the file
            // puts the attribute. If the insert or the attribute was changed since, the values
            // worked out above stay.
            const PNT_3D placed =
                toWorld.Transform(normal == VECTOR_3D::VctZAxis ? q : krt::geom::CEcs(normal).ToWorld(q));
            // The tolerance is relative for large coordinates and never less than 1e-9. The
            // rotations are compared by remainder, so a difference of a whole turn does not
            // matter.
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

// Samples the curve into a 3D polyline. The knots, weights, control points and fit points are
// repeated groups, so they are gathered in one pass that keeps their order.
void CDxfReader::Impl::Spline(const Record& r, Out& out)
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
    // A curve that cannot be sampled into at least two points makes no entity and is not counted.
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

// Rebuilds an image stored in the extended data of a circle or polyline. False means that nothing
// was made, and the caller then keeps the plain entity.
bool CDxfReader::Impl::ImageFromXData(const Record& r, const OurXData& x, Out& out)
{
    const std::vector<Tag>* v = x.Get(dxf::xkey::Image);
    if (x.Kind() != dxf::xkind::Image && !v)
        return false;
    // The first eight values are the file name, the size, the insertion point and the two scales.
    // The rotation and the visibility may be absent, so they are tested one by one below.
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

// Rebuilds an ellipse that was stored as a polyline. The eight values are taken as they are,
// without the comparison that Ellipse makes, and a shorter list returns false so that the polyline
// is kept.
bool CDxfReader::Impl::EllipseFromXData(const Record& r, const OurXData& x, Out& out)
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

} // namespace qor
