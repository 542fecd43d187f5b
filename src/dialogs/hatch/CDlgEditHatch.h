#pragma once

#include "dialogs/common/CQUORDialog.h"

#include <cstdint>
#include <vector>

class CQUOR;
class QLineEdit;
class QListWidget;
class QTabBar;
namespace krt {
class GWnd;
}
namespace qor {
class CHatchType;
}

// The rules of the pattern chooser apart from its window: which tab shows a pattern, what each tab lists,
// and which pattern is chosen. Tabs 0 to 3 hold the built-in patterns by the hundreds of their ids (others,
// ISO, ANSI, AEC), tab 4 the user's own.
class CHatchChooser
{
public:
    enum Tab : int
    {
        Others,
        Iso,
        Ansi,
        Aec,
        User,
        TabCount
    };
    struct Item
    {
        const qor::CHatchType* type;
        krt::String name;
        std::uint32_t iconId; // the built-in pattern's id, or 500 for a user pattern
    };

    explicit CHatchChooser(const qor::CHatchType* current);

    // The tab of the current pattern: the user tab for a user pattern, the tab of its id for a built-in
    // one, and the first tab when it is neither.
    Tab CurrentTab() const;
    // A built-in tab lists its patterns by ascending id; the user tab lists the user patterns in order.
    std::vector<Item> Items(Tab tab) const;

    const qor::CHatchType* Current() const noexcept { return m_current; }
    void Select(const qor::CHatchType* type) noexcept { m_current = type; }
    // Scale and rotation mean something only for a pattern of lines; a solid fill has neither.
    bool HasLines() const;

private:
    const qor::CHatchType* m_current;
};

// "Edita riempimento": the pattern from five tabs of icons and, in the full form, its scale and rotation.
class CDlgEditHatch final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kFullTemplate = 10268, kSimpleTemplate = 10568, kTabs = 3040, kList = 3041,
                                   kScale = 3042, kRotation = 3043;

    // The rotation in radians; the document gives the angle unit the rotation field shows.
    CDlgEditHatch(QWidget* parent, const CQUOR& document, const qor::CHatchType* type, bool full, double scale,
                  double rotation);

    const qor::CHatchType* GetHatchType() const noexcept { return m_chooser.Current(); }
    double GetScale() const noexcept { return m_scale; }
    double GetRotation() const noexcept { return m_rotation; }
    const CHatchChooser& Chooser() const noexcept { return m_chooser; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillTab(CHatchChooser::Tab tab);
    void OnSelectionChanged();
    void EnableFields();

    const CQUOR& m_document;
    CHatchChooser m_chooser;
    bool m_full;
    double m_scale;
    double m_rotation;
    QTabBar* m_tabs;
    QListWidget* m_list;
    QLineEdit* m_scaleEdit = nullptr;
    QLineEdit* m_rotationEdit = nullptr;
};

// Runs the full form over the pattern, scale and rotation (radians); on OK writes all three back and answers
// true, on Cancel leaves them.
bool dialogInitHatch(CQUOR* document, krt::GWnd* parent, const qor::CHatchType** type, double& scale, double& rotation);
// Runs the pattern-only form; on OK writes the pattern back and answers true.
bool dialogInitHatchSimple(CQUOR* document, krt::GWnd* parent, const qor::CHatchType** type);
