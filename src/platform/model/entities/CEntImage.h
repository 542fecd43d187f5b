#pragma once

#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/model/entities/TEntKind.h"

#include <vector>

namespace qor {

class CRasterImage;

// Where an image lies: insertion point of its lower left corner (world), the size of one pixel along
// its two axes, and the rotation of its first axis in the XY plane.
struct TImagePlacement
{
    krt::geom::PNT_3D insertPnt;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double rotation = 0.0;
    friend bool operator==(const TImagePlacement&, const TImagePlacement&) = default;
};

// A raster image placed in the drawing. The image itself belongs to a drawing of the document. Whether it is
// shown, where it lies and how it is clipped are the entity's own values (so that its mementos and undo cover
// them); the image it places follows them.
class CEntImage final : public TEntKind<CEntImage, CEnt, EntType::Image>
{
public:
    CRasterImage* GetImage() const noexcept { return m_image.get(); }
    void SetImageInfo(CRasterImage* image, const TImagePlacement& placement);
    const TImagePlacement& GetImageParams() const noexcept { return m_placement; }
    const krt::geom::PNT_3D& GetInsertPnt() const noexcept { return m_placement.insertPnt; }
    void SetInsertPnt(const krt::geom::PNT_3D& point);
    void SetScale(double scaleX, double scaleY);
    double GetRotate() const noexcept { return m_placement.rotation; }
    void SetRotate(double rotation);
    bool IsVisible() const noexcept { return m_visible; }
    void SetVisible(bool visible);
    // The clip boundary in pixels, the upper-left pixel's centre at (0, 0) and rows downwards: two corners of
    // a rectangle or the vertices of a polygon; empty when the whole image shows.
    const std::vector<krt::geom::PNT_2D>& GetClipBoundary() const noexcept { return m_clip; }
    void SetClipBoundary(std::vector<krt::geom::PNT_2D> boundary);

private:
    friend class TEntKind<CEntImage, CEnt, EntType::Image>;
    friend class CObjectFactory;
    CEntImage();
    CEntImage(const CEntImage& other);
    ~CEntImage() override;
    void AssignValues(const CEntImage& other);
    bool EqualValues(const CEntImage& other) const;
    // An image entity in the model lists its image among its drawing's images.
    void CountKindUses(int delta) const override;
    // Places another image, moving the entity's use from the old one to it.
    void ReplaceImage(CRasterImage* image);
    // The image follows the entity's visibility and placement.
    void Follow();

    krt::Ref<CRasterImage> m_image;
    TImagePlacement m_placement;
    bool m_visible = true;
    std::vector<krt::geom::PNT_2D> m_clip;
};

// The four corners of the image in world coordinates, counter-clockwise from the insertion point.
void GetImageWorldBdry(const CEntImage& image, krt::geom::PNT_3D corners[4]);
// The image's axes: a pixel step along the first and the second axis.
void GetImageRefSysVectors(const CEntImage& image, krt::geom::VECTOR_3D& u, krt::geom::VECTOR_3D& v);
// The clip boundary in world coordinates, a rectangle given by two corners made whole; empty without a clip.
std::vector<krt::geom::PNT_3D> GetImageWorldClip(const CEntImage& image);

} // namespace qor
