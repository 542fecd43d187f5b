// The writing of the ENTITIES section, on several threads in pieces for large drawings, and of each kind of
// entity.
#include "platform/exchange/DxfWriter.h"
#include "platform/geometry/Arc.h"

#include <atomic>
#include <cmath>
#include <numbers>
#include <optional>
#include <thread>

namespace qor::dxf {

// Writes the section frame and, between its two ends, the entities, either piecewise on threads or
// one after another with this writer. In the piecewise case the entity text does not go into out:
// it waits in pieces, and ENDSEC is appended to out behind the place that piecesAt marks.
void Writer::Entities(const CEntCollection& ents)
{
    out.Raw(0, "SECTION");
    out.Raw(2, "ENTITIES");
    const CDrawingManager& manager = data.GetDrawingManager();
    std::unordered_map<const CDrawing*, std::int32_t> positions;
    // Maps each drawing to its position in the manager, which is what goes into the extended data.
    // The map is built once because it is looked up for every entity; the piece writers share it
    // and just read it.
    for (std::uint32_t i = 0; i < manager.GetNoDrawings(); ++i)
        positions[manager.GetDrawingAtPos(i)] = static_cast<std::int32_t>(i);
    if (!EntitiesInPieces(ents, positions)) {
        CEntCollection::Walk walk(ents);
        while (const CEnt* e = walk.GetNext()) {
            // An entity whose drawing is not in the manager's list is written as belonging to
            // position 0.
            auto it = positions.find(e->GetDrawing());
            EntityWriter ew(*this, modelRecord, it == positions.end() ? 0 : it->second);
            e->Accept(ew);
        }
    }
    out.Raw(0, "ENDSEC");
}

// Cuts the entities into runs of pieceEntities, lets copies of this writer produce the text of
// each run with handles counted from 0, then shifts those handles so that the whole reads as if
// written in sequence. On a false answer out and next are as they were on entry, so the caller can
// write everything in one go.
bool Writer::EntitiesInPieces(const CEntCollection& ents,
                              const std::unordered_map<const CDrawing*, std::int32_t>& positions)
{
    const std::size_t count = ents.GetNoEnts();
    const unsigned cores = std::thread::hardware_concurrency();
    // A pieceEntities of 0 turns the threads off and also keeps the division below from dividing
    // by zero. At least two full pieces are wanted: with 1000 per piece, 1999 entities go in one
    // go and 2000 in pieces. hardware_concurrency may answer 0 when it cannot tell, which counts
    // as a single core.
    if (pieceEntities == 0 || count < 2 * pieceEntities || cores < 2)
        return false;
    // A walk can only be followed from its start, so the entities are listed first; a thread can
    // then begin at any piece by index.
    std::vector<const CEnt*> order;
    order.reserve(count);
    CEntCollection::Walk walk(ents);
    while (const CEnt* e = walk.GetNext())
        order.push_back(e);
    // Rounded up, so the last piece takes the rest: 2500 entities at 1000 each make (2500 + 999) /
    // 1000 = 3 pieces, of 1000, 1000 and 500.
    const std::size_t n = (order.size() + pieceEntities - 1) / pieceEntities;
    // The room of every piece is taken here, so that the memory is this thread's to give back after the
    // save, not held by the writers' own heaps; reserved pages that are never written cost nothing.
    std::vector<std::optional<Out>> written(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t entities = std::min(pieceEntities, order.size() - k * pieceEntities);
        written[k].emplace(FileEncoding(version, vars));
        // The second number is an estimate of two handles per entity. Entities with many vertices
        // need more, and the list then simply grows.
        written[k]->Reserve(kReservedPerEntity * entities, 2 * entities);
    }
    std::vector<std::uint64_t> counted(n, 0);
    std::atomic<bool> refusedAny{false};
    std::atomic<std::size_t> nextPiece{0};
    // The copies take this writer's tables of handles and names, not its text.
    std::string text = std::move(out.Text());
    // A moved-from string has unspecified content, so it is emptied before any copy of this writer
    // is made.
    out.Text().clear();
    // Each thread draws piece numbers from the shared counter until none are left. A number is
    // handed out once, so written[k] and counted[k] are touched by one thread at a time and need
    // no lock. This writer itself must stay unchanged while the threads run, since all of them
    // copy from it.
    auto work = [&] {
        for (std::size_t k = nextPiece++; k < n && !refusedAny; k = nextPiece++) {
            // A fresh copy for each piece, so that nothing one piece changes in its writer is seen
            // by another. Its out is replaced by the one with the room already reserved.
            Writer w(*this);
            w.out = std::move(*written[k]);
            w.inPiece = true;
            // Handles of the piece start at 0 and carry the kHandleInPiece bit from New, which
            // makes Out note their places instead of writing digits.
            w.next = 0;
            const std::size_t end = std::min(order.size(), (k + 1) * pieceEntities);
            for (std::size_t i = k * pieceEntities; i < end && !w.refused; ++i) {
                auto it = positions.find(order[i]->GetDrawing());
                EntityWriter ew(w, modelRecord, it == positions.end() ? 0 : it->second);
                order[i]->Accept(ew);
            }
            // One refusal spoils the whole attempt: the flag stops the other threads from starting
            // further pieces, and what has been written is dropped after the join.
            if (w.refused)
                refusedAny = true;
            // As counting began at 0, next is now the number of handles this piece has given out.
            counted[k] = w.next;
            written[k] = std::move(w.out);
        }
    };
    const unsigned threads = std::min<unsigned>(cores, kMostWriterThreads);
    // Runs the job on the calling thread as well, so one thread fewer is started: with 16 cores
    // the limit of 8 gives 7 new threads and this one. The job is copied into each thread, but it
    // captures by reference, so all copies share the same counters. It returns once every thread
    // has been joined, after which their results can be read here.
    auto onAll = [threads](const auto& job) {
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(job);
        job();
        for (std::thread& t : pool)
            t.join();
    };
    onAll(work);
    // The text comes back before the refusal is looked at, because writing in one go has to
    // continue right behind the section's start.
    out.Text() = std::move(text);
    if (refusedAny)
        return false;
    // Every piece knows how many handles it gave out: each is numbered from the end of the one before.
    std::vector<std::uint64_t> first(n, 0);
    // Running sums make the ranges follow each other without gaps or overlap. With next at 0x100
    // and counts 5, 3 and 4, the pieces start at 0x100, 0x105 and 0x108, and next ends at 0x10C,
    // free for the objects written later.
    for (std::size_t k = 0; k < n; ++k) {
        first[k] = next;
        next += counted[k];
    }
    // The counter has run past n in the first round. All threads are joined by now, so it can be
    // reset and used again.
    nextPiece = 0;
    // Numbering works within a piece's own text and needs nothing but its first handle, so the
    // pieces can be done in any order.
    onAll([&] {
        for (std::size_t k = nextPiece++; k < n; k = nextPiece++)
            written[k]->Number(first[k]);
    });
    pieces.reserve(n);
    // Taken by index, not by order of completion, which keeps the entities in the order of the
    // walk.
    for (std::optional<Out>& piece : written)
        pieces.push_back(std::move(piece->Text()));
    // The length of the text at this moment, before the caller appends ENDSEC, is the place where
    // the pieces belong.
    piecesAt = out.Text().size();
    return true;
}

// --- entities

using XV = Writer::XValue;

// The pattern of the simple entities: BeginEntity writes the type and common attributes, Sub a
// subclass marker that version 12 does without, then come the groups of the kind, and XData last,
// because extended data follows an entity's ordinary groups in DXF.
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

// The centre goes out as it is kept, in the plane's own coordinates, and the extrusion tells a
// reader how to turn it into the world. ExtentsVisitor has to make that conversion itself.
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

// DXF builds an arc on a circle: centre, radius and extrusion belong under the circle's marker,
// and the angles, in degrees, under the arc's own.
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

// Modern files get a true ELLIPSE, whose centre and axis are in world coordinates. Version 12 gets
// a polyline in the plane's coordinates with the extrusion beside it. Both carry the model's
// values as extended data, since neither form gives them back exactly.
void EntityWriter::visit(const CEntEllipse& e)
{
    const CEntEllipse::Values& v = e.GetEllipse();
    const krt::geom::CEcs ecs(e.GetExtrusion());
    if (!m_w.modern) {
        // Version 12 has no ellipse: a polyline through it, and the ellipse in our data.
        // Through the parameters as the ellipse is drawn, across zero too.
        const krt::geom::CAngleParamModel range = e.GetParamRange();
        const double start = range.GetStart(), end = range.GetEnd();
        const bool whole = range.IsClosed();
        const std::uint64_t h = m_w.BeginEntity("POLYLINE", &e, m_owner);
        m_w.out.Int(66, 1);
        // The point of a 2D POLYLINE is a dummy apart from its z, which is the elevation.
        m_w.out.Pnt(10, PNT_3D(0, 0, v.center.z));
        m_w.out.Int(70, whole ? 1 : 0);
        m_w.Extrusion(e);
        // The extended data belongs to the POLYLINE, so it must stand before the first VERTEX.
        m_w.XData(m_drawing, dxf::xkind::Ellipse,
                  {{dxf::xkey::Ellipse,
                    {XV{1040, v.center.x, {}}, XV{1040, v.center.y, {}}, XV{1040, v.center.z, {}},
                     XV{1040, v.radius1, {}}, XV{1040, v.radius2, {}}, XV{1040, v.rotation, {}},
                     XV{1040, v.startParam, {}}, XV{1040, v.endParam, {}}}}});
        constexpr int kSteps = 72;
        // A whole ellipse has 72 points and the closed flag joins the last to the first. An open
        // one needs 73, so that i = 72 lands on the end parameter.
        const int n = whole ? kSteps : kSteps + 1;
        for (int i = 0; i < n; ++i) {
            const double t = whole ? 2 * std::numbers::pi * i / kSteps : start + (end - start) * i / kSteps;
            // The point is first found on the axes of the ellipse, then turned by the rotation and
            // moved to the centre. For a whole ellipse, i = 18 gives t = pi/2, the end of the
            // second radius.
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
    // A whole ellipse, however its parameters were rounded, is written as the one whole range there is.
    const bool whole = e.GetParamRange().IsClosed();
    double r1 = v.radius1, r2 = v.radius2, rotation = v.rotation, start = v.startParam, end = v.endParam;
    // Swapping the radii turns the first axis by a quarter, so the parameters go back by a quarter
    // to keep the same points. Radii 2 and 5 with rotation 0 and range 0 to pi become 5 and 2,
    // rotation pi/2 and range -pi/2 to pi/2; the start is the point (2, 0) from the centre both
    // before and after.
    if (r2 > r1) {
        std::swap(r1, r2);
        rotation += std::numbers::pi / 2.0;
        start -= std::numbers::pi / 2.0;
        end -= std::numbers::pi / 2.0;
    }
    if (whole) {
        start = 0.0;
        end = 2.0 * std::numbers::pi;
    }
    m_w.BeginEntity("ELLIPSE", &e, m_owner);
    m_w.Sub("AcDbEllipse");
    m_w.out.Pnt(10, ecs.ToWorld(v.center));
    // Group 11 is the end of the major axis relative to the centre, so it is converted as a
    // vector, without the shift a point would get.
    m_w.out.Pnt(11, ecs.VectorToWorld(VECTOR_3D(r1 * std::cos(rotation), r1 * std::sin(rotation), 0.0)));
    m_w.Extrusion(e);
    // A degenerate ellipse, whose larger radius is 0, gets the ratio 1 and avoids a division by
    // zero.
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
    // The lowest four bits mark invisible edges, one for each side, and are all that DXF has room
    // for in this group. Higher bits travel in the extended data: flags 0x13 give 3 here and 16
    // there.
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
    // The first three values are the baseline justifications, whose numbers equal DXF's horizontal
    // codes; vertical code 0 means the baseline.
    if (j <= 2)
        return {j, 0};
    // From 3 on the values run through a grid of three columns, row by row. 3 gives column 0, row
    // 0 and so {0, 3}, top left; 7 gives column 1, row 1 and so {1, 2}, the middle; 11 gives {2,
    // 1}, bottom right.
    const int column = (j - 3) % 3, row = (j - 3) / 3; // rows: top, middle, bottom
    constexpr int kVertical[] = {3, 2, 1};
    return {column, kVertical[row]};
}

// The groups shared by TEXT, ATTDEF and ATTRIB. Anchor, rotation and height are passed in, not
// read from t, because an attribute of an insert is kept in block coordinates and written in those
// of the drawing. Values equal to DXF's defaults are left out. The vertical code is 73 for a text
// and 74 for both kinds of attribute.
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
    // Group 11 is the alignment point, which readers use in place of group 10 once a justification
    // is given.
    if (t.GetJust() != TextJust::Left)
        w.out.Pnt(11, anchor);
    w.Extrusion(e);
    if (between)
        between();
    // DXF splits a text over two subclass sections; the vertical justification belongs in the
    // second, as do the tag groups that the callers add after this returns.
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

// Writes an insert and, if it has any, its attributes as ATTRIB entities closed by a SEQEND. The
// attributes are transformed from the block to the drawing here, and each is checked for whether a
// reading would get its block values back.
void WriteInsert(Writer& w, const CEntBlockInsert& e, std::uint64_t owner, std::int32_t drawing, bool isFixed)
{
    const TInsertPlacement& p = e.GetPlacementValues();
    const bool attribs = e.GetNoAttribs() > 0;
    const std::uint64_t h = w.BeginEntity("INSERT", &e, owner);
    w.Sub("AcDbBlockReference");
    // Group 66 announces that attributes follow up to a SEQEND, so it has to agree with the early
    // return below.
    if (attribs)
        w.out.Int(66, 1);
    // The name group is written even for an insert without a block, with "*" in place of the name.
    w.out.Str(2, e.GetBlock() ? e.GetBlock()->GetName().view() : std::string_view("*"));
    w.out.Pnt(10, p.insertPnt);
    // From here on, a placement value is written if it differs from DXF's default: scale 1, one
    // row and column, spacing and rotation 0.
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
        // The cast rests on the caller: isFixed may be true only for a CEntFixedInsert, as in the
        // visit for that type.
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
    // Numbers are written so that they read back to the same double, so the conversion to degrees
    // and back is where the rotation can change. Doing the same two multiplications here predicts
    // what a reader gets.
    read.rotation = p.rotation * kRadToDeg * kDegToRad;
    VECTOR_3D readNormal = e.GetExtrusion();
    if (!readNormal.Normalize())
        readNormal = VECTOR_3D::VctZAxis;
    const auto toBlock = FillInvertedInsertMatrix(base, read, readNormal);
    const krt::geom::CEcs readEcs(readNormal);
    // A text's height follows the size of the y scale: height 2.5 with scaleY -2 is written as 5.
    // A scale of 0 counts as 1, which keeps the height from vanishing and the check below from
    // dividing by zero.
    const double heightScale = p.scaleY != 0.0 ? std::fabs(p.scaleY) : 1.0;
    for (std::uint32_t i = 0; i < e.GetNoAttribs(); ++i) {
        const CEntAttrib& a = *e.GetAttrib(i);
        const TEXT_3D& t = a.GetText();
        // Attributes are kept in the block's coordinates; the file places them in the drawing.
        const PNT_3D anchor = ecs.ToRefSys(toWorld.Transform(t.GetBasePoint()));
        // The rotations add up: a text turned by 10 degrees in a block inserted at 30 degrees is
        // written with about 40.
        const double rotation = t.Context().GetRotate() + p.rotation;
        const double height = t.Context().GetHeight() * heightScale;
        w.BeginEntity("ATTRIB", &a, h);
        // The insert is passed as the entity, not the attribute: the anchor was computed for the
        // insert's extrusion, so that extrusion must be the one written with it.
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
    // Closes the attribute list; it is reached just when group 66 was written.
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

// A plain polyline in a modern file is a compact LWPOLYLINE with its vertices inline. Version 12
// does not have that entity, and it cannot hold fitted or spline curves, so those cases use the
// old POLYLINE with a VERTEX entity per point.
void EntityWriter::visit(const CEntPolyline2D& e)
{
    const std::vector<CVertex2D>& v = e.GetCtrlPnts();
    // In group 70, 1 means closed and 128 that the linetype pattern runs on across the vertices.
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
            // Vertices have x and y only; the elevation was given once for all of them in group
            // 38.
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
    // A spline sets flag 4 and names its kind in group 75: 5 quadratic, 6 cubic. A closed cubic
    // spline thus has 1 | 4 = 5 in group 70 and 6 in group 75. A fitted curve has flag 2 and no
    // group 75.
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
    // Carries the elevation in its z; x and y are unused dummies.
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
        // 16 marks a vertex as a control point of the spline's frame, not a point on the curve.
        m_w.out.Int(70, smooth ? 16 : 0);
    }
    m_w.BeginEntity("SEQEND", &e, h);
}

namespace {

// A 3D polyline of world points with our data (3D polylines, polygons, version 12 images).
void Write3DPolyline(Writer& w, const CEnt& e, std::uint64_t owner, const std::vector<PNT_3D>& pts, int flags,
                     int smooth, const std::function<void()>& xdata)
{
    // The vertices and the SEQEND name this handle as their owner, so the header has to be written
    // first.
    const std::uint64_t h = w.BeginEntity("POLYLINE", &e, owner);
    w.Sub("AcDb3dPolyline");
    w.out.Int(66, 1);
    w.out.Pnt(10, PNT_3D());
    // 8 makes the POLYLINE a 3D one; the caller's flags, such as 1 for closed, are added to it.
    w.out.Int(70, flags | 8);
    if (smooth)
        w.out.Int(75, smooth);
    // Called here so that the data attaches to the POLYLINE; after the loop it would belong to the
    // last entity written.
    xdata();
    for (const PNT_3D& p : pts) {
        w.BeginEntity("VERTEX", &e, h);
        w.Sub("AcDbVertex");
        w.Sub("AcDb3dPolylineVertex");
        w.out.Pnt(10, p);
        // 32 marks a vertex of a 3D polyline, with 16 added for a control point: 48 in a spline.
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
    // A 3D polyline has no fitted form in DXF, so Fit goes out in the same way as a quadratic
    // spline.
    if (e.GetCurve() == PolyCurve::QuadSpline || e.GetCurve() == PolyCurve::Fit) {
        flags |= 4;
        smooth = 5;
    } else if (e.GetCurve() == PolyCurve::CubicSpline) {
        flags |= 4;
        smooth = 6;
    }
    Write3DPolyline(m_w, e, m_owner, pts, flags, smooth, [&] {
        // DXF has no width for 3D polylines, so one other than 0 goes into the extended data.
        if (e.GetWidth() != 0.0)
            m_w.XData(m_drawing, {}, {{dxf::xkey::Width, {XV{1040, e.GetWidth(), {}}}}});
        else
            m_w.XData(m_drawing, {});
    });
}

void EntityWriter::visit(const CEntPolygon& e)
{
    // A polygon is written as a closed 3D polyline. Its kind in the extended data tells it from an
    // ordinary one, and the fill, which a polyline cannot express, goes beside it.
    Write3DPolyline(m_w, e, m_owner, e.GetCtrlPnts(), 1, 0, [&] {
        m_w.XData(m_drawing, dxf::xkind::Polygon, {{dxf::xkey::Filled, {XV{1070, e.IsFilled() ? 1.0 : 0.0, {}}}}});
    });
}

void EntityWriter::visit(const CEntImage& e)
{
    const TImagePlacement& p = e.GetImageParams();
    const CRasterImage* image = e.GetImage();
    // Without a raster image the size is taken as 1 by 1 pixel, so that the size and boundary
    // groups still have values.
    const double w = image ? image->GetWidth() : 1.0, h = image ? image->GetHeight() : 1.0;
    if (!m_w.modern) {
        PNT_3D corners[4];
        GetImageWorldBdry(e, corners);
        // Version 12 has no images: other programs see the closed outline of the four corners,
        // while file, pixel size, placement and visibility ride along as extended data.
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
    // Groups 11 and 12 are the vectors of one pixel along the image's width and height: the
    // rotation gives their direction and the scales their length. With scaleX 0.5 and no rotation,
    // group 11 is (0.5, 0, 0).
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
        // Boundaries are in pixels with pixel centres at whole numbers, so the image's edges lie
        // half a pixel further out: 640 by 480 pixels run from (-0.5, -0.5) to (639.5, 479.5).
        m_w.out.Pnt(14, PNT_3D(-0.5, -0.5), false);
        m_w.out.Pnt(14, PNT_3D(w - 0.5, h - 0.5), false);
    } else {
        // Two points are opposite corners of a rectangle, type 1; any other number is a polygon,
        // type 2.
        m_w.out.Int(71, clip.size() == 2 ? 1 : 2);
        m_w.out.Int(91, static_cast<long long>(clip.size()));
        for (const krt::geom::PNT_2D& vertex : clip)
            m_w.out.Pnt(14, PNT_3D(vertex.x, vertex.y), false);
    }
    // The axis vectors give scale and rotation back only within rounding: the exact values ride along.
    m_w.XData(m_drawing, {},
              {{dxf::xkey::Placement, {XV{1040, p.scaleX, {}}, XV{1040, p.scaleY, {}}, XV{1040, p.rotation, {}}}}});
}

// Writes the triangles that are not deleted as one or more polyface meshes. First the triangles
// are shared out into parts, then each part becomes a POLYLINE with its vertices, its faces and a
// SEQEND. Faces name vertices by their place within the part.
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
    // The index of each vertex in the part being filled, or -1 while that part does not have it.
    std::vector<std::int32_t> local(tris.GetNoVertices(), -1);
    // When everything fits, all vertices are written in their own order, including those no
    // remaining triangle uses. The split below takes just the vertices its triangles need.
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
            // The new vertices are counted before anything is added, so a triangle is never torn
            // between parts. At 32766 vertices, a triangle with two new ones would make 32768 and
            // therefore starts another part.
            if (parts.back().vertices.size() + fresh > kLimit || parts.back().triangles.size() == kLimit) {
                // The next part starts without vertices, so those of the full one are forgotten.
                // Vertices on the seam are then written again in the new part.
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
    // Maps a global vertex index to its number in the current part, counted from 1 as face records
    // require. Entries left from an earlier part do no harm: a part holds every vertex of its
    // triangles, and those are set anew before its faces are written.
    std::vector<std::uint32_t> position(tris.GetNoVertices(), 0);
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const Part& part = parts[p];
        for (std::uint32_t k = 0; k < part.vertices.size(); ++k)
            position[part.vertices[k]] = k + 1;
        const std::uint64_t h = m_w.BeginEntity("POLYLINE", &e, m_owner);
        m_w.Sub("AcDbPolyFaceMesh");
        m_w.out.Int(66, 1);
        m_w.out.Pnt(10, PNT_3D());
        // 64 declares a polyface mesh. Groups 71 and 72 then give the counts of vertices and
        // faces.
        m_w.out.Int(70, 64);
        m_w.out.Int(71, static_cast<long long>(part.vertices.size()));
        m_w.out.Int(72, static_cast<long long>(part.triangles.size()));
        // Part number and number of parts are written only if there was a split, as the reader
        // needs them to join the pieces.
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
            // 192 is 128 + 64, a vertex with a position. The face records below have 128 alone and
            // a dummy point.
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
        // The pattern block of each hatch must have been given its name before the entities are
        // written; a hatch without one is left out of a version 12 file.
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
    // Written even when it is the z axis, unlike the extrusion of other entities, which is left
    // out then.
    m_w.out.Pnt(210, e.HasExtrusion() ? e.GetExtrusion() : VECTOR_3D::VctZAxis);
    m_w.out.Str(2, solid ? std::string_view("SOLID") : def.pattern.GetName().view());
    m_w.out.Int(70, solid ? 1 : 0);
    m_w.out.Int(71, 0);
    m_w.out.Int(91, def.boundaries.GetNoBdrys());
    for (std::uint32_t i = 0; i < def.boundaries.GetNoBdrys(); ++i) {
        const THatchBdry& b = def.boundaries.GetBdry(i);
        const bool polyline = b.edges.empty();
        // Of the stored flags just 1 (external) and 16 (outermost) are kept, and 2 (polyline) is
        // set from what is really written. Stored flags 0x17 on a path made of edges thus become
        // 17.
        m_w.out.Int(92, (b.flags & 0x11) | (polyline ? 2 : 0));
        if (polyline) {
            // Bulges are announced once for the whole path. If one vertex has a bulge, every
            // vertex must write its own, so a missing entry goes out as 0.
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
                    // DXF counts the angles of a clockwise edge in its own direction, hence the
                    // sign: a clockwise arc stored with a start angle of -pi/2 is written as 90.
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
        // No source objects are named for the boundary, but the count is part of each path and
        // must be there.
        m_w.out.Int(97, 0);
    }
    m_w.out.Int(75, def.islandStyle);
    m_w.out.Int(76, 1);
    // The pattern groups apply to hatches with lines; a solid fill goes straight to the seed
    // point.
    if (!solid) {
        // The file's pattern lines are the drawn ones: the pattern's own scaled and turned by the hatch's.
        m_w.out.Dbl(52, def.angle * kRadToDeg);
        m_w.out.Dbl(41, def.scale);
        m_w.out.Int(77, 0);
        const std::vector<THatchLine>& lines = def.pattern.GetLines();
        m_w.out.Int(78, static_cast<long long>(lines.size()));
        const double c = std::cos(def.angle), s = std::sin(def.angle);
        // Scales and turns a point of the pattern by the hatch's values: with scale 2 and an angle
        // of 90 degrees, (1, 0) becomes about (0, 2).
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
            // The pattern keeps the offset relative to its line: x along it, y across to the next
            // one. With line angle 0, hatch angle 90 degrees, scale 2 and offset (0, 3), across is
            // 6 and the groups are about -6 and 0.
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

// The cloud appears as an insert of its generated block at the origin; a cloud that was given no
// block writes nothing. The kind and the reference point in the extended data tell it from an
// ordinary insert.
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
    // The generated block takes precedence over the dimension's own. With neither, the name goes
    // out empty.
    std::string_view blockName;
    if (auto it = w.generatedBlocks.find(&e); it != w.generatedBlocks.end())
        blockName = it->second;
    else if (e.GetBlock())
        blockName = e.GetBlock()->GetName().view();
    w.out.Str(2, blockName);
    w.out.Pnt(10, definition);
    w.out.Pnt(11, e.GetTextPnt());
    // Type in the low bits, 32 for a block used by this dimension alone, 128 for a text moved by
    // hand. A linear dimension with a moved text gives 0 | 32 | 128 = 160.
    w.out.Int(70, kind | 32 | (e.IsTextMoved() ? 128 : 0));
    if (!e.GetTextEntered().IsEmpty())
        w.out.Str(1, e.GetTextEntered().view());
    const CDimStyle* base = e.GetBaseDimStyle();
    w.out.Str(3, base ? base->GetName().view() : std::string_view("Standard"));
    w.Extrusion(e);
    points();
    // The fields the dimension changes from its style, as the extended data every reader knows.
    const TDimStyle& mine = e.GetDimStyle().GetData();
    // Without a base style the comparison is with a default TDimStyle, so every value that differs
    // from the defaults is written out.
    const TDimStyle theirs = base ? base->GetData() : TDimStyle{};
    std::vector<std::pair<const dxf::DimVarRow*, double>> changed;
    for (const dxf::DimVarRow& row : dxf::DimVarRows())
        if (dxf::DimVarValue(row, mine) != dxf::DimVarValue(row, theirs))
            changed.emplace_back(&row, dxf::DimVarValue(row, mine));
    // Prefix and suffix share one DXF variable, so a change in either writes both.
    const bool post = mine.prefix != theirs.prefix || mine.suffix != theirs.suffix;
    // A text style is named by its handle, so this needs a modern file and a style that is set.
    const bool textStyle = w.modern && mine.textStyle != theirs.textStyle && mine.textStyle;
    if (!changed.empty() || post || textStyle) {
        w.out.Raw(1001, "ACAD");
        w.out.Raw(1000, "DSTYLE");
        w.out.Raw(1002, "{");
        for (const auto& [row, value] : changed) {
            // Each override is a pair: the variable's group code as a 1070, then its value, as a
            // 1040 for a real number and as another 1070 for a whole one.
            w.out.Int(1070, row->code);
            if (row->kind == dxf::DimVarRow::Kind::Double)
                w.out.Dbl(1040, value);
            else
                w.out.Int(1070, static_cast<long long>(value));
        }
        if (post) {
            // 3 is the code of the variable that holds prefix and suffix, with <> standing for the
            // measured value: "R" and "mm" give "R<>mm", a suffix alone just "mm".
            w.out.Int(1070, 3);
            w.out.Str(1000, Writer::Post(mine).view());
        }
        if (textStyle) {
            w.out.Int(1070, 340);
            // In a piece this looks the style up among the handles already given out; a style
            // without one makes the piece refuse, and the entities are written in one go.
            w.out.Handle(1005, w.HandleOf(mine.textStyle));
        }
        w.out.Raw(1002, "}");
    }
    w.XData(drawing, {});
}

} // namespace

void EntityWriter::visit(const CEntDimensionLinear& e)
{
    // Type 0. DXF treats a rotated dimension as a special aligned one, so points and angle stand
    // under the aligned marker and the rotated marker follows them without groups of its own.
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
    // Type 5. The arc point is kept in the plane's coordinates, while group 10 is in the world's,
    // hence the conversion; the other three points go out unchanged.
    WriteDimension(m_w, e, m_owner, m_drawing, 5, ecs.ToWorld(e.GetArcPnt()), [&] {
        m_w.Sub("AcDb3PointAngularDimension");
        m_w.out.Pnt(13, e.GetPnt1());
        m_w.out.Pnt(14, e.GetPnt2());
        m_w.out.Pnt(15, e.GetVertex());
    });
}

} // namespace qor::dxf
