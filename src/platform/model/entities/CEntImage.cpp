/*
 * Ties an image entity to the raster it shows. The entity holds the placement, visibility and clip
 * boundary, and Follow passes the first two on to the raster after a change. Exchanging the raster
 * goes through ReplaceImage, which moves the drawing's use count along. The free functions turn
 * the placement and the raster's size into world vectors, corners and a clip polygon.
 */
#include "platform/model/entities/CEntImage.h"

#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CModifyingEnt.h"

#include <cmath>

namespace qor {

CEntImage::CEntImage() = default;
// The copy refers to the same raster, not to a duplicate of its pixels.
CEntImage::CEntImage(const CEntImage& other)
    : TEntKind(other), m_image(other.m_image), m_placement(other.m_placement), m_visible(other.m_visible),
      m_clip(other.m_clip)
{}
CEntImage::~CEntImage() = default;

void CEntImage::SetImageInfo(CRasterImage* image, const TImagePlacement& placement)
{
    CModifyingEnt scope(*this);
    ReplaceImage(image);
    m_placement = placement;
    Follow();
}

void CEntImage::SetInsertPnt(const krt::geom::PNT_3D& point)
{
    CModifyingEnt scope(*this);
    m_placement.insertPnt = point;
    Follow();
}

void CEntImage::SetScale(double scaleX, double scaleY)
{
    CModifyingEnt scope(*this);
    m_placement.scaleX = scaleX;
    m_placement.scaleY = scaleY;
    Follow();
}

void CEntImage::SetRotate(double rotation)
{
    CModifyingEnt scope(*this);
    m_placement.rotation = rotation;
    Follow();
}

void CEntImage::SetVisible(bool visible)
{
    CModifyingEnt scope(*this);
    m_visible = visible;
    if (m_image)
        m_image->SetVisible(visible);
}

void CEntImage::SetClipBoundary(std::vector<krt::geom::PNT_2D> boundary)
{
    CModifyingEnt scope(*this);
    m_clip = std::move(boundary);
}

void CEntImage::Follow()
{
    // Without a raster the values just stay in the entity; SetImageInfo passes them on once it
    // sets one.
    if (!m_image)
        return;
    m_image->SetVisible(m_visible);
    m_image->PlaceBy(m_placement);
}

void CEntImage::ReplaceImage(CRasterImage* image)
{
    if (image == m_image.get())
        return;
    // CountKindUses reads m_image, so the old raster is uncounted before the assignment and the
    // new one counted after it. The condition is read once so that both steps agree.
    const bool counted = CountsUses();
    if (counted)
        CountKindUses(-1);
    m_image = krt::Ref<CRasterImage>(image);
    if (counted)
        CountKindUses(+1);
}

void CEntImage::CountKindUses(int delta) const
{
    // A raster without pixels, or an entity outside a drawing, is not counted.
    if (m_image && m_image->HasPixels())
        if (CDrawing* drawing = GetDrawing())
            drawing->CountImageUse(m_image.get(), delta);
}

void CEntImage::AssignValues(const CEntImage& other)
{
    // The raster is exchanged first, so that Follow reaches the new one.
    ReplaceImage(other.m_image.get());
    m_placement = other.m_placement;
    m_visible = other.m_visible;
    m_clip = other.m_clip;
    Follow();
}

bool CEntImage::EqualValues(const CEntImage& other) const
{
    return m_image == other.m_image && m_placement == other.m_placement && m_visible == other.m_visible &&
           m_clip == other.m_clip;
}

// Gives the world steps for one pixel along the width (u) and the height (v). With scales 2 and 3
// and a rotation of pi/2, u is (0, 2, 0) and v is (-3, 0, 0), up to rounding.
void GetImageRefSysVectors(const CEntImage& image, krt::geom::VECTOR_3D& u, krt::geom::VECTOR_3D& v)
{
    const TImagePlacement& placement = image.GetImageParams();
    const double c = std::cos(placement.rotation);
    const double s = std::sin(placement.rotation);
    u = {placement.scaleX * c, placement.scaleX * s, 0.0};
    v = {-placement.scaleY * s, placement.scaleY * c, 0.0};
}

void GetImageWorldBdry(const CEntImage& image, krt::geom::PNT_3D corners[4])
{
    krt::geom::VECTOR_3D u;
    krt::geom::VECTOR_3D v;
    GetImageRefSysVectors(image, u, v);
    const CRasterImage* raster = image.GetImage();
    // Without a raster the size is zero and all four corners fall on the insertion point.
    const double width = raster ? raster->GetWidth() : 0.0;
    const double height = raster ? raster->GetHeight() : 0.0;
    const krt::geom::PNT_3D& origin = image.GetInsertPnt();
    corners[0] = origin;
    corners[1] = origin + u * width;
    corners[2] = origin + u * width + v * height;
    corners[3] = origin + v * height;
}

} // namespace qor

namespace qor {

std::vector<krt::geom::PNT_3D> GetImageWorldClip(const CEntImage& image)
{
    const std::vector<krt::geom::PNT_2D>& clip = image.GetClipBoundary();
    const CRasterImage* raster = image.GetImage();
    // An empty result means there is no clip polygon: too few points, or no raster whose height
    // could turn the rows over.
    if (clip.size() < 2 || !raster)
        return {};
    std::vector<krt::geom::PNT_2D> pixels = clip;
    // Two points are opposite corners of a rectangle: (10, 20) and (30, 40) become (10, 20), (30,
    // 20), (30, 40), (10, 40).
    if (pixels.size() == 2)
        pixels = {clip[0], {clip[1].x, clip[0].y}, clip[1], {clip[0].x, clip[1].y}};
    krt::geom::VECTOR_3D u;
    krt::geom::VECTOR_3D v;
    GetImageRefSysVectors(image, u, v);
    // Pixel centres lie half a pixel in from the outer edges; rows count down from the top.
    const double height = raster->GetHeight();
    std::vector<krt::geom::PNT_3D> world;
    world.reserve(pixels.size());
    // In a raster 100 pixels high, at scale 1 and unrotated, pixel (0, 0) lands 0.5 right of and
    // 99.5 above the insertion point.
    for (const krt::geom::PNT_2D& p : pixels)
        world.push_back(image.GetInsertPnt() + u * (p.x + 0.5) + v * (height - p.y - 0.5));
    return world;
}

} // namespace qor
