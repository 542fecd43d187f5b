#pragma once

#include "platform/geometry/Rect.h"
#include "platform/kit/IMementable.h"

namespace krt::geom {

// floor(v + 0.5), clamped to the 32-bit range: a pixel coordinate.
int RoundToPixel(double v);

// The mapping between a window of the projection plane (world units) and a viewport of w x h pixels: the window's
// left and right edges fall on pixel columns 0 and w - 1, its top and bottom on rows 0 and h - 1, y growing
// downwards. The scale factors (pixels per world unit) are 0 until both the window and the viewport are set.
// An isotropic viewport (the default) widens the window about its centre so that both scales agree; otherwise
// they follow the window as given.
class CWndVpt : public krt::IMementable
{
public:
    CWndVpt() = default;
    CWndVpt(const RECT_2D& window, int width, int height, bool isotropic = true);
    CWndVpt(const CWndVpt&) = default;
    CWndVpt& operator=(const CWndVpt&) = default;

    void SetWindowRect(const RECT_2D& window);
    const RECT_2D& GetWindowRect() const { return m_window; }
    // A resize keeps the window's centre; once scaled, an isotropic viewport keeps its scale too.
    void SetViewportSize(int width, int height);
    void GetViewportSize(int& width, int& height) const
    {
        width = m_width;
        height = m_height;
    }
    bool IsIsotropic() const { return m_isotropic; }
    void SetIsotropic(bool on);

    void GetScaleFactors(double& sx, double& sy) const
    {
        sx = m_sx;
        sy = m_sy;
    }
    bool IsScaled() const { return m_sx > 0.0 && m_sy > 0.0; }
    // World units per pixel: the larger of the two directions' sizes, 0 until scaled.
    double GetPixelSize() const;

    // World to pixels, as doubles and as whole pixels (nearest, clamped to the int range).
    double GetViewX(double x) const { return (x - m_window.xmin) * m_sx; }
    double GetViewY(double y) const { return (m_window.ymax - y) * m_sy; }
    int GetViewXInt(double x) const;
    int GetViewYInt(double y) const;
    // Pixels to world.
    double GetWorldX(double px) const;
    double GetWorldY(double py) const;
    // A length of pixels in world units along x and along y.
    double GetWorldXDistance(double pixels) const { return m_sx > 0.0 ? pixels / m_sx : 0.0; }
    double GetWorldYDistance(double pixels) const { return m_sy > 0.0 ? pixels / m_sy : 0.0; }

    // Zoom by the factor (above 1 magnifies) about the window's centre, or keeping the world point under the
    // pixel (x, y) where it is. A factor that is not positive is ignored.
    void ZoomCenter(double factor);
    void ZoomPt(double factor, double x, double y);
    // Moves the window by world distances.
    void Pan(double dx, double dy);
    // Moves the window so that its centre is the point; the size is kept.
    void SetWindowCenter(const PNT_2D& centre);
    // The window about the centre that gives the scale factors (pixels per world unit) along x and y; nothing
    // while the viewport has no size or for a factor that is not positive.
    void SetWindow(const PNT_2D& centre, double scaleX, double scaleY);
    // The window's height follows so that the y scale is the factor times the x scale; the centre and width are
    // kept. Nothing for a factor that is not positive or a viewport that is not scaled.
    void SetRatioFactor(double factor);

    krt::Ref<krt::IMemento> CreateMemento() const override;
    bool HasChanged(const krt::IMemento& memento) const override;

    friend bool operator==(const CWndVpt& a, const CWndVpt& b)
    {
        return a.m_window == b.m_window && a.m_width == b.m_width && a.m_height == b.m_height &&
               a.m_isotropic == b.m_isotropic;
    }

protected:
    void OnSetMemento(const krt::IMemento& memento) override;

private:
    void Update();

    RECT_2D m_window;
    int m_width = 0;
    int m_height = 0;
    bool m_isotropic = true;
    double m_sx = 0.0;
    double m_sy = 0.0;
};

} // namespace krt::geom
