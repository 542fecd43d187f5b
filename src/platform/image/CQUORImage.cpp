/*
 * Ties a bitmap to a place in the world and converts between pixels, the image plane and world
 * corners. The constructor turns the bitmap's geo-reference into a reference system, one pixel
 * size and the centre of the lower-left pixel, and the conversions read those. GetPlacement and
 * OnPlaced translate the same state to and from an entity's placement, which is measured from the
 * outer corner, half a pixel away from that centre. Rows count downwards while plane y grows
 * upwards, hence the flips by height.
 */
#include "platform/image/CQUORImage.h"

#include <algorithm>
#include <cmath>

krt::Ref<CQUORImage> CQUORImage::Create(pix::CDibImage* image, bool multiResolution, const krt::String& name)
{
    if (!image)
        return {};
    return krt::Ref<CQUORImage>::Adopt(new CQUORImage(image, multiResolution, name));
}

krt::Ref<CQUORImage> CQUORImage::Load(const std::filesystem::path& path, bool multiResolution, pix::ImageFault* failure)
{
    krt::Ref<pix::CDibImage> image = pix::CDibImage::Load(path, failure);
    if (!image)
        return {};
    return Create(image.get(), multiResolution, krt::String(path.string()));
}

// Reads the image at once for its size and pixels, so it must not be null; Create checks that
// first.
CQUORImage::CQUORImage(pix::CDibImage* image, bool multiResolution, const krt::String& name)
    : qor::CRasterImage(name, image->GetWidth(), image->GetHeight()), m_image(image),
      m_levels(image->GetQImage(), multiResolution)
{
    const pix::CImageGeoReference& reference = image->GetGeoReference();
    if (!reference.valid)
        return;
    m_geoReference = reference;
    // Steps from the first row's centre to the last one's: with 100 rows of size 0.5 and an origin
    // y of 200, the lower-left centre lies at 200 - 99 * 0.5 = 150.5.
    const double rows = double(GetHeight()) - 1.0;
    if (reference.rotationX == 0.0 && reference.rotationY == 0.0 && reference.pixelSizeX > 0.0 &&
        reference.pixelSizeX == reference.pixelSizeY) {
        Set(reference.pixelSizeX, reference.origin.x, reference.origin.y - rows * reference.pixelSizeY);
        return;
    }
    // A turned grid: the image's own system starts at its lower-left pixel centre, along its columns and up.
    const krt::geom::PNT_2D lowerLeft = reference.PixelToWorld(0.0, rows);
    const krt::geom::VECTOR_3D xDir(reference.pixelSizeX, reference.rotationY, 0.0);
    const krt::geom::VECTOR_3D yDir(-reference.rotationX, reference.pixelSizeY, 0.0);
    krt::geom::CRightRefSys refSys;
    // When the axes are refused, the default placement stays: pixel size 1 at the origin.
    if (refSys.SetRefSys(krt::geom::PNT_3D(lowerLeft.x, lowerLeft.y, 0.0), xDir, yDir)) {
        m_refSys = refSys;
        Set(std::hypot(reference.pixelSizeX, reference.rotationY), 0.0, 0.0);
    }
}

void CQUORImage::Set(double scale, double xMin, double yMin)
{
    m_scale = scale;
    m_xMin = xMin;
    m_yMin = yMin;
}

krt::geom::PNT_2D CQUORImage::Pixel2Plane(double px, double py) const
{
    return {m_xMin + px * m_scale, m_yMin + (double(GetHeight()) - 1.0 - py) * m_scale};
}

bool CQUORImage::Plane2Pixel(double x, double y, double& px, double& py) const
{
    if (!(m_scale != 0.0))
        return false;
    px = (x - m_xMin) / m_scale;
    py = double(GetHeight()) - 1.0 - (y - m_yMin) / m_scale;
    // The ranges are half open, so the left and upper edges count as inside and the right and
    // lower ones do not. The pixel position is written even when the answer is false.
    return px >= -0.5 && px < double(GetWidth()) - 0.5 && py >= -0.5 && py < double(GetHeight()) - 0.5;
}

void CQUORImage::GetImageWorldBdry(krt::geom::PNT_3D corners[4]) const
{
    const double w = GetWidth(), h = GetHeight();
    const double pixels[4][2] = {{-0.5, h - 0.5}, {w - 0.5, h - 0.5}, {w - 0.5, -0.5}, {-0.5, -0.5}};
    for (int i = 0; i < 4; ++i) {
        const krt::geom::PNT_2D plane = Pixel2Plane(pixels[i][0], pixels[i][1]);
        corners[i] = m_refSys.ToWorld(krt::geom::PNT_3D(plane.x, plane.y, 0.0));
    }
}

qor::TImagePlacement CQUORImage::GetPlacement() const
{
    krt::geom::PNT_3D corners[4];
    GetImageWorldBdry(corners);
    const krt::geom::VECTOR_3D x = m_refSys.GetXAxis();
    const krt::geom::VECTOR_3D y = m_refSys.GetYAxis();
    qor::TImagePlacement placement;
    placement.insertPnt = corners[0];
    placement.scaleX = m_scale;
    // A negative cross product of the axes means a mirrored system, which the placement expresses
    // as a negative second scale.
    placement.scaleY = x.x * y.y - x.y * y.x < 0.0 ? -m_scale : m_scale;
    // World axes give exactly 0, which OnPlaced compares for without a tolerance.
    placement.rotation = m_refSys.HasWorldAxes() ? 0.0 : std::atan2(x.y, x.x);
    return placement;
}

void CQUORImage::OnPlaced(const qor::TImagePlacement& placement)
{
    if (GetPlacement() == placement)
        return;
    // The image's own system keeps the world axes while it can, so that its plane coordinates stay map
    // coordinates; a turned image gets a system at its corner. Only the first axis's pixel size is kept.
    const double scale = std::fabs(placement.scaleX);
    if (!(scale > 0.0) || !std::isfinite(scale))
        return;
    const krt::geom::PNT_3D& corner = placement.insertPnt;
    if (placement.rotation == 0.0 && placement.scaleY > 0.0) {
        m_refSys = krt::geom::CRefSys();
        // Moves from the outer corner to the pixel centre: corner x 10 and scale 2 give 11, and
        // GetPlacement returns to 11 - 0.5 * 2 = 10.
        Set(scale, corner.x + scale / 2.0, corner.y + scale / 2.0);
        return;
    }
    const double c = std::cos(placement.rotation);
    const double s = std::sin(placement.rotation);
    const krt::geom::CRightRefSys refSys(corner, {c, s, 0.0}, {-s, c, 0.0});
    m_refSys = refSys;
    Set(scale, scale / 2.0, scale / 2.0);
}

const QImage& CQUORImage::GetLevel(int level) const
{
    // The bitmap stands for level 0 in its own format; the reduced ones come from the levels.
    if (level <= 0 || GetLevelCount() <= 1)
        return m_image->GetQImage();
    return m_levels.Level(level);
}
