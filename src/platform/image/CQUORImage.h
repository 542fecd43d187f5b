#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"
#include "platform/image/CDibImage.h"
#include "platform/image/CImageGeoReference.h"
#include "platform/image/CImageLevels.h"
#include "platform/image/InterpMode.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEntImage.h"

#include <QImage>

#include <cstdint>
#include <vector>

// A raster image of a drawing with its pixels: the model's image bound to a bitmap, placed in its reference
// system by a pixel size and the centre of its lower-left pixel, optionally clipped, with reduced levels that
// zoomed-out views sample. Pixel positions are (column, row) with the upper-left pixel's centre at (0, 0).
class CQUORImage : public qor::CRasterImage
{
public:
    // One control point of a calibration record: its world target, its pixel, and the fit's misfit there.
    struct TCalibPointRecord
    {
        krt::geom::PNT_2D target;
        krt::geom::PNT_2D pixel;
        krt::geom::PNT_2D residual;
    };
    // The record of the calibration that made the image; kind 0 when it has none.
    struct TCalibInfo
    {
        enum : std::uint32_t
        {
            None = 0,
            Conformal = 1,
            Affine = 2,
            Omographic = 3,
            Grid = 4
        };
        std::uint32_t kind = None;
        std::vector<TCalibPointRecord> points;
        double meanResidual = 0.0;
        std::int64_t time = 0;
    };

    // An image on the bitmap, placed by the bitmap's geo-reference when it has one (pixel size 1 at the origin
    // otherwise). With multiResolution off, no reduced levels are made.
    static krt::Ref<CQUORImage> Create(pix::CDibImage* image, bool multiResolution, const krt::String& name = {});
    // Loads an image file with its world file; null and the fault when it cannot be read.
    static krt::Ref<CQUORImage> Load(const std::filesystem::path& path, bool multiResolution,
                                     pix::ImageFault* failure = nullptr);

    bool HasPixels() const noexcept override { return m_image != nullptr; }
    bool IsOn() const noexcept { return IsVisible(); }
    void SetOn(bool on) noexcept { SetVisible(on); }
    const krt::String& GetName() const noexcept { return GetFile(); }
    void SetName(const krt::String& name) { SetFile(name); }
    pix::CDibImage* GetImage() const noexcept { return m_image.get(); }

    // Placement: pixel size in world units and the centre of the lower-left pixel, in the reference system.
    void Set(double scale, double xMin, double yMin);
    double GetScale() const noexcept { return m_scale; }
    double GetXMin() const noexcept { return m_xMin; }
    double GetYMin() const noexcept { return m_yMin; }
    double GetXMax() const noexcept { return m_xMin + (double(GetWidth()) - 1.0) * m_scale; }
    double GetYMax() const noexcept { return m_yMin + (double(GetHeight()) - 1.0) * m_scale; }
    const krt::geom::CRefSys& GetRefSys() const noexcept { return m_refSys; }
    void SetRefSys(const krt::geom::CRefSys& refSys) { m_refSys = refSys; }

    // Between the image plane (x, y in the reference system) and pixels. Plane2Pixel answers whether the point
    // falls on the image.
    krt::geom::PNT_2D Pixel2Plane(double px, double py) const;
    bool Plane2Pixel(double x, double y, double& px, double& py) const;
    // The four world corners of the image's outer pixel edges, counter-clockwise from the lower-left one.
    void GetImageWorldBdry(krt::geom::PNT_3D corners[4]) const;
    // The same placement in an image entity's terms: the lower-left outer corner, the pixel size along both
    // axes and the turn of the first axis.
    qor::TImagePlacement GetPlacement() const;

    // The clip polygon, in the image plane; an image is clipped when it has three corners or more.
    bool IsClipActive() const noexcept { return m_clip.size() >= 3; }
    const std::vector<krt::geom::PNT_2D>& GetClipPolygon() const noexcept { return m_clip; }
    void SetClipPolygon(std::vector<krt::geom::PNT_2D> polygon) { m_clip = std::move(polygon); }

    // Reduced levels: level 0 is the bitmap, each next one half the size (rounded up) down to one pixel, made when
    // first asked for. Turning the multi-resolution off drops them.
    void UpdateImageLevels(bool multiResolution) { m_levels.SetReduced(multiResolution); }
    bool IsMultiResolution() const noexcept { return m_levels.IsReduced(); }
    int GetLevelCount() const { return m_levels.LevelCount(); }
    const QImage& GetLevel(int level) const;
    // The level to draw when one screen pixel covers the given number of image pixels.
    int ChooseLevel(double imagePixelsPerScreenPixel) const { return m_levels.ChooseLevel(imagePixelsPerScreenPixel); }
    // The levels as the renderer samples them, level 0 too in premultiplied ARGB.
    const pix::CImageLevels& GetLevels() const noexcept { return m_levels; }

    const pix::CImageGeoReference& GetOrigGeoReference() const noexcept { return m_geoReference; }
    void SetOrigGeoReference(const pix::CImageGeoReference& reference) { m_geoReference = reference; }
    const TCalibInfo& GetUserCalibInfo() const noexcept { return m_calibInfo; }
    void SetUserCalibInfo(const TCalibInfo& info) { m_calibInfo = info; }

private:
    CQUORImage(pix::CDibImage* image, bool multiResolution, const krt::String& name);
    void OnPlaced(const qor::TImagePlacement& placement) override;

    krt::Ref<pix::CDibImage> m_image;
    krt::geom::CRefSys m_refSys;
    double m_scale = 1.0;
    double m_xMin = 0.0;
    double m_yMin = 0.0;
    std::vector<krt::geom::PNT_2D> m_clip;
    pix::CImageLevels m_levels; // shares the bitmap's pixels, which are not written once the image is made
    pix::CImageGeoReference m_geoReference;
    TCalibInfo m_calibInfo;
};
