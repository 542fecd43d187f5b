#pragma once

#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <cstdint>

namespace qor {

class CStyle;

// The shape of one line of text: string, height, width factor, rotation and oblique angle (radians).
class CTextContext
{
public:
    CTextContext() = default;
    CTextContext(krt::String text, double height, double oblique = 0.0, double widthFactor = 1.0, double rotation = 0.0)
        : m_text(std::move(text)), m_height(height), m_widthFactor(widthFactor), m_rotation(rotation),
          m_oblique(oblique)
    {}

    const krt::String& GetText() const noexcept { return m_text; }
    void SetText(krt::String text) { m_text = std::move(text); }
    double GetHeight() const noexcept { return m_height; }
    void SetHeight(double height) noexcept { m_height = height; }
    double GetWidthFactor() const noexcept { return m_widthFactor; }
    void SetWidthFactor(double factor) noexcept { m_widthFactor = factor; }
    double GetRotate() const noexcept { return m_rotation; }
    void SetRotate(double rotation) noexcept { m_rotation = rotation; }
    double GetOblique() const noexcept { return m_oblique; }
    void SetOblique(double oblique) noexcept { m_oblique = oblique; }

    friend bool operator==(const CTextContext&, const CTextContext&) = default;

private:
    krt::String m_text;
    double m_height = 1.0;
    double m_widthFactor = 1.0;
    double m_rotation = 0.0;
    double m_oblique = 0.0;
};

// Where a text's first point lies on its box; the first point is the anchor for every justification.
enum class TextJust : std::uint8_t
{
    Left = 0, // on the baseline
    Center,
    Right,
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};
constexpr std::uint32_t kTextJustCount = 12;

// Generation flags of a text.
namespace textflag {
constexpr std::uint16_t Backward = 0x2;   // mirrored in X
constexpr std::uint16_t UpsideDown = 0x4; // mirrored in Y
} // namespace textflag

// A text record: context, style, anchor point (in the owner's system), justification and generation flags.
// A value: copying shares the style.
class TEXT_3D
{
public:
    TEXT_3D();
    TEXT_3D(const CTextContext& context, CStyle* style, const krt::geom::PNT_3D& point, TextJust just = TextJust::Left,
            std::uint16_t flags = 0);
    TEXT_3D(const TEXT_3D&);
    TEXT_3D& operator=(const TEXT_3D&);
    ~TEXT_3D();

    CTextContext& Context() noexcept { return m_context; }
    const CTextContext& Context() const noexcept { return m_context; }
    const krt::String& GetText() const noexcept { return m_context.GetText(); }
    CStyle* GetStyle() const noexcept { return m_style.get(); }
    void SetStyle(CStyle* style);
    const krt::geom::PNT_3D& GetBasePoint() const noexcept { return m_point; }
    void SetBasePoint(const krt::geom::PNT_3D& point) noexcept { m_point = point; }
    TextJust GetJust() const noexcept { return m_just; }
    void SetJust(TextJust just) noexcept { m_just = just; }
    std::uint16_t GetFlags() const noexcept { return m_flags; }
    void SetFlags(std::uint16_t flags) noexcept { m_flags = flags; }
    bool IsBackward() const noexcept { return (m_flags & textflag::Backward) != 0; }
    bool IsUpsideDown() const noexcept { return (m_flags & textflag::UpsideDown) != 0; }

    // The four corners of the text box around the anchor, in the owner's system: x values, then y values,
    // counter-clockwise from the bottom left of the unrotated text. Uses the style's font for the advance.
    void GetExtremes(double x[4], double y[4]) const;
    // The justification's name as lists offer it, for codes 0 to 11 (empty beyond).
    static krt::String GetAlignName(std::uint32_t just);

    friend bool operator==(const TEXT_3D& a, const TEXT_3D& b);

private:
    CTextContext m_context;
    krt::Ref<CStyle> m_style;
    krt::geom::PNT_3D m_point;
    TextJust m_just = TextJust::Left;
    std::uint16_t m_flags = 0;
};

} // namespace qor
