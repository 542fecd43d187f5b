#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/kit/Ref.h"

class CQUOR;
class CQUORView;
class CStyleCtrlDlg;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace qor {
class CData;
class CStyle;
class CStyleTable;
class ICADFont;
} // namespace qor

// The name of a new text style, or the new name of one: empty, invalid and taken names are refused.
class CNewStyle_StyleNameDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10264, kName = 2880;
    static constexpr int kMaxName = 256;
    CNewStyle_StyleNameDialog(qor::CData& data, const qor::CStyleTable& table, const krt::String& proposed,
                              const qor::CStyle* renamed, QWidget* parent);

    const krt::String& GetName() const noexcept { return m_name; }
    void OnOK() override;

private:
    const qor::CStyleTable& m_table;
    const qor::CStyle* m_renamed;
    QLineEdit* m_edit;
    krt::String m_name;
};

// "Stile di testo": every change reaches the drawing's style at once; OK records the run as one undo step,
// Cancel puts everything back (through the controller). One runs at a time.
class CTextStyleDialog final : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10263,
        kStyle = 2840,
        kNew = 2841,
        kRename = 2842,
        kDelete = 2843,
        kFont = 2844,
        kHeight = 2845,
        kWidth = 2846,
        kOblique = 2847,
        kVertical = 2848,
        kFontStyle = 2849,
    };
    // Font-style entries: bit 1 bold, bit 2 italic.
    enum : int
    {
        kRegular = 0,
        kBold = 1,
        kItalic = 2,
        kBoldItalic = 3,
    };

    CTextStyleDialog(CQUOR& document, CStyleCtrlDlg& controller, QWidget* parent);
    ~CTextStyleDialog() override;

    static bool IsRunning() noexcept;
    void OnOK() override;
    void OnCancel() override;

    // The fonts in the order the list shows them: by name, byte by byte.
    static int CompareFonts(const qor::ICADFont& a, const qor::ICADFont& b);
    static bool IsTrueType(const qor::ICADFont& font);

private:
    void ShowStyle(qor::CStyle* style);
    void FillFontStyles(bool bold, bool italic);
    void SelectStyleEntry(const qor::CStyle* style);
    void AddStyleEntry(qor::CStyle& style);
    void OnNew();
    void OnRename();
    void OnDeleteStyle();
    void OnFont();
    // The three number edits on losing the focus: a valid value is stored and shown again, another ignored.
    void StoreHeight();
    void StoreWidth();
    void StoreOblique();
    // The oblique angle typed, in radians, when it is within 85 degrees either way.
    std::optional<double> ReadOblique(double& typed) const;
    qor::CStyle* Current() const;

    CQUOR& m_document;
    CStyleCtrlDlg& m_controller;
    qor::CData& m_data;
    QComboBox* m_styles;
    QPushButton* m_rename;
    QPushButton* m_delete;
    QComboBox* m_fonts;
    QComboBox* m_fontStyles;
    QLineEdit* m_height;
    QLineEdit* m_width;
    QLineEdit* m_oblique;
    QCheckBox* m_vertical;
};

// Runs the dialog inside one bracket of the data tables' event; 1 after OK, 0 after Cancel.
int ShowTextStyleDlg(CQUORView* view, CQUOR& document);
