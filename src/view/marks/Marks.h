#pragma once
#include "platform/geometry/Arc.h"
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/model/tables/TEXT_3D.h"
#include "view/IMark.h"

#include <cstdint>

class CQUORView;
namespace qor {
class CEntImage;
}

// The marks that operations and the host put over a view. Each draws in one immediate pass of the view's
// drawing manager (exclusive-or when drawn with MarkFlag::Invertible), in its own colour when drawing and in
// the background colour when a plain mark is erased. Colours are RGB values.

// A segment of two points of the projection plane.
class CLine2DMark : public IMark
{
public:
    CLine2DMark(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, std::uint32_t lineWeight, std::uint32_t colour);
    void Draw(CQUORView* view, std::uint32_t flags) override;

protected:
    krt::geom::PNT_3D m_a;
    krt::geom::PNT_3D m_b;
    std::uint32_t m_lineWeight;
    std::uint32_t m_colour;
};

// A world segment through the view's projection.
class CLineMark : public CLine2DMark
{
public:
    using CLine2DMark::CLine2DMark;
    void Draw(CQUORView* view, std::uint32_t flags) override;
};

// Two pixel strokes through a world point at two angles (given in degrees); nothing when the point is outside
// the window.
class CCrossMark : public IMark
{
public:
    CCrossMark(const krt::geom::PNT_3D& point, int size, double angle1Degrees, double angle2Degrees,
               std::uint32_t colour);
    void Draw(CQUORView* view, std::uint32_t flags) override;

private:
    krt::geom::PNT_3D m_point;
    double m_angle1; // radians
    double m_angle2;
    int m_size; // pixels
    std::uint32_t m_colour;
};

// A circle in its world x-y plane as 64 chords.
class CCircleMark : public IMark
{
public:
    CCircleMark(const krt::geom::CIRCLE_3D& circle, std::uint32_t lineWeight, std::uint32_t colour);
    void Draw(CQUORView* view, std::uint32_t flags) override;

private:
    krt::geom::CIRCLE_3D m_circle;
    std::uint32_t m_lineWeight;
    std::uint32_t m_colour;
};

// A text; fit to view corrects it for a viewport whose x and y scales differ.
class CTextMark : public IMark
{
public:
    CTextMark(const qor::TEXT_3D& text, bool fitToView, std::uint32_t colour);
    void Draw(CQUORView* view, std::uint32_t flags) override;

private:
    qor::TEXT_3D m_text;
    bool m_fitToView;
    std::uint32_t m_colour;
};

// A bitmap file shown at a point at a fixed pixel size; added as a plain mark.
class CImageMark : public IMark
{
public:
    CImageMark(const krt::geom::PNT_3D& point, krt::String bitmapName);
    void Draw(CQUORView* view, std::uint32_t flags) override;

private:
    ~CImageMark() override;

    krt::geom::PNT_3D m_point;
    krt::String m_bitmapName;
    krt::Ref<qor::CEntImage> m_image; // made at each draw
};

// A segment of a wide polyline: the band's outline, width on each side of the axis; one line when the width is
// not positive or when both ends share x and y (no plan direction to widen along).
class CPolylineSegmentMark : public IMark
{
public:
    CPolylineSegmentMark(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, double width, std::uint32_t colour);
    void Draw(CQUORView* view, std::uint32_t flags) override;

private:
    double m_width;
    krt::geom::PNT_3D m_a;
    krt::geom::PNT_3D m_b;
    std::uint32_t m_colour;
};
