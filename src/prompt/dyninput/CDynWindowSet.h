#pragma once
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <cstdint>
#include <memory>

class CDynDlgBase;
class CDynDlgEdit;
class CDynDlgEditDouble;
class CDynDlgListBox;
class CDynDlgStatic;
class CPromptState;
namespace krt {
class GWnd;
}
namespace qor {
class CData;
class CLtype;
} // namespace qor

// The nine floating windows of the dynamic input, their mode, the focused field and the tracked point. The
// windows are frameless, translucent overlays kept inside the work area; fields are made again inside their
// own key handlers, so they are deleted late and their visibility, text and selection are right at once.
class CDynWindowSet
{
public:
    // Window height and font size (tenths of a point) by size index 0 to 9; the ini index falls back to the
    // default 3 when out of range.
    static constexpr int kHeights[10] = {13, 15, 17, 18, 19, 22, 23, 24, 27, 28};
    static constexpr int kFontTenths[10] = {55, 65, 75, 85, 90, 105, 115, 120, 135, 145};
    static constexpr int kDefaultSizeIndex = 3;
    static int ValidSizeIndex(int index) noexcept { return index >= 0 && index < 10 ? index : kDefaultSizeIndex; }

    explicit CDynWindowSet(krt::GWnd* parent);
    ~CDynWindowSet();

    void SetSizeIndex(int index);
    void SetOpacity(int percent);
    void EnsureFonts();
    void Place(int x, int y);
    void FollowCursor(int x, int y);
    void Relayout();
    void ClearFields(bool show, bool keepLabel);
    void Rearrange(bool keep);
    void DestroyWindows(bool all);
    void SetDynamicInput(bool on);

    // The field cycle of Tab, ",", "<", "@", "#" and "*".
    void ProcessFieldKey(bool comma, bool lessThan, bool at, bool hash, bool star);
    void HideListOrMessage();
    void ShowPromptText(const krt::String& line);
    void SetPromptText(const krt::String& text, std::uint32_t promptLength);
    void ShowMessageLine(const krt::String& text);
    void ShowOptions(bool redisplay, bool keepLine);
    bool StepOption(int step);
    // The text the command line would hold: the prompt line followed by the answer. The list's default-point
    // entry sends an empty answer, so that the default is taken.
    bool ComposeDynInputText(krt::String& line);

    // The cursor tracking of the fields; relative or absolute by the one test of the first field's prefixes
    // and the setting.
    void RefreshFields(const krt::geom::PNT_3D& p, bool force);
    bool PointFromPolarFields(krt::geom::PNT_3D& out) const;
    qor::CLtype* LoadDotLinetype(qor::CData& data);

    std::uint32_t mode = 0;
    CDynDlgBase* focused = nullptr;
    CPromptState* promptState = nullptr;
    krt::geom::PNT_3D trackedPoint;

private:
    std::unique_ptr<CDynDlgEdit> m_commandEdit;
    std::unique_ptr<CDynDlgStatic> m_commandLabel;
    std::unique_ptr<CDynDlgStatic> m_pointLabel;
    std::unique_ptr<CDynDlgEditDouble> m_firstEdit;
    std::unique_ptr<CDynDlgEditDouble> m_secondEdit;
    std::unique_ptr<CDynDlgEditDouble> m_thirdEdit;
    std::unique_ptr<CDynDlgListBox> m_optionList;
    std::unique_ptr<CDynDlgEditDouble> m_lengthEdit;
    std::unique_ptr<CDynDlgEditDouble> m_angleEdit;
    krt::Ref<qor::CLtype> m_dotLinetype;
    int m_lengthAnchor[2] = {0, 0};
    int m_angleAnchor[2] = {0, 0};
    int m_cursorX = 0;
    int m_cursorY = 0;
    bool m_anyEnabled = false;
    bool m_fontsReady = false;
};
