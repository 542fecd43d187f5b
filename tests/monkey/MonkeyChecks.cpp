/*
 * Takes copies of a document's entities, tables and drawings, and compares two such copies, or two
 * recordings of the vertex buffers, so that a test can tell whether an undo or an incremental
 * redraw gave back the same state. A snapshot is taken before and after an operation and both are
 * handed to the matching difference function. The comparisons and the searches for non-finite
 * coordinates return an empty string when they find nothing, and otherwise text that names what
 * differs. Table items and buffered entities are matched by address, copied entities by their
 * content and owner label.
 */
#include "MonkeyChecks.h"

#include "platform/entityops/CPrimitiveEntDecomposerVisitor.h"
#include "platform/geometry/Line.h"
#include "platform/model/build/DimensionBuilder.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TableFunctions.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>
#include <type_traits>
#include <utility>

namespace qor::monkey {

namespace {

bool Finite(const krt::geom::PNT_3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The flag only ever goes from true to false: once a bad coordinate has come in, later good ones
// cannot set it back. Whoever reads it after each entity can therefore tell which entity broke it.
class CFiniteSink final : public IPrimitiveSink
{
public:
    void AddPoint(const krt::geom::PNT_3D& point) override { finite = finite && Finite(point); }
    void AddLine(const krt::geom::LINE_3D& line) override { finite = finite && Finite(line.p1) && Finite(line.p2); }
    bool finite = true;
};

// The map is ordered, so equal differences give equal text from run to run; an empty map gives an
// empty string.
std::string Describe(const std::map<std::pair<std::uint32_t, std::string>, int>& kinds)
{
    std::string text;
    for (const auto& [kind, count] : kinds)
        text += " kind " + std::to_string(kind.first) + " in '" + kind.second + "' x" + std::to_string(count);
    return text;
}

// A predefined arrowhead's block is made by the drawing library when a dimension or a style first asks for it,
// outside any undo record, and stays: it is not part of the document an undo gives back.
bool IsArrowheadBlock(const CBlock& block)
{
    // Both tests must hold: the block has to map to a predefined arrow type, and its name has to
    // be the one that type's block carries, in whatever letter case.
    const IDimStyle::enumDimArrowType type = GetDimArrowBlockType(&block);
    return type != IDimStyle::arrowUserBlock && block.GetName().EqualsIgnoreCase(GetDimArrowBlockName(type));
}

// Clones every entity the walk yields, so the copies can be compared after the table itself has
// changed. The owner text goes with each copy and is part of what SnapshotDifference and
// KindDifference match on.
void CopyTable(const CEntTable& table, const std::string& owner, TEntSnapshot& copies)
{
    CEntTable::Walk walk(table);
    while (const CEnt* ent = walk.GetNext())
        copies.push_back({ent->Clone(), owner});
}

// A real name is put in quotes and a null item is not, so an item called none cannot be mistaken
// for no item at all.
std::string NameOf(const ITableItem* item)
{
    return item ? "'" + item->GetName().str() + "'" : std::string("none");
}

// The values of an item as text: numbers in full, so that only what an undo puts back exactly compares equal.
class CValues
{
public:
    explicit CValues(const ITableItem& item)
    {
        // Seventeen significant digits tell any two different doubles apart, so a value that came
        // back off by its last bit still shows as a change.
        m_text.precision(17);
        m_text << NameOf(&item) << " flags " << item.GetFlags();
    }
    // Returns the object itself, so that calls chain and a whole item is written as one
    // expression.
    template <class T>
    CValues& operator()(const char* what, const T& value)
    {
        m_text << " " << what << " " << value;
        return *this;
    }
    // For a point, overload resolution prefers this non-template function to the template above,
    // which would try to stream the point directly. It passes the finished text on to the
    // template.
    CValues& operator()(const char* what, const krt::geom::PNT_3D& p) { return (*this)(what, Point(p)); }
    std::string str() const { return m_text.str(); }

private:
    static std::string Point(const krt::geom::PNT_3D& p)
    {
        std::ostringstream text;
        // The precision belongs to each stream, so this local one needs its own setting; it would
        // otherwise round to six digits.
        text.precision(17);
        text << p.x << "," << p.y << "," << p.z;
        return text.str();
    }
    std::ostringstream m_text;
};

std::string Values(const CLayer& layer)
{
    // The linetype goes in by name rather than by address, so a layer compares equal when it
    // refers to another linetype object of the same name.
    return CValues(layer)("off", layer.IsOff())("frozen", layer.IsFrozen())("locked", layer.IsLocked())(
               "colour", layer.GetColor())("linetype", NameOf(layer.GetLtype()))(
               "weight", static_cast<int>(layer.GetLineWidth()))("plot", layer.IsPlottable())
        .str();
}

std::string Values(const CLtype& ltype)
{
    CValues values(ltype);
    values("kind", static_cast<int>(ltype.GetKind()))("description", "'" + ltype.GetDescription().str() + "'");
    // Each dash adds its own entry in order, so a changed count, order or length changes the text.
    // A dash that is not simple is told apart by its label.
    for (std::uint32_t i = 0; i < ltype.GetNoDashes(); ++i)
        values(ltype.GetDash(i).IsSimple() ? "dash" : "text dash", ltype.GetDash(i).GetLength());
    return values.str();
}

std::string Values(const CStyle& style)
{
    return CValues(style)("font", style.GetFontFile().str())("big font", style.GetBigFontFile().str())(
               "height", style.GetHeight())("width", style.GetWidthFactor())("oblique", style.GetOblique())(
               "generation", style.GetGenFlags())("horizontal", style.IsHoriz())("shape", style.IsShape())(
               "bold", style.IsBold())("italic", style.IsItalic())
        .str();
}

std::string Values(const CDimStyle& style)
{
    const TDimStyle& d = style.GetData();
    // An empty label continues the group named before it: the three colours stand under "colours"
    // and the four suppress flags under "suppressed". The order of the calls is thus the only key
    // to those values. Wrapping the flags in int{} makes them print as numbers whatever small type
    // holds them.
    return CValues(style)("dimension line extension", d.dimLineExtension)("extension", d.extLineExtension)(
               "offset", d.extLineOffset)("arrow", d.arrowSize)("text height", d.textHeight)("gap", d.textGap)(
               "increment", d.valueIncrement)("scale", d.linearScale)("prefix", d.prefix.str())(
               "suffix", d.suffix.str())("text style", NameOf(d.textStyle))("arrow 1", NameOf(d.arrowBlock1))(
               "arrow 2", NameOf(d.arrowBlock2))("vertical", d.textVertical)("horizontal", d.textHorizontal)(
               "fit", d.fitOption)("format", d.linearFormat)("separator", d.decimalSeparator)("zeros", d.linearZeros)(
               "angular format", d.angularFormat)("angular zeros", d.angularZeros)("colours", d.dimLineColor)(
               "", d.extLineColor)("", d.textColor)("precision", d.linearPrecision)("angular precision",
                                                                                    d.angularPrecision)(
               "suppressed", int{d.suppressDimLine1})("", int{d.suppressDimLine2})("", int{d.suppressExtLine1})(
               "", int{d.suppressExtLine2})("reserved", int{d.reservedFlag})("inside", int{d.textInsideHorizontal})(
               "outside", int{d.textOutsideHorizontal})("manual", int{d.placeTextManually})("always",
                                                                                            int{d.alwaysDrawDimLine})
        .str();
}

std::string Values(const CBlock& block)
{
    return CValues(block)("base", block.GetBasePoint())("description", "'" + block.GetDescription().str() + "'").str();
}

std::string Values(const CUcs& ucs)
{
    const krt::geom::CRightRefSys& system = ucs.GetRefSys();
    // Turns an axis vector into a point so that the point overload of CValues writes it.
    const auto axis = [](const krt::geom::VECTOR_3D& v) { return krt::geom::PNT_3D(v.x, v.y, v.z); };
    return CValues(ucs)("origin", system.GetOrigin())("x", axis(system.GetXAxis()))("y", axis(system.GetYAxis())).str();
}

// Adds one row for each item of a table, with the overload of Values chosen by Item; a null table
// adds none. The item's address is kept in the row as its identity, and TableDifference only
// compares it, never reads through it, so a row may outlive its item.
template <class Item>
void CopyItems(const TTable<Item>* table, const char* kind, TTableSnapshot& rows)
{
    if (!table)
        return;
    for (const ITableItem* item = table->GetFirst(); item; item = CTableImp::GetNext(item)) {
        const auto& typed = static_cast<const Item&>(*item);
        // The test is made at compile time because the calls below need a block; for other item
        // types this branch is not compiled at all.
        if constexpr (std::is_same_v<Item, CBlock>)
            if (typed.IsAnonymous() || IsArrowheadBlock(typed))
                continue;
        rows.push_back({item, kind, Values(typed)});
    }
}

} // namespace

// Copies the entities of the whole collection first, labelled with their drawing, then those
// inside named blocks, labelled with their block. An entity without a table or drawing gets the
// bare label "drawing ". Blocks that are anonymous or hold predefined arrowheads are left out, as
// they are in the table snapshot.
TEntSnapshot TakeSnapshot(CData& data)
{
    TEntSnapshot copies;
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    for (const CEnt* ent : ents.Snapshot()) {
        const CDrawing* drawing = ent->GetEntTable() ? ent->GetEntTable()->GetDrawing() : nullptr;
        copies.push_back({ent->Clone(), "drawing " + (drawing ? drawing->GetName().str() : std::string())});
    }
    CBlockTable::CIterator blocks(data.GetDataTables().GetBlockTable());
    while (const CBlock* block = blocks.GetNext())
        if (!block->IsAnonymous() && !IsArrowheadBlock(*block))
            CopyTable(block->GetEntTable(), "block " + block->GetName().str(), copies);
    return copies;
}

// Matches the two snapshots as multisets: each actual entity can serve one expected entity only,
// so two equal entities expected and one present are reported as one missing. What stays unmatched
// on either side is counted by type code and owner.
std::string SnapshotDifference(const TEntSnapshot& expected, const TEntSnapshot& actual)
{
    const auto same = [](const TEntCopy& a, const TEntCopy& b) {
        return a.owner == b.owner && a.copy->IsEqualTo(*b.copy);
    };
    // Mostly the order is kept: each entity is looked for first after the last one found, so that an entity
    // out of its place costs one search, not one for every entity after it.
    std::vector<bool> used(actual.size(), false);
    std::map<std::pair<std::uint32_t, std::string>, int> missing;
    // Where the next match is likely. With A B C expected and B C A present, A is found by a full
    // search at index 2, B by another at 0, and C then directly at 1. An entity that is not found
    // leaves this position alone, so the one after it is still tried in the right place.
    std::size_t next = 0;
    for (const TEntCopy& want : expected) {
        std::size_t found = actual.size();
        if (next < actual.size() && !used[next] && same(want, actual[next]))
            found = next;
        // A value of actual.size() means not found yet, and it ends the loop as soon as a match is
        // set; if the direct try succeeded, the loop does not run.
        for (std::size_t i = 0; i < actual.size() && found == actual.size(); ++i)
            if (!used[i] && same(want, actual[i]))
                found = i;
        if (found == actual.size()) {
            ++missing[{want.copy->GetTypeCode(), want.owner}];
            continue;
        }
        used[found] = true;
        next = found + 1;
    }
    std::map<std::pair<std::uint32_t, std::string>, int> extra;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (!used[i])
            ++extra[{actual[i].copy->GetTypeCode(), actual[i].owner}];
    if (missing.empty() && extra.empty())
        return {};
    return "missing:" + Describe(missing) + "; extra:" + Describe(extra);
}

// A looser comparison than SnapshotDifference: it only counts entities by type code and owner, so
// one that was moved or altered in place goes unreported.
std::string KindDifference(const TEntSnapshot& expected, const TEntSnapshot& actual)
{
    std::map<std::pair<std::uint32_t, std::string>, int> count;
    for (const TEntCopy& want : expected)
        ++count[{want.copy->GetTypeCode(), want.owner}];
    // One count serves both directions: three expected and one present leave 2, reported as
    // missing x2, while none expected and two present leave -2, reported as extra x2. A count of
    // zero is in balance and left out.
    for (const TEntCopy& have : actual)
        --count[{have.copy->GetTypeCode(), have.owner}];
    std::map<std::pair<std::uint32_t, std::string>, int> missing, extra;
    for (const auto& [kind, n] : count)
        if (n > 0)
            missing[kind] = n;
        else if (n < 0)
            extra[kind] = -n;
    if (missing.empty() && extra.empty())
        return {};
    return "missing:" + Describe(missing) + "; extra:" + Describe(extra);
}

TTableSnapshot TakeTableSnapshot(const CData& data)
{
    TTableSnapshot rows;
    CopyItems(GetMainLayerTable(data), "layer", rows);
    CopyItems(GetMainLtypeTable(data), "linetype", rows);
    CopyItems(GetMainStyleTable(data), "text style", rows);
    CopyItems(GetMainDimStyleTable(data), "dimension style", rows);
    CopyItems(GetMainBlockTable(data), "block", rows);
    CopyItems(GetMainUcsTable(data), "user system", rows);
    const CDrawingManager& drawings = data.GetDrawingManager();
    // Drawings come from the manager, not from a table, and their position is written as a value.
    // A drawing that returns at another place is thus reported as changed, while the order of
    // table items does not count.
    for (std::uint32_t pos = 0; pos < drawings.GetNoDrawings(); ++pos) {
        const CDrawing& drawing = *drawings.GetDrawingAtPos(pos);
        rows.push_back(
            {&drawing, "drawing",
             CValues(drawing)("type", drawing.GetTypeId())("colour", drawing.GetColor())("place", pos).str()});
    }
    return rows;
}

// Sorts the items into three groups: missing, extra, and present on both sides with other values.
// The values are compared as the text that Values made of them.
std::string TableDifference(const TTableSnapshot& expected, const TTableSnapshot& actual)
{
    // Undo adds back what it put out at the end of its table: the items are matched by identity, not by place.
    std::map<const void*, const TTableRow*> have;
    for (const TTableRow& row : actual)
        have.emplace(row.item, &row);
    std::string missing, changed;
    for (const TTableRow& want : expected) {
        const auto found = have.find(want.item);
        if (found == have.end()) {
            missing += " " + want.table + " " + want.values + ";";
            continue;
        }
        if (found->second->values != want.values)
            changed += " " + want.table + " was " + want.values + ", is " + found->second->values + ";";
        // Items that were expected are taken out, so that what is left in the map afterwards is
        // exactly the extra ones.
        have.erase(found);
    }
    std::string extra;
    // Goes through the rows rather than the map, so the extra items are listed in table order and
    // not in the order of their addresses.
    for (const TTableRow& row : actual)
        if (have.contains(row.item))
            extra += " " + row.table + " " + row.values + ";";
    std::string text;
    // Each list already begins with a space, so only the groups need one between them, and groups
    // with nothing in them are not named.
    for (const auto& [what, items] : {std::pair{"missing", &missing}, {"extra", &extra}, {"changed", &changed}})
        if (!items->empty())
            text += (text.empty() ? "" : " ") + std::string(what) + ":" + *items;
    return text.empty() ? text : "tables: " + text;
}

// Breaks each entity down into points and lines and stops at the first one that yields a NaN or an
// infinity. The sink is read after each visit and the function returns at once, so the flag needs
// no reset between entities.
std::string FirstNonFinite(const CData& data)
{
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    CFiniteSink sink;
    CPrimitiveEntDecomposerVisitor decomposer(sink);
    for (const CEnt* ent : ents.Snapshot()) {
        decomposer.DoVisit(*ent);
        if (!sink.finite)
            return "entity of kind " + std::to_string(ent->GetTypeCode()) + " has a non-finite coordinate";
    }
    return {};
}

namespace {

using TVertex = render::CVertexData::TWorldVertex;

// The origin is tested as well as the world point, since SameVertex measures its tolerance from
// it.
bool FiniteVertex(const TVertex& v)
{
    return Finite(v.world) && Finite(v.origin);
}

// Floats keep 24 bits of a coordinate counted from its page's origin; the world point is their sum in doubles.
bool SameVertex(const TVertex& a, const TVertex& b)
{
    // Styles and colours must agree exactly; only positions are allowed a tolerance.
    if (a.style.primitive != b.style.primitive || a.style.width != b.style.width ||
        a.style.highlighted != b.style.highlighted || a.rgba != b.rgba)
        return false;
    // This is 2 to the power -22, four times the largest relative error of rounding to a float.
    // Two vertices 1000 units from their origins along an axis may differ there by 2000 / 4194304,
    // about 0.0005, plus a billionth of the coordinate itself (of 1 at least). A NaN makes the
    // comparison false, so such a vertex never counts as the same.
    constexpr double kFloat = 1.0 / (1 << 22);
    const auto close = [](double x, double y, double ox, double oy) {
        return std::abs(x - y) <=
               kFloat * (std::abs(x - ox) + std::abs(y - oy)) + 1e-9 * std::max({1.0, std::abs(x), std::abs(y)});
    };
    return close(a.world.x, b.world.x, a.origin.x, b.origin.x) && close(a.world.y, b.world.y, a.origin.y, b.origin.y) &&
           close(a.world.z, b.world.z, a.origin.z, b.origin.z);
}

std::string Describe(const TVertex& v)
{
    std::ostringstream text;
    text.precision(17);
    // The switch to hexadecimal comes after the coordinates, so that it affects the colour alone.
    text << "style " << static_cast<int>(v.style.primitive) << "/" << v.style.width << "/" << v.style.highlighted
         << " at " << v.world.x << "," << v.world.y << "," << v.world.z << " colour " << std::hex << v.rgba;
    return text.str();
}

// The styles and colours an entity's vertices use, each once.
std::vector<std::tuple<int, int, bool, std::uint32_t>> Looks(const std::vector<TVertex>& vertices)
{
    std::vector<std::tuple<int, int, bool, std::uint32_t>> looks;
    for (const TVertex& v : vertices)
        looks.emplace_back(static_cast<int>(v.style.primitive), v.style.width, v.style.highlighted, v.rgba);
    // Sorting comes first because unique drops only neighbouring duplicates. It also makes the
    // lists of two entities comparable whatever order their vertices came in.
    std::sort(looks.begin(), looks.end());
    looks.erase(std::unique(looks.begin(), looks.end()), looks.end());
    return looks;
}

// A box about the origin of buffers, as far each way as they reach: what they record is cut to it.
struct TReachBox
{
    krt::geom::PNT_3D low, high;

    bool Holds(const krt::geom::PNT_3D& p) const
    {
        return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y && p.z >= low.z && p.z <= high.z;
    }
    // Whether the segment passes through the box (slabs, axis by axis).
    bool Crosses(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b) const
    {
        double t0 = 0.0, t1 = 1.0;
        const double from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
        const double lows[3] = {low.x, low.y, low.z}, highs[3] = {high.x, high.y, high.z};
        for (int axis = 0; axis < 3; ++axis) {
            const double d = to[axis] - from[axis];
            // Parallel to this pair of faces the division below would be by zero. The segment is
            // then either between them along its whole length, and the axis sets no limit, or
            // outside for good.
            if (d == 0.0) {
                if (from[axis] < lows[axis] || from[axis] > highs[axis])
                    return false;
                continue;
            }
            // With faces at -10 and 10, a segment from -20 to 20 enters at 10/40 = 0.25 and leaves
            // at 30/40 = 0.75. If another axis admits it only from 0.8 on, the range is empty and
            // the segment misses the box.
            double enter = (lows[axis] - from[axis]) / d, leave = (highs[axis] - from[axis]) / d;
            // A segment running towards lower coordinates meets the high face first, which gives
            // the two values in reverse.
            if (enter > leave)
                std::swap(enter, leave);
            t0 = std::max(t0, enter);
            t1 = std::min(t1, leave);
            if (t0 > t1)
                return false;
        }
        return true;
    }
};

TReachBox ReachBox(const render::CVertexData::TContents& contents)
{
    const krt::geom::PNT_3D& o = contents.origin;
    const double r = contents.reach;
    return {{o.x - r, o.y - r, o.z - r}, {o.x + r, o.y + r, o.z + r}};
}

// Where both recordings reach: what each recorded there, the other recorded too.
TReachBox Common(const TReachBox& a, const TReachBox& b)
{
    return {{std::max(a.low.x, b.low.x), std::max(a.low.y, b.low.y), std::max(a.low.z, b.low.z)},
            {std::min(a.high.x, b.high.x), std::min(a.high.y, b.high.y), std::min(a.high.z, b.high.z)}};
}

// Vertices a primitive takes: segments two by two, triangles three by three, points one by one.
std::size_t PrimitiveSize(render::GLPrimitive primitive)
{
    return primitive == render::GLPrimitive::Lines ? 2 : primitive == render::GLPrimitive::Fills ? 3 : 1;
}

// The vertices of the primitives that reach into the box (segments two by two, triangles three by three).
std::vector<TVertex> Within(const std::vector<TVertex>& vertices, const TReachBox& box)
{
    std::vector<TVertex> within;
    std::size_t i = 0;
    while (i < vertices.size()) {
        // The first vertex of a group decides its size, so the vertices of one primitive must
        // stand together. The limit keeps an incomplete last group inside the vector.
        const std::size_t end = std::min(vertices.size(), i + PrimitiveSize(vertices[i].style.primitive));
        bool reaches = false;
        // A segment can pass through the box with both ends outside, so the edges are tested as
        // well as the vertices. From the last vertex the edge goes back to the first: a triangle
        // at 6, 7, 8 is tested along 6-7, 7-8 and 8-6. A single point has no edge.
        for (std::size_t k = i; k < end && !reaches; ++k)
            reaches = box.Holds(vertices[k].world) ||
                      (end - i > 1 && box.Crosses(vertices[k].world, vertices[k + 1 < end ? k + 1 : i].world));
        if (reaches)
            within.insert(within.end(), vertices.begin() + static_cast<std::ptrdiff_t>(i),
                          vertices.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    return within;
}

// The primitives that lie inside the box, every vertex of them.
std::vector<TVertex> WhollyWithin(const std::vector<TVertex>& vertices, const TReachBox& box)
{
    std::vector<TVertex> within;
    std::size_t i = 0;
    while (i < vertices.size()) {
        const std::size_t end = std::min(vertices.size(), i + PrimitiveSize(vertices[i].style.primitive));
        bool inside = true;
        for (std::size_t k = i; k < end && inside; ++k)
            inside = box.Holds(vertices[k].world);
        if (inside)
            within.insert(within.end(), vertices.begin() + static_cast<std::ptrdiff_t>(i),
                          vertices.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    return within;
}

// Where no recording of an entity was cut, kept or afresh: inside the box about each origin its vertices were
// counted from and about the origins of both recordings, all of one reach (one zoom), less what rounding gives a
// vertex cut on a face of one of them. Empty when every recording had one origin: nothing was cut differently.
std::optional<TReachBox> Uncut(const render::CVertexData::TContents& kept, const render::CVertexData::TContents& fresh,
                               const std::vector<TVertex>& a, const std::vector<TVertex>& b)
{
    // Uses the reach of the kept recording for every origin, which relies on both recordings
    // having been made at one zoom.
    const auto boxAbout = [&kept](const krt::geom::PNT_3D& origin) {
        render::CVertexData::TContents about;
        about.origin = origin;
        about.reach = kept.reach;
        return ReachBox(about);
    };
    bool oneOrigin = kept.origin == fresh.origin && kept.reach == fresh.reach;
    // Starts from what both recordings cover and shrinks with each further origin found. With
    // origins at 0 and 100 on an axis and a reach of 1000, the box runs from -900 to 1000 there.
    // Meeting the same origin again changes nothing.
    TReachBox box = Common(ReachBox(kept), ReachBox(fresh));
    for (const std::vector<TVertex>* vertices : {&a, &b})
        for (const TVertex& v : *vertices)
            if (!(v.origin == kept.origin)) {
                oneOrigin = false;
                box = Common(box, boxAbout(v.origin));
            }
    if (oneOrigin)
        return std::nullopt;
    // With a reach of 1000 each face moves inwards by 0.01, so a vertex that was cut onto a face
    // falls outside even when rounding put it slightly within.
    const double margin = 1e-5 * std::min(kept.reach, fresh.reach);
    box.low = {box.low.x + margin, box.low.y + margin, box.low.z + margin};
    box.high = {box.high.x - margin, box.high.y - margin, box.high.z - margin};
    return box;
}

std::string DescribeLooks(const std::vector<TVertex>& vertices)
{
    std::ostringstream text;
    text << std::hex;
    for (const auto& [primitive, width, highlighted, rgba] : Looks(vertices))
        text << "[style " << primitive << "/" << width << "/" << highlighted << " colour " << rgba << "]";
    return text.str();
}

// Reads through the pointer, so it must point to a CEnt that is still alive; VertexDifference
// calls it only for entities the fresh recording holds.
std::string DescribeEntity(const void* entity)
{
    const auto* ent = static_cast<const CEnt*>(entity);
    std::ostringstream text;
    text << "entity " << entity << " of kind " << ent->GetTypeCode() << " (linetype '"
         << (ent->GetLtype() ? ent->GetLtype()->GetName().str() : std::string()) << "', line width "
         << static_cast<int>(ent->GetLineWidth()) << ")";
    return text.str();
}

} // namespace

// Returns the first bad vertex it meets. The entity is described by reading it, so the entities in
// the recording must still exist when this is called.
std::string FirstNonFiniteVertex(const render::CVertexData::TContents& contents)
{
    for (const auto& [entity, vertices] : contents.entities)
        for (const TVertex& v : vertices)
            if (!FiniteVertex(v))
                return "the OpenGL buffers hold a non-finite vertex of " + DescribeEntity(entity) + ": " + Describe(v);
    return {};
}

// Compares the buffers as they were kept up to date with a full recording, and returns the first
// difference. Both must hold the same entities; then either the styles and colours or the single
// vertices are compared, depending on sameZoom.
std::string VertexDifference(const render::CVertexData::TContents& kept, const render::CVertexData::TContents& fresh,
                             bool sameZoom)
{
    // These vertices belong to no entity, so the loops below, which go entity by entity, would not
    // come across them.
    if (kept.strays != 0)
        return "the OpenGL buffers hold " + std::to_string(kept.strays) + " vertices of no entity that still draw";
    for (const auto& [entity, vertices] : fresh.entities)
        if (!kept.entities.contains(entity))
            return "the OpenGL buffers miss " + DescribeEntity(entity) + " (" + std::to_string(vertices.size()) +
                   " vertices when recorded afresh)";
    for (const auto& [entity, vertices] : kept.entities) {
        const auto found = fresh.entities.find(entity);
        // Pointers only: an entity kept but no longer in the model may be gone.
        if (found == fresh.entities.end())
            return "the OpenGL buffers keep an entity " + std::to_string(reinterpret_cast<std::uintptr_t>(entity)) +
                   " that a full recording does not give (" + std::to_string(vertices.size()) + " vertices)";
        // Entities marked as dependent on the view in either recording have to be present in both,
        // which has been checked by now, but their vertices are not compared.
        if (kept.viewDependent.contains(entity) || fresh.viewDependent.contains(entity))
            continue;
        const std::vector<TVertex>& want = found->second;
        if (!sameZoom) {
            // Recorded at two zooms, the two were cut at two reaches: only what lies where both reach is
            // compared (an entity beyond the reach of the recording kept lies outside its window).
            const TReachBox common = Common(ReachBox(kept), ReachBox(fresh));
            // Only the set of styles and colours is compared, so neither the number of vertices
            // nor their positions matter here. The message lists the looks of the whole entity,
            // including those outside the common box.
            if (Looks(Within(vertices, common)) != Looks(Within(want, common)))
                return "the OpenGL buffers hold " + DescribeEntity(entity) +
                       " in other styles or colours than a full recording: kept " + DescribeLooks(vertices) +
                       ", recorded afresh " + DescribeLooks(want);
            continue;
        }
        // Recorded at one zoom from two origins (a pan since, or edits recorded from an origin of their own), the
        // two were cut at two boxes, millions of pixels beyond the window: what either cut is compared nowhere,
        // what lies inside every box (which none cut) vertex by vertex.
        const std::optional<TReachBox> uncut = Uncut(kept, fresh, vertices, want);
        // When nothing was cut differently, all vertices are compared, including those that lie on
        // the faces of the box.
        const std::vector<TVertex> have = uncut ? WhollyWithin(vertices, *uncut) : vertices;
        const std::vector<TVertex> need = uncut ? WhollyWithin(want, *uncut) : want;
        // Runs to the longer of the two lists, so a difference in length is reported at the first
        // index one of them lacks: with 4 kept and 6 fresh vertices that otherwise agree, it stops
        // at 4 and shows "none" for the kept one.
        for (std::size_t i = 0; i < std::max(have.size(), need.size()); ++i)
            if (i >= have.size() || i >= need.size() || !SameVertex(have[i], need[i]))
                return "the OpenGL buffers hold " + DescribeEntity(entity) +
                       " otherwise than a full recording: vertex " + std::to_string(i) + " of " +
                       std::to_string(have.size()) + " kept " + (i < have.size() ? Describe(have[i]) : "none") + ", " +
                       std::to_string(need.size()) + " recorded afresh, " +
                       (i < need.size() ? Describe(need[i]) : "none") +
                       (uncut ? " (of those no recording cut at its reach)" : "");
    }
    return {};
}

} // namespace qor::monkey
