/*
 * Collects the vertices of drawing entities on the CPU and keeps them in OpenGL buffer objects,
 * grouped into pages by drawing and style. Recording starts with BeginEntity; Add and AddPoints
 * then append to the last page that fits, while each entity's record keeps spans that say which
 * vertices are its own. Removing an entity turns its spans into dead vertices, in place while they
 * are still pending and otherwise at the next upload. Prepare is where this reaches OpenGL: it
 * deletes released objects, compacts or uploads the pages of one drawing and returns what to draw.
 * Pages that lose their drawing wait in m_released, so recording and removal need no context.
 */
#include "platform/render/gl/CVertexData.h"

#include "platform/render/gl/CGLContext.h"

#include <QOpenGLExtraFunctions>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace render {

namespace {

// Where an erased vertex goes: far outside every view, so that what it belonged to draws nothing.
constexpr float kNowhere = 1.0e20f;

// The zero alpha marks the vertex as erased alongside its position, and ReadBack checks both when
// it looks for strays.
TGLVertex Dead()
{
    TGLVertex v;
    v.x = v.y = v.z = kNowhere;
    v.rgba[3] = 0;
    return v;
}

TGLVertex Vertex(const krt::geom::PNT_3D& p, const krt::geom::PNT_3D& origin, std::uint32_t rgb)
{
    TGLVertex v;
    v.x = static_cast<float>(p.x - origin.x);
    v.y = static_cast<float>(p.y - origin.y);
    v.z = static_cast<float>(p.z - origin.z);
    v.rgba[0] = static_cast<std::uint8_t>(rgb >> 16);
    v.rgba[1] = static_cast<std::uint8_t>(rgb >> 8);
    v.rgba[2] = static_cast<std::uint8_t>(rgb);
    v.rgba[3] = 255;
    return v;
}

bool Finite(const krt::geom::PNT_3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Tests a cube around the origin, not a sphere, and its faces count as inside. Both ClipToReach
// overloads cut against this same cube.
bool WithinReach(const krt::geom::PNT_3D& p, const krt::geom::PNT_3D& origin, double reach)
{
    return std::abs(p.x - origin.x) <= reach && std::abs(p.y - origin.y) <= reach && std::abs(p.z - origin.z) <= reach;
}

// The part of a segment within reach of the origin (Liang-Barsky over the box), or nothing.
bool ClipToReach(krt::geom::PNT_3D& a, krt::geom::PNT_3D& b, const krt::geom::PNT_3D& origin, double reach)
{
    // A NaN coordinate has to be refused here: further down its comparisons would be false and
    // std::min would keep t1, so the segment would be accepted.
    if (!Finite(a) || !Finite(b))
        return false;
    if (WithinReach(a, origin, reach) && WithinReach(b, origin, reach))
        return true;
    // The segment is a + t * delta, and [t0, t1] is the part still inside. With the origin at 0,
    // reach 10 and x running from -20 to 20, the lower side gives t0 = -10 / -40 = 0.25 and the
    // upper side t1 = 30 / 40 = 0.75, so x is cut to -10 and 10.
    double t0 = 0.0, t1 = 1.0;
    const double from[3] = {a.x - origin.x, a.y - origin.y, a.z - origin.z};
    const double delta[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    for (int axis = 0; axis < 3; ++axis)
        for (const double side : {-1.0, 1.0}) {
            // Inside where side * (from + t delta) <= reach.
            const double p = side * delta[axis];
            const double q = reach - side * from[axis];
            // The segment runs parallel to this side, so no t crosses it: it is either outside for
            // its whole length or not limited by this side. This also keeps the division below
            // from dividing by zero.
            if (p == 0.0) {
                if (q < 0.0)
                    return false;
                continue;
            }
            const double t = q / p;
            // A negative p means the segment enters through this side, which raises the start; a
            // positive p means it leaves, which lowers the end.
            if (p < 0.0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1)
                return false;
        }
    // Both ends are computed from a copy, because a may already be overwritten when b is worked
    // out. An end that was not cut keeps its exact coordinates.
    const krt::geom::PNT_3D start = a;
    const auto at = [&](double t) {
        return krt::geom::PNT_3D{start.x + t * delta[0], start.y + t * delta[1], start.z + t * delta[2]};
    };
    if (t0 > 0.0)
        a = at(t0);
    if (t1 < 1.0)
        b = at(t1);
    return true;
}

// The part of a triangle within reach of the origin, as a fan of triangles (Sutherland-Hodgman over the box).
void ClipToReach(const krt::geom::PNT_3D* corners, const krt::geom::PNT_3D& origin, double reach,
                 std::vector<krt::geom::PNT_3D>& out)
{
    if (!Finite(corners[0]) || !Finite(corners[1]) || !Finite(corners[2]))
        return;
    // The polygon being cut, starting as the triangle. Each of the six sides can add a corner, so
    // it may grow well beyond three.
    std::vector<krt::geom::PNT_3D> ring(corners, corners + 3);
    if (WithinReach(ring[0], origin, reach) && WithinReach(ring[1], origin, reach) &&
        WithinReach(ring[2], origin, reach)) {
        // A triangle wholly inside is appended unchanged, which avoids the cutting and its
        // rounding.
        out.insert(out.end(), ring.begin(), ring.end());
        return;
    }
    const auto coordinate = [](const krt::geom::PNT_3D& p, int axis) {
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    };
    for (int axis = 0; axis < 3 && !ring.empty(); ++axis)
        for (const double side : {-1.0, 1.0}) {
            const double limit = coordinate(origin, axis) + side * reach;
            // Multiplying by side lets one test serve both the lower and the upper limit; a point
            // exactly on the limit is inside.
            const auto inside = [&](const krt::geom::PNT_3D& p) { return side * (coordinate(p, axis) - limit) <= 0.0; };
            std::vector<krt::geom::PNT_3D> next;
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const krt::geom::PNT_3D& p = ring[i];
                const krt::geom::PNT_3D& q = ring[(i + 1) % ring.size()];
                if (inside(p))
                    next.push_back(p);
                // The edge crosses the limit, so the two coordinates differ and the division is
                // defined. With limit 10, p at 4 and q at 16, t = 6 / 12 = 0.5.
                if (inside(p) != inside(q)) {
                    const double t = (limit - coordinate(p, axis)) / (coordinate(q, axis) - coordinate(p, axis));
                    next.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)});
                }
            }
            ring = std::move(next);
        }
    // The fan shares the first corner: five corners give the triangles 0-1-2, 0-2-3 and 0-3-4. A
    // ring of fewer than three corners adds nothing.
    for (std::size_t i = 2; i < ring.size(); ++i) {
        out.push_back(ring[0]);
        out.push_back(ring[i - 1]);
        out.push_back(ring[i]);
    }
}

} // namespace

// A block of vertices with one style and one origin, backed by at most one buffer object. Vertices
// are appended at size, and pending.size() equals size - uploaded. Spans hold the address of a
// page, so a page must stay at that address while records refer to it.
struct CVertexData::Page
{
    TGLStyle style;
    krt::geom::PNT_3D origin;
    std::size_t capacity = 0;                                // vertices the buffer object holds room for
    std::size_t size = 0;                                    // vertices in use, uploaded or pending
    std::size_t uploaded = 0;                                // vertices already in the buffer object
    std::vector<TGLVertex> pending;                          // vertices [uploaded, size) not yet uploaded
    std::vector<std::pair<std::size_t, std::size_t>> erased; // uploaded ranges to overwrite
    // Vertices below size that no longer belong to an entity. They still take up room until
    // Compact drops them.
    std::size_t dead = 0;
    std::vector<const void*> owners; // entities with spans here, for compaction
    unsigned buffer = 0;
    unsigned vertexArray = 0;

    // Needs a current context. The names are zeroed so that a second call deletes nothing.
    void Release(QOpenGLExtraFunctions& f)
    {
        if (vertexArray != 0)
            f.glDeleteVertexArrays(1, &vertexArray);
        if (buffer != 0)
            f.glDeleteBuffers(1, &buffer);
        vertexArray = buffer = 0;
    }
};

CVertexData::CVertexData() = default;

CVertexData::~CVertexData()
{
    // Buffer objects die with the context when it is gone already.
    ClearVertexBuffers(true);
}

// Recording an entity again replaces it: the old spans are dropped first, and the fresh record has
// no flags set and a new, higher order number. Later Add, AddPoints and Mark calls apply to this
// entity.
void CVertexData::BeginEntity(const void* drawing, const void* entity)
{
    RemoveEntity(entity);
    Record& record = m_entities[entity];
    record.drawing = drawing;
    record.order = ++m_order;
    m_current = &record;
    m_currentEntity = entity;
    m_currentDrawing = drawing;
}

// Finds room for a whole batch, so that a span never crosses pages. Just the last page of the
// style is tried, and a changed m_origin starts a new one, since the vertices of a page are all
// relative to its single origin. A batch larger than kPageVertices gets a page of exactly its own
// size.
CVertexData::Page& CVertexData::OpenPage(const TGLStyle& style, std::size_t needed)
{
    std::vector<std::unique_ptr<Page>>& pages = m_drawings[m_currentDrawing].pages[style];
    if (!pages.empty()) {
        Page& last = *pages.back();
        if (last.size + needed <= last.capacity && last.origin == m_origin)
            return last;
    }
    auto page = std::make_unique<Page>();
    page->style = style;
    page->origin = m_origin;
    page->capacity = std::max(kPageVertices, needed);
    pages.push_back(std::move(page));
    return *pages.back();
}

// Lines are read as pairs and fills as triples, and an incomplete group at the end is ignored:
// five points for Lines make two segments. Without a current entity, or once it is view dependent,
// the call does nothing.
void CVertexData::Add(const TGLStyle& style, std::span<const krt::geom::PNT_3D> input, std::uint32_t rgb)
{
    if (m_current == nullptr || m_current->viewDependent || input.empty())
        return;
    // Only what the floats and the rasteriser hold goes in: lines and fills are cut at the reach of the origin,
    // points beyond it are left out.
    std::vector<krt::geom::PNT_3D> kept;
    kept.reserve(input.size());
    if (style.primitive == GLPrimitive::Lines) {
        for (std::size_t i = 0; i + 1 < input.size(); i += 2) {
            krt::geom::PNT_3D a = input[i], b = input[i + 1];
            if (ClipToReach(a, b, m_origin, m_reach)) {
                kept.push_back(a);
                kept.push_back(b);
            }
        }
    } else if (style.primitive == GLPrimitive::Fills) {
        for (std::size_t i = 0; i + 2 < input.size(); i += 3)
            ClipToReach(&input[i], m_origin, m_reach, kept);
    } else {
        for (const krt::geom::PNT_3D& p : input)
            if (Finite(p) && WithinReach(p, m_origin, m_reach))
                kept.push_back(p);
    }
    const std::span<const krt::geom::PNT_3D> world = kept;
    if (world.empty())
        return;
    Page& page = OpenPage(style, world.size());
    // The span starts at the old page.size, so it must be recorded before the size grows. It
    // counts the vertices left after clipping, which for fills can be more than came in.
    m_current->spans.push_back({&page, page.size, world.size()});
    // Comparing with the last owner alone keeps this cheap during recording; repeats further back
    // are left for Compact to sort out.
    if (page.owners.empty() || page.owners.back() != m_currentEntity)
        page.owners.push_back(m_currentEntity);
    for (const krt::geom::PNT_3D& p : world) {
        page.pending.push_back(Vertex(p, page.origin, rgb));
        // The bounds take the clipped world position in double. Dropping spans does not shrink
        // them again.
        m_bounds.updateRegion(p);
    }
    page.size += world.size();
}

// Records points that each have their own colour. The two spans must be equally long, otherwise
// the whole batch is ignored.
void CVertexData::AddPoints(std::span<const krt::geom::PNT_3D> world, std::span<const std::uint32_t> rgb,
                            std::int32_t width)
{
    if (m_current == nullptr || m_current->viewDependent || world.empty() || rgb.size() != world.size())
        return;
    const TGLStyle style{GLPrimitive::Points, width, false};
    Page& page = OpenPage(style, world.size());
    m_current->spans.push_back({&page, page.size, world.size()});
    if (page.owners.empty() || page.owners.back() != m_currentEntity)
        page.owners.push_back(m_currentEntity);
    page.pending.reserve(page.pending.size() + world.size());
    for (std::size_t i = 0; i < world.size(); ++i) {
        page.pending.push_back(Vertex(world[i], page.origin, rgb[i]));
        m_bounds.updateRegion(world[i]);
    }
    page.size += world.size();
}

void CVertexData::MarkViewDependent()
{
    // The whole entity is drawn at each frame: what it recorded before the mark would be replayed under that
    // drawing as well, each frame drawing it twice, and what it records after the mark is not kept.
    if (m_current == nullptr || m_current->viewDependent)
        return;
    // From here on Add and AddPoints return early for this entity.
    m_current->viewDependent = true;
    DropSpans(*m_current);
}

void CVertexData::MarkLit()
{
    if (m_current != nullptr)
        m_current->lit = true;
}

// m_facing counts the records with this flag, so a repeated call must not count twice.
// RemoveEntity and RemoveDrawing take the count back.
void CVertexData::MarkFacing()
{
    if (m_current != nullptr && !m_current->facing) {
        m_current->facing = true;
        ++m_facing;
    }
}

// Kills the vertices without moving others, so the spans of other entities stay valid. With
// uploaded = 100, a span of 20 starting at 90 overwrites pending[0] to pending[9] and queues the
// range 90 to 100 for the buffer object. page.size stays as it is and dead grows by 20.
void CVertexData::DropSpans(Record& record)
{
    for (const Span& span : record.spans) {
        Page& page = *span.page;
        page.dead += span.count;
        const std::size_t end = span.first + span.count;
        // What is not uploaded yet is overwritten in place; the rest at the next upload.
        for (std::size_t i = std::max(span.first, page.uploaded); i < end; ++i)
            page.pending[i - page.uploaded] = Dead();
        if (span.first < page.uploaded)
            page.erased.emplace_back(span.first, std::min(end, page.uploaded));
    }
    record.spans.clear();
}

bool CVertexData::RemoveEntity(const void* entity)
{
    const auto it = m_entities.find(entity);
    if (it == m_entities.end())
        return false;
    // This must come before the record is erased, as the spans are the sole link to its vertices.
    DropSpans(it->second);
    // m_current points into the record about to be erased, so it would dangle. Recording is then
    // ignored until the next BeginEntity.
    if (m_current == &it->second) {
        m_current = nullptr;
        m_currentEntity = nullptr;
    }
    m_facing -= it->second.facing ? 1 : 0;
    m_entities.erase(it);
    return true;
}

void CVertexData::ClearVertexBuffers(bool release)
{
    // Pages that own OpenGL objects are moved out before the maps are cleared, otherwise their
    // names would be lost and the objects could not be deleted. Pages that were never uploaded
    // simply go with the map.
    for (auto& [key, drawing] : m_drawings)
        for (auto& [style, pages] : drawing.pages)
            for (std::unique_ptr<Page>& page : pages)
                if (page->buffer != 0 || page->vertexArray != 0)
                    m_released.push_back(std::move(page));
    m_drawings.clear();
    m_entities.clear();
    m_facing = 0;
    m_current = nullptr;
    m_currentEntity = nullptr;
    m_bounds = {};
    m_needsFullDraw = true;
    m_litDirection.reset();
    // Without release, or when no context exists, the pages stay in m_released, which Prepare
    // empties at its next call.
    if (release)
        if (gl::CGLContext* context = gl::CGLContext::Existing()) {
            for (std::unique_ptr<Page>& page : m_released)
                page->Release(context->Functions());
            m_released.clear();
        }
}

// The drawing's pages go as a whole, so its records are erased without marking their vertices
// dead. The buffer objects are queued in m_released and no context is needed here.
void CVertexData::RemoveDrawing(const void* drawing)
{
    for (auto it = m_entities.begin(); it != m_entities.end();)
        if (it->second.drawing == drawing) {
            m_facing -= it->second.facing ? 1 : 0;
            it = m_entities.erase(it);
        } else {
            ++it;
        }
    const auto found = m_drawings.find(drawing);
    if (found == m_drawings.end())
        return;
    for (auto& [style, pages] : found->second.pages)
        for (std::unique_ptr<Page>& page : pages)
            if (page->buffer != 0)
                m_released.push_back(std::move(page));
    m_drawings.erase(found);
    m_current = nullptr;
    m_currentEntity = nullptr;
}

std::vector<const void*> CVertexData::ViewDependentEntities(const void* drawing) const
{
    return EntitiesWith(drawing, &Record::viewDependent);
}

std::vector<const void*> CVertexData::LitEntities(const void* drawing) const
{
    return EntitiesWith(drawing, &Record::lit);
}

std::vector<const void*> CVertexData::FacingEntities(const void* drawing) const
{
    // A turn asks at every frame: without a wide 3D polyline the records are not walked.
    return m_facing == 0 ? std::vector<const void*>() : EntitiesWith(drawing, &Record::facing);
}

// The flag is chosen by a pointer to member, so one walk serves all three lists. Sorting by order
// number returns the entities as they were recorded, independent of the order in which the map
// yields them.
std::vector<const void*> CVertexData::EntitiesWith(const void* drawing, bool Record::*flag) const
{
    std::vector<std::pair<std::uint64_t, const void*>> found;
    for (const auto& [entity, record] : m_entities)
        if (record.*flag && record.drawing == drawing)
            found.emplace_back(record.order, entity);
    std::sort(found.begin(), found.end());
    std::vector<const void*> out;
    out.reserve(found.size());
    for (const auto& entry : found)
        out.push_back(entry.second);
    return out;
}

// Counts the full capacity of each uploaded page, not the vertices in use, because that is what
// glBufferData reserved. Pages waiting in m_released are not included.
std::uint64_t CVertexData::BufferBytes() const
{
    std::uint64_t bytes = 0;
    for (const auto& [key, drawing] : m_drawings)
        for (const auto& [style, pages] : drawing.pages)
            for (const std::unique_ptr<Page>& page : pages)
                if (page->buffer != 0)
                    bytes += page->capacity * sizeof(TGLVertex);
    return bytes;
}

// Brings the buffer object in line with the page: creates it on first use, then appends the
// pending vertices and overwrites the erased ranges. Afterwards pending and erased are both empty.
void CVertexData::Upload(gl::CGLContext& context, Page& page)
{
    QOpenGLExtraFunctions& f = context.Functions();
    if (page.buffer == 0) {
        f.glGenVertexArrays(1, &page.vertexArray);
        f.glGenBuffers(1, &page.buffer);
        f.glBindVertexArray(page.vertexArray);
        f.glBindBuffer(GL_ARRAY_BUFFER, page.buffer);
        // Reserves the full capacity without data, so later batches fit with glBufferSubData and
        // need no reallocation.
        f.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(page.capacity * sizeof(TGLVertex)), nullptr,
                       GL_STATIC_DRAW);
        f.glEnableVertexAttribArray(0);
        // The vertex array remembers the buffer bound at this call, so the buffer has to be bound
        // before it. The null offset reads the position from the start of each vertex.
        f.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TGLVertex), nullptr);
        f.glEnableVertexAttribArray(1);
        // GL_TRUE scales the bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
        f.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TGLVertex),
                                reinterpret_cast<const void*>(offsetof(TGLVertex, rgba)));
        f.glBindVertexArray(0);
    }
    f.glBindBuffer(GL_ARRAY_BUFFER, page.buffer);
    if (!page.pending.empty()) {
        const auto bytes = static_cast<GLsizeiptr>(page.pending.size() * sizeof(TGLVertex));
        f.glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(page.uploaded * sizeof(TGLVertex)), bytes,
                          page.pending.data());
        context.CountUpload(static_cast<std::uint64_t>(bytes));
        page.uploaded = page.size;
        // Swapping with an empty vector gives the memory back, which clear() would not do.
        std::vector<TGLVertex>().swap(page.pending);
    }
    for (const auto& [first, end] : page.erased) {
        const std::vector<TGLVertex> dead(end - first, Dead());
        const auto bytes = static_cast<GLsizeiptr>(dead.size() * sizeof(TGLVertex));
        f.glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(TGLVertex)), bytes, dead.data());
        context.CountUpload(static_cast<std::uint64_t>(bytes));
    }
    page.erased.clear();
    f.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Rewrites the spans of the live entities as it goes, so positions in this page taken earlier no
// longer hold. With 300 vertices of which the first 200 are dead, a live span of 100 at 200 moves
// to 0 and the size becomes 100.
void CVertexData::Compact(gl::CGLContext& context, Page& page)
{
    // The live spans move to the front of a new buffer object, copied there by the driver.
    QOpenGLExtraFunctions& f = context.Functions();
    // The copy below reads the buffer object alone, so pending vertices must be in it. This also
    // empties the erased list, whose ranges would point at the wrong vertices once the spans have
    // moved.
    Upload(context, page);
    Page fresh;
    fresh.style = page.style;
    fresh.origin = page.origin;
    fresh.capacity = page.capacity;
    fresh.pending.clear();
    Upload(context, fresh);
    f.glBindBuffer(GL_COPY_READ_BUFFER, page.buffer);
    f.glBindBuffer(GL_COPY_WRITE_BUFFER, fresh.buffer);
    // An entity recorded again after another one is listed twice: its spans move once.
    std::vector<const void*> owners;
    std::unordered_set<const void*> moved;
    for (const void* owner : page.owners) {
        const auto it = m_entities.find(owner);
        if (it == m_entities.end() || !moved.insert(owner).second)
            continue;
        bool kept = false;
        for (Span& span : it->second.spans) {
            if (span.page != &page)
                continue;
            // Copying into a second buffer avoids overlapping ranges, which OpenGL rejects within
            // a single buffer.
            f.glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER,
                                  static_cast<GLintptr>(span.first * sizeof(TGLVertex)),
                                  static_cast<GLintptr>(fresh.size * sizeof(TGLVertex)),
                                  static_cast<GLsizeiptr>(span.count * sizeof(TGLVertex)));
            span.first = fresh.size;
            fresh.size += span.count;
            kept = true;
        }
        if (kept)
            owners.push_back(owner);
    }
    f.glBindBuffer(GL_COPY_READ_BUFFER, 0);
    f.glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    page.Release(f);
    // The page object itself stays and takes over the new names, because the spans keep pointing
    // at it. Its capacity is unchanged, so the room gained at the end can be filled again.
    page.buffer = fresh.buffer;
    page.vertexArray = fresh.vertexArray;
    fresh.buffer = fresh.vertexArray = 0;
    page.size = page.uploaded = fresh.size;
    page.dead = 0;
    page.owners = std::move(owners);
}

// Rebuilds the world vertices of each entity from what the buffers really hold, leaving the pages
// themselves unchanged. Pending vertices and erasures are applied to a copy.
CVertexData::TContents CVertexData::ReadBack(gl::CGLContext& context) const
{
    QOpenGLExtraFunctions& f = context.Functions();
    // Each page as a draw would find it: what its buffer object holds, the erasures still to be written over it,
    // then the vertices not uploaded yet.
    std::map<const Page*, std::vector<TGLVertex>> pages;
    for (const auto& [key, drawing] : m_drawings)
        for (const auto& [style, list] : drawing.pages)
            for (const std::unique_ptr<Page>& page : list) {
                std::vector<TGLVertex>& vertices = pages[page.get()];
                vertices.resize(page->uploaded);
                if (page->uploaded > 0 && page->buffer != 0) {
                    const auto bytes = static_cast<GLsizeiptr>(page->uploaded * sizeof(TGLVertex));
                    f.glBindBuffer(GL_ARRAY_BUFFER, page->buffer);
                    if (const void* mapped = f.glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_READ_BIT)) {
                        std::memcpy(vertices.data(), mapped, static_cast<std::size_t>(bytes));
                        f.glUnmapBuffer(GL_ARRAY_BUFFER);
                    }
                    f.glBindBuffer(GL_ARRAY_BUFFER, 0);
                }
                for (const auto& [first, end] : page->erased)
                    std::fill(vertices.begin() + static_cast<std::ptrdiff_t>(first),
                              vertices.begin() + static_cast<std::ptrdiff_t>(end), Dead());
                vertices.insert(vertices.end(), page->pending.begin(), page->pending.end());
            }
    std::map<const Page*, std::vector<bool>> live;
    std::vector<std::pair<std::uint64_t, const void*>> order;
    for (const auto& [entity, record] : m_entities)
        order.emplace_back(record.order, entity);
    std::sort(order.begin(), order.end());
    TContents contents;
    contents.origin = m_origin;
    contents.reach = m_reach;
    for (const auto& [when, entity] : order) {
        std::vector<TWorldVertex>& out = contents.entities[entity];
        const Record& record = m_entities.at(entity);
        if (record.viewDependent)
            contents.viewDependent.insert(entity);
        for (const Span& span : record.spans) {
            const auto found = pages.find(span.page);
            if (found == pages.end())
                continue;
            // Marks which vertices of the page a live span covers, for the count of strays at the
            // end.
            std::vector<bool>& used = live[span.page];
            used.resize(found->second.size(), false);
            for (std::size_t i = span.first; i < span.first + span.count && i < found->second.size(); ++i) {
                used[i] = true;
                const TGLVertex& v = found->second[i];
                const krt::geom::PNT_3D& o = span.page->origin;
                // Adding the page's origin in double undoes the subtraction made when recording,
                // up to float rounding. The colour is packed with alpha lowest: 255, 128, 0, 255
                // gives 0xFF8000FF.
                out.push_back({span.page->style,
                               {o.x + double{v.x}, o.y + double{v.y}, o.z + double{v.z}},
                               o,
                               std::uint32_t{v.rgba[0]} << 24 | std::uint32_t{v.rgba[1]} << 16 |
                                   std::uint32_t{v.rgba[2]} << 8 | v.rgba[3]});
            }
        }
    }
    // A stray is a vertex that would still show although no entity owns it. A page without live
    // spans has an empty used list, hence the size test.
    for (const auto& [page, vertices] : pages) {
        const std::vector<bool>& used = live[page];
        for (std::size_t i = 0; i < vertices.size(); ++i)
            if ((i >= used.size() || !used[i]) && vertices[i].rgba[3] != 0 && vertices[i].x != kNowhere)
                ++contents.strays;
    }
    return contents;
}

// Needs the context current, and leaves other drawings' pages alone. Compaction can replace a
// page's vertex array, so views from an earlier call may name a deleted one and should be fetched
// again.
std::vector<CVertexData::TPageView> CVertexData::Prepare(gl::CGLContext& context, const void* drawing)
{
    for (std::unique_ptr<Page>& page : m_released)
        page->Release(context.Functions());
    m_released.clear();
    std::vector<TPageView> out;
    const auto found = m_drawings.find(drawing);
    if (found == m_drawings.end())
        return out;
    for (auto& [style, pages] : found->second.pages) {
        for (std::unique_ptr<Page>& page : pages) {
            // Nothing here would show, so the page is neither uploaded nor drawn.
            if (page->size == 0 || page->dead == page->size)
                continue;
            // Compaction starts when more than half is dead: 51 of 100 triggers it, 50 does not. A
            // page with pending vertices is just uploaded now and can be compacted at a later
            // call.
            if (page->dead * 2 > page->size && page->pending.empty())
                Compact(context, *page);
            if (page->buffer == 0 || !page->pending.empty() || !page->erased.empty())
                Upload(context, *page);
            // The count includes dead vertices in between; they are drawn as well but lie outside
            // every view.
            out.push_back({page->style, page->origin, page->vertexArray, page->size});
        }
    }
    return out;
}

} // namespace render
