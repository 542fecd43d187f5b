// The OpenGL vertex buffers of a display-list manager: the primitives of each drawn entity, recorded once in
// world coordinates and replayed by drawing at every redraw, so that a pan, a zoom or an orbit visits no entity
// and uploads nothing. Vertices are floats relative to the origin of their page (the view's local origin when
// the page was opened), so that map coordinates lose nothing: the page's matrix, made in doubles, carries
// them to the window.
#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace render {

namespace gl {
class CGLContext;
}

// A vertex as the buffers hold it: position relative to the page origin, colour red, green, blue, alpha.
struct TGLVertex
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::uint8_t rgba[4] = {0, 0, 0, 255};
};

// How a page's vertices are drawn.
enum class GLPrimitive : std::uint8_t
{
    Fills,  // triangles of fills and faces
    Lines,  // segments, two vertices each
    Points, // dots
};

// The drawing style shared by all vertices of a page.
struct TGLStyle
{
    GLPrimitive primitive = GLPrimitive::Lines;
    std::int32_t width = 1;   // pixels, for lines and points
    bool highlighted = false; // dashed lines
    friend bool operator<(const TGLStyle& a, const TGLStyle& b)
    {
        return std::tie(a.primitive, a.width, a.highlighted) < std::tie(b.primitive, b.width, b.highlighted);
    }
};

class CVertexData
{
public:
    // Vertices a page holds before the next one is opened.
    static constexpr std::size_t kPageVertices = 1 << 16;

    CVertexData();
    ~CVertexData();
    CVertexData(const CVertexData&) = delete;
    CVertexData& operator=(const CVertexData&) = delete;

    // The origin that pages opened from now on take (the view's local origin).
    void SetOrigin(const krt::geom::PNT_3D& origin) { m_origin = origin; }
    const krt::geom::PNT_3D& GetOrigin() const { return m_origin; }
    // How far from the origin what is recorded from now on may reach, each way: lines and fills are cut there,
    // points beyond it left out. Floats end at 3.4e38, and a rasteriser draws wrong long before that: a view
    // sets a reach some millions of its pixels wide, and records again before its window comes near it.
    static constexpr double kMaxReach = 1.0e18;
    void SetReach(double reach) { m_reach = reach > 0.0 && reach < kMaxReach ? reach : kMaxReach; }
    double GetReach() const { return m_reach; }

    // Recording: the entity's earlier primitives are dropped, what follows is appended to it.
    void BeginEntity(const void* drawing, const void* entity);
    // World points of one primitive kind in one colour (0xRRGGBB); lines come in pairs, fills in triples.
    void Add(const TGLStyle& style, std::span<const krt::geom::PNT_3D> world, std::uint32_t rgb);
    // Points, each of its own colour (0xRRGGBB): a cloud's sample for one frame.
    void AddPoints(std::span<const krt::geom::PNT_3D> world, std::span<const std::uint32_t> rgb, std::int32_t width);
    // Marks the entity as one whose picture depends on the view (TrueType text, images, dashes walked in window
    // pixels): it is drawn again at each redraw instead of being replayed, and the buffers hold nothing of it.
    void MarkViewDependent();
    // Marks the entity as one whose colours were lit for the view's direction (flat-shaded faces under a light
    // that follows the eye): it is recorded again when the direction changes.
    void MarkLit();
    // Marks the entity as one laid across the view's line of sight (the band of a wide 3D polyline, which turns
    // to face the eye): it is recorded again when the direction changes, or a turned view shows the band edge on.
    void MarkFacing();

    // Drops an entity's primitives (erased, changed, undone); answers whether it had any.
    bool RemoveEntity(const void* entity);
    bool HasEntity(const void* entity) const { return m_entities.count(entity) != 0; }
    // Drops everything; with release the buffer objects are freed as well, else kept for reuse.
    void ClearVertexBuffers(bool release);
    // Drops a whole drawing.
    void RemoveDrawing(const void* drawing);

    // Set when the buffers no longer hold the model: the next draw of an OpenGL view visits every entity.
    bool NeedsFullDraw() const { return m_needsFullDraw; }
    void SetNeedsFullDraw(bool on) { m_needsFullDraw = on; }

    // The entities of a drawing that are drawn again at each redraw, in recording order.
    std::vector<const void*> ViewDependentEntities(const void* drawing) const;
    // The entities of a drawing whose colours were lit for the view's direction, in recording order.
    std::vector<const void*> LitEntities(const void* drawing) const;
    // The entities of a drawing laid across the line of sight, in recording order.
    std::vector<const void*> FacingEntities(const void* drawing) const;
    // The view direction those colours were lit for, and the facing entities laid across: views that share the
    // buffers and look another way record them again before they replay them.
    void SetLitDirection(const krt::geom::VECTOR_3D& z) { m_litDirection = z; }
    const std::optional<krt::geom::VECTOR_3D>& GetLitDirection() const { return m_litDirection; }
    // The world box of everything recorded (it only grows until cleared).
    const krt::geom::RECT_3D& Bounds() const { return m_bounds; }
    std::size_t GetNoEntities() const { return m_entities.size(); }
    // Bytes the buffer objects hold.
    std::uint64_t BufferBytes() const;

    // A page ready to draw: its style, origin, vertex array and vertex count.
    struct TPageView
    {
        TGLStyle style;
        krt::geom::PNT_3D origin;
        unsigned vertexArray = 0;
        std::size_t count = 0;
    };
    // What the buffers hold, read back: every recorded entity's vertices in world coordinates (with the origin
    // of the page they were counted from), style and colour, in the order they were recorded; the entities drawn
    // again at each redraw; and how many vertices outside every entity's spans would still draw (an erasure
    // that did not reach the buffer object). The context is current.
    struct TWorldVertex
    {
        TGLStyle style;
        krt::geom::PNT_3D world;
        krt::geom::PNT_3D origin;
        std::uint32_t rgba = 0; // red in the high byte
    };
    struct TContents
    {
        std::map<const void*, std::vector<TWorldVertex>> entities;
        std::set<const void*> viewDependent;
        std::size_t strays = 0;
        // The origin and reach the recordings from now on take (those of the last full recording).
        krt::geom::PNT_3D origin;
        double reach = kMaxReach;
    };
    TContents ReadBack(gl::CGLContext& context) const;

    // Uploads what changed in the drawing since its last replay (nothing when nothing changed) and answers
    // its pages, fills first, then lines, then points. The context is current.
    std::vector<TPageView> Prepare(gl::CGLContext& context, const void* drawing);

private:
    struct Page;
    struct Span
    {
        Page* page = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    struct Record
    {
        const void* drawing = nullptr;
        std::vector<Span> spans;
        bool viewDependent = false;
        bool lit = false;
        bool facing = false;
        std::uint64_t order = 0;
    };
    struct Drawing
    {
        std::map<TGLStyle, std::vector<std::unique_ptr<Page>>> pages;
    };

    void DropSpans(Record& record);
    std::vector<const void*> EntitiesWith(const void* drawing, bool Record::*flag) const;
    Page& OpenPage(const TGLStyle& style, std::size_t needed);
    void Upload(gl::CGLContext& context, Page& page);
    void Compact(gl::CGLContext& context, Page& page);

    krt::geom::PNT_3D m_origin;
    double m_reach = kMaxReach;
    std::unordered_map<const void*, Record> m_entities;
    std::map<const void*, Drawing> m_drawings;
    Record* m_current = nullptr;
    const void* m_currentEntity = nullptr;
    const void* m_currentDrawing = nullptr;
    std::uint64_t m_order = 0;
    std::size_t m_facing = 0; // records marked facing
    bool m_needsFullDraw = true;
    std::optional<krt::geom::VECTOR_3D> m_litDirection;
    krt::geom::RECT_3D m_bounds;
    std::vector<std::unique_ptr<Page>> m_released; // pages whose buffer objects wait for a current context
};

} // namespace render
