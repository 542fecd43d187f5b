#pragma once
#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <QtCore/QRect>
#include <QtGui/QFont>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class CDynDlgBase;
class CDynDlgEdit;
class CDynDlgEditDouble;
class CDynDlgListBox;
class CDynDlgStatic;
class COperationSkeletonMark;
class CPromptState;
class CQUOR;
class CQUORView;
class IOperation;
namespace krt {
class GWnd;
}
namespace qor {
class CData;
class CLtype;
} // namespace qor

// What the dynamic input's windows take: the command line's entry while no command runs, the first point of a
// command (pointer input), or each later prompt of it, where the length and angle fields may take dimensions.
enum class DynMode : std::uint32_t
{
    Command = 0,
    FirstPoint = 1,
    NextPoint = 2,
};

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
    // The fields' font at a size index (0 to 9; others as the default).
    static QFont FieldFont(int sizeIndex);
    // How far a window whose left edge is 20 pixels right of x crosses the work area's right edge.
    static int RightOverflow(int x, int width, int right) noexcept;

    explicit CDynWindowSet(krt::GWnd* parent);
    CDynWindowSet(const CDynWindowSet&) = delete;
    CDynWindowSet& operator=(const CDynWindowSet&) = delete;
    ~CDynWindowSet();

    // --- look
    void SetSizeIndex(int index);
    void SetOpacity(int percent);
    void EnsureFonts();
    const QFont* CurrentFont() const;
    int CurrentHeight() const;

    // --- placement
    void Place(int x, int y);
    void FollowCursor(int x, int y);
    // The fields show the tracked point, as on a mouse move, without moving the windows; false when no field
    // exists.
    bool ShowTrackedPoint();
    void Relayout();
    void ClearFields(bool show, bool keepLabel);
    void Rearrange(bool keep);
    void DestroyWindows(bool all);
    void SetDynamicInput(bool on);
    // The window the floating windows are overlays in: the active view's main window, else the given parent's.
    QWidget* OverlayHost(krt::GWnd* parent) const;
    // The work area the windows are kept in (screen pixels): the monitor's, inside the main window for overlays.
    QRect WorkAreaAt(int x, int y) const;

    // --- mode and arrangement
    void SetMode(bool on, bool noCommand, bool force);
    void ArrangeFields(bool showText);
    // The input plane is not seen edge-on in the active view.
    bool IsPlaneVisible() const;
    bool CommandEntryOn() const;
    bool CoordinatesOn() const;
    bool DimensionsOn() const;

    // --- field keys
    // The field cycle of Tab, ",", "<", "@", "#" and "*".
    void ProcessFieldKey(bool comma, bool lessThan, bool at, bool hash, bool star);
    void HideListOrMessage();
    // The keyboard goes to the active view, which routes keys to the focused field; false without a shown view,
    // and while the command line has the keyboard (the user's choice: it keeps it).
    bool GiveKeysToView();
    // The focused field's control takes the focus, the view is told, the caret shown; while the command line has
    // the keyboard the field only selects its text.
    void TakeFieldFocus(CDynDlgEdit& field, bool selectAll);

    // --- prompt text and options
    void ShowPromptText(const krt::String& line);
    void SetPromptText(const krt::String& text, std::uint32_t promptLength);
    void ShowMessageLine(const krt::String& text);
    void ShowOptions(bool redisplay, bool keepLine);
    bool StepOption(int step);
    // The text the command line would hold: the prompt line followed by the answer. The list's default-point
    // entry sends an empty answer, so that the default is taken.
    bool ComposeDynInputText(krt::String& line);

    // --- cursor tracking and the dimension preview
    // The current UCS, or the view's system when the UCS is seen edge-on.
    krt::geom::CRefSys InputPlane() const;
    // The current operation's last picked point in the input plane.
    std::optional<krt::geom::PNT_3D> LastPointInPlane() const;
    // Relative entry: the first field's "@", or neither "@" nor "#" and relative coordinates set.
    bool IsRelativeEntry() const;
    void TrackPoint(krt::geom::PNT_3D& point);
    void RefreshFields(const krt::geom::PNT_3D& p, bool force);
    void DisplayPolar(const krt::geom::PNT_3D& p, CDynDlgEditDouble& field, bool isLength);
    bool PointFromPolarFields(krt::geom::PNT_3D& out);
    // A shown field holds a typed or locked value, or an option is chosen: the user gave the fields an answer;
    // otherwise they only follow the cursor.
    bool HoldsGivenAnswer() const;
    // At the next point, no field holds a typed or locked value and the fields would answer the last point itself.
    bool RepeatsLastPoint() const;
    void AddSkeletonItems(COperationSkeletonMark& mark);
    qor::CLtype* LoadDotLinetype(qor::CData& data);
    // The windows follow another document's prompt state (null: none); what was loaded for the old one goes.
    void SetPromptState(CPromptState* state);

    // --- the windows
    CDynDlgEdit& CommandEdit() const noexcept { return *m_commandEdit; }
    CDynDlgStatic& CommandLabel() const noexcept { return *m_commandLabel; }
    CDynDlgStatic& PointLabel() const noexcept { return *m_pointLabel; }
    CDynDlgEditDouble& FirstEdit() const noexcept { return *m_firstEdit; }
    CDynDlgEditDouble& SecondEdit() const noexcept { return *m_secondEdit; }
    CDynDlgEditDouble& ThirdEdit() const noexcept { return *m_thirdEdit; }
    CDynDlgListBox& OptionList() const noexcept { return *m_optionList; }
    CDynDlgEditDouble& LengthEdit() const noexcept { return *m_lengthEdit; }
    CDynDlgEditDouble& AngleEdit() const noexcept { return *m_angleEdit; }
    // The focused window when it is one of the five numeric fields, else null.
    CDynDlgEditDouble* FocusedNumeric() const noexcept;

    CQUOR* Controller() const;
    IOperation* Operation() const;
    CQUORView* ActiveView() const;
    // Keys may come before the mouse ever moved over the view: the windows then start where the cursor stands over
    // the view, or at its middle, as the view is laid out now. False without a shown view.
    bool StartOverView();

    DynMode mode = DynMode::Command;
    CDynDlgBase* focused = nullptr;
    CPromptState* promptState = nullptr;
    krt::geom::PNT_3D trackedPoint;
    int lengthAnchor[2] = {0, 0};
    int angleAnchor[2] = {0, 0};
    bool anyEnabled = false;
    // Set by Enter before it takes (and so locks) the focused field's value, when that answer gave nothing.
    bool answerNothing = false;

private:
    std::array<CDynDlgBase*, 9> All() const noexcept;
    void FillCoordinateFields();
    void SingleValueFollow();
    // A shown numeric field holds a typed or locked value.
    bool FieldHoldsValue() const;
    // The steps of a field key: out of dimension entry into the coordinate fields, the start of "*" entry,
    // taking the focused field's value (false when it is no value), and on to the field after it.
    void LeaveDimensionEntry(CDynDlgEditDouble& entry, bool lessThan, bool at, bool hash, bool star);
    void StartStarEntry();
    bool TakeFieldValue(CDynDlgEditDouble& current, bool showThird, bool at, bool hash);
    void MoveToNextField(CDynDlgEditDouble& current, bool at, bool hash, bool star);
    void AddLengthDimension(COperationSkeletonMark& mark, const krt::geom::PNT_3D& base, const krt::geom::PNT_3D& cur,
                            double angle, double pixel, CQUORView& view);
    void AddAngleDimension(COperationSkeletonMark& mark, const krt::geom::PNT_3D& base, const krt::geom::PNT_3D& cur,
                           double angle, double pixel, CQUORView& view);

    krt::GWnd* m_parent;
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
    std::array<QFont, 10> m_fonts;
    int m_cursorX = 0;
    int m_cursorY = 0;
    bool m_cursorKnown = false;
    bool m_fontsReady = false;
    // The length and angle fields still hold the zeros they were arranged with: neither the cursor nor a key
    // has given them a value, so they stand for no point.
    bool m_dimensionsUnset = false;
};
