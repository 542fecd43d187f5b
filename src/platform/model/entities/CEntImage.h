#pragma once

#include "platform/kit/Ref.h"
#include "platform/model/entities/TEntKind.h"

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
// shown is the entity's own value (so that its mementos and undo cover it); the image it places follows it.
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

private:
    friend class TEntKind<CEntImage, CEnt, EntType::Image>;
    friend class CObjectFactory;
    CEntImage();
    CEntImage(const CEntImage& other);
    ~CEntImage() override;
    void AssignValues(const CEntImage& other);
    bool EqualValues(const CEntImage& other) const;

    krt::Ref<CRasterImage> m_image;
    TImagePlacement m_placement;
    bool m_visible = true;
};

// The four corners of the image in world coordinates, counter-clockwise from the insertion point.
void GetImageWorldBdry(const CEntImage& image, krt::geom::PNT_3D corners[4]);
// The image's axes: a pixel step along the first and the second axis.
void GetImageRefSysVectors(const CEntImage& image, krt::geom::VECTOR_3D& u, krt::geom::VECTOR_3D& v);

} // namespace qor
