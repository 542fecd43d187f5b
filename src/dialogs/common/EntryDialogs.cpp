/*
 * Asks the user for numbers or a yes/no answer in small modal dialogs, and checks the entry fields
 * of other dialogs. Field text goes through ReadFieldNumber, apart from the integer dialog, which
 * reads its own; bounds and signs are tested afterwards. The Check functions report a refusal in a
 * message box, whereas the dialogs here just select the field again and stay open. In both cases
 * the caller's variable is written only once the entry has been accepted.
 */
#include "dialogs/common/EntryDialogs.h"

#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "platform/kit/Numbers.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/MessageBox.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdlib>
#include <numbers>

using qor::Str;

namespace {

// Marks the absence of a value: ReadFieldNumber refuses numbers of this size or more, ShowValue
// leaves the field empty for them, and as default bounds they exclude nothing.
constexpr double kNoValue = 1e100;
constexpr std::size_t kMaxFieldCharacters = 511;
constexpr std::uint32_t kExclamation = 0x30;

void SelectAndFocus(QLineEdit& edit)
{
    // With the whole text selected, the next key typed replaces the refused entry.
    edit.selectAll();
    edit.setFocus();
}

// What an entry field accepts: the number rule, the bounds (inclusive), then the signs allowed.
struct TValueRule
{
    // The callers fill this struct by position (negative, zero, positive, minimum, maximum), so
    // the order of the members must not change.
    bool negative = true;
    bool zero = true;
    bool positive = true;
    double minimum = -kNoValue;
    double maximum = kNoValue;

    std::optional<double> Read(const QLineEdit& edit) const
    {
        // Unreadable text and a forbidden value give the same empty result. With zero and negative
        // both off, 2.5 passes while 0 and -1 are refused.
        const std::optional<double> read = ReadFieldNumber(edit.text().toStdString());
        if (!read || *read < minimum || *read > maximum || (*read == 0 && !zero) || (*read < 0 && !negative) ||
            (*read > 0 && !positive))
            return std::nullopt;
        return read;
    }
};

QLineEdit* AddValueField(QWidget& dialog, QVBoxLayout& layout, std::uint32_t labelId, const QString& label,
                         std::uint32_t editId)
{
    auto* prompt = new QLabel(label, &dialog);
    CQUORDialog::SetControlId(prompt, labelId);
    auto* edit = new QLineEdit(&dialog);
    CQUORDialog::SetControlId(edit, editId);
    // The buddy lets a shortcut in the label move the focus to the field.
    prompt->setBuddy(edit);
    layout.addWidget(prompt);
    layout.addWidget(edit);
    return edit;
}

// An incoming value is shown only when it is one.
void ShowValue(QLineEdit& edit, double value)
{
    // NaN fails both comparisons, so it leaves the field empty too.
    edit.setText(value > -kNoValue && value < kNoValue ? QStr(krt::ExactDoubleText(value)) : QString());
}

// Wide enough for its title ("Inserisci il diametro") beside the frame's icon and buttons.
void FitTitle(QDialog& dialog)
{
    // Measured in bold with 120 pixels to spare. The title must already be set, which is why the
    // constructors set it and setupWindow calls this last.
    QFont bold = dialog.font();
    bold.setBold(true);
    dialog.setMinimumWidth(QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 120);
}

// One number, checked by the number rule, the bounds and the allowed signs.
class CGetDoubleDialog : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10267,
        kEdit = 3000,
        kPrompt = 4904
    };

    // The value pointer is read when the dialog opens and written on OK, so it must be valid until
    // doModal returns.
    CGetDoubleDialog(QWidget* parent, const krt::String& caption, double* value, const TValueRule& rule)
        : CQUORDialog(parent, kTemplate), m_value(value), m_rule(rule)
    {
        setWindowTitle(QStr(caption));
    }

    void setupWindow() override
    {
        auto* layout = new QVBoxLayout(this);
        // The field does not exist before this point; OnInitDialog and OnOK both depend on it.
        m_edit = AddValueField(*this, *layout, kPrompt, QStr(Str::DlgEnterValue), kEdit);
        layout->addWidget(CreateOkCancel());
        FitTitle(*this);
    }
    bool OnInitDialog() override
    {
        ShowValue(*m_edit, *m_value);
        SelectAndFocus(*m_edit);
        return false;
    }
    void OnOK() override
    {
        const std::optional<double> read = m_rule.Read(*m_edit);
        // A refused entry keeps the dialog open without a message and leaves the caller's value
        // alone.
        if (!read) {
            SelectAndFocus(*m_edit);
            return;
        }
        *m_value = *read;
        CQUORDialog::OnOK();
    }

private:
    double* m_value;
    TValueRule m_rule;
    QLineEdit* m_edit = nullptr;
};

// Two numbers under their own labels, each with its own rule.
class CGetTwoDoubleDialog : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10281,
        kLabel1 = 3560,
        kEdit1 = 3561,
        kLabel2 = 3562,
        kEdit2 = 3563
    };

    CGetTwoDoubleDialog(QWidget* parent, const krt::String& caption, const krt::String& label1,
                        const krt::String& label2, double* value1, double* value2, const TValueRule& rule1,
                        const TValueRule& rule2)
        : CQUORDialog(parent, kTemplate), m_labels{label1, label2}, m_values{value1, value2}, m_rules{rule1, rule2}
    {
        setWindowTitle(QStr(caption));
    }

    void setupWindow() override
    {
        auto* layout = new QVBoxLayout(this);
        m_edits[0] = AddValueField(*this, *layout, kLabel1, QStr(m_labels[0]), kEdit1);
        m_edits[1] = AddValueField(*this, *layout, kLabel2, QStr(m_labels[1]), kEdit2);
        layout->addWidget(CreateOkCancel());
        FitTitle(*this);
    }
    bool OnInitDialog() override
    {
        for (int i = 0; i < 2; ++i)
            ShowValue(*m_edits[i], *m_values[i]);
        SelectAndFocus(*m_edits[0]);
        return false;
    }
    void OnOK() override
    {
        // Both fields are read before either value is written, so the pair changes together. With
        // 5 in the first field and nothing in the second, neither value changes and the focus goes
        // to the second.
        std::optional<double> read[2];
        for (int i = 0; i < 2; ++i) {
            read[i] = m_rules[i].Read(*m_edits[i]);
            if (!read[i]) {
                SelectAndFocus(*m_edits[i]);
                return;
            }
        }
        *m_values[0] = *read[0];
        *m_values[1] = *read[1];
        CQUORDialog::OnOK();
    }

private:
    // Index i ties together the label, value, rule and field of one number in these four arrays.
    krt::String m_labels[2];
    double* m_values[2];
    TValueRule m_rules[2];
    QLineEdit* m_edits[2] = {};
};

// One integer; only digits can be typed.
class CGetLongDialog : public CQUORDialog
{
public:
    // The same template and control ids as in the dialog for one floating-point number.
    enum : std::uint32_t
    {
        kTemplate = 10267,
        kEdit = 3000,
        kPrompt = 4904
    };

    CGetLongDialog(QWidget* parent, const krt::String& caption, int* value, int minimum, int maximum)
        : CQUORDialog(parent, kTemplate), m_value(value), m_minimum(minimum), m_maximum(maximum)
    {
        setWindowTitle(QStr(caption));
    }

    void setupWindow() override
    {
        auto* layout = new QVBoxLayout(this);
        m_edit = AddValueField(*this, *layout, kPrompt, QStr(Str::DlgEnterValue), kEdit);
        // The pattern shuts out a minus sign, so a typed number is never negative whatever the
        // minimum. It does allow an empty field, which OnOK has to refuse.
        m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edit));
        layout->addWidget(CreateOkCancel());
        FitTitle(*this);
    }
    bool OnInitDialog() override
    {
        // Shown without a range check; an incoming value outside the bounds is refused only on OK.
        m_edit->setText(QString::number(*m_value));
        SelectAndFocus(*m_edit);
        return false;
    }
    void OnOK() override
    {
        std::string text = m_edit->text().toStdString();
        if (text.size() > kMaxFieldCharacters)
            text.resize(kMaxFieldCharacters);
        // atoi's reading: the leading integer, 0 when there is none.
        const int read = text.empty() ? 0 : std::atoi(text.c_str());
        // Because atoi also returns 0 for text that is no number, a 0 counts only when the text
        // consists of number characters: 0 and 000 pass, abc does not. Empty text would pass this
        // test, so the next condition checks for it separately.
        const bool zeroAllowed = read != 0 || text.find_first_not_of("0123456789+-.eE") == std::string::npos;
        if (text.empty() || !zeroAllowed || read < m_minimum || read > m_maximum) {
            SelectAndFocus(*m_edit);
            return;
        }
        *m_value = read;
        CQUORDialog::OnOK();
    }

private:
    int* m_value;
    int m_minimum;
    int m_maximum;
    QLineEdit* m_edit = nullptr;
};

// The question with its four answers and Cancel; each answer ends the dialog with its own id.
class CYesNoAllDialog : public CQUORDialog
{
public:
    // The answers have ids of their own, which DlgYesNoAll translates into the general Yes, No and
    // Cancel.
    enum : int
    {
        kTemplate = 10282,
        kNoAll = 3600,
        kYes = 3601,
        kYesAll = 3602,
        kNo = 3603,
        kQuestion = 3604
    };

    CYesNoAllDialog(QWidget* parent, const krt::String& caption, const krt::String& question)
        : CQUORDialog(parent, kTemplate), m_question(question)
    {
        setWindowTitle(QStr(caption));
    }

    void setupWindow() override
    {
        auto* question = new QLabel(QStr(m_question), this);
        SetControlId(question, kQuestion);
        question->setAlignment(Qt::AlignCenter);
        question->setWordWrap(true);
        auto* buttons = new QHBoxLayout;
        // The casts to int give all pairs one type, which the braced list requires. The buttons
        // appear in the order of this list.
        for (const auto& [id, label] : {std::pair{int(kYes), Str::DlgYes}, std::pair{int(kYesAll), Str::DlgYesAll},
                                        std::pair{int(kNo), Str::DlgNo}, std::pair{int(kNoAll), Str::DlgNoAll},
                                        std::pair{int(krt::id::Cancel), Str::DlgCancelAmp}}) {
            auto* button = new QPushButton(QStr(label), this);
            SetControlId(button, static_cast<std::uint32_t>(id));
            button->setDefault(id == kYes);
            // The handler runs after the loop has ended, so it needs its own copy of the id.
            const int code = id;
            connect(button, &QPushButton::clicked, this, [this, code] {
                if (code == krt::id::Cancel)
                    RunCancel();
                else
                    EndDialog(code);
            });
            buttons->addWidget(button);
        }
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(question);
        layout->addLayout(buttons);
    }
    // Confirming the dialog counts as Yes. The general Ok code would not do, since DlgYesNoAll has
    // no case for it and would report Cancel.
    void OnOK() override { EndDialog(kYes); }

private:
    krt::String m_question;
};

} // namespace

void RefuseField(QLineEdit& edit, const krt::String& text, const krt::String& caption)
{
    // The message comes first because the modal box takes the focus; the field gets it back once
    // the box is closed.
    krt::MessageBox(edit.window(), text, caption, kExclamation);
    SelectAndFocus(edit);
}

std::optional<double> ReadFieldNumber(std::string_view text)
{
    if (text.size() > kMaxFieldCharacters)
        text = text.substr(0, kMaxFieldCharacters);
    if (text.empty())
        return std::nullopt;
    const double value = krt::krt_atof(text);
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!(value > -kNoValue && value < kNoValue))
        return std::nullopt;
    // A zero may only mean that nothing could be read, so it is accepted when the text holds
    // number characters alone: 0.00 passes, abc does not. For other results no stray characters
    // are looked for here.
    if (value == 0 && text.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
        return std::nullopt;
    return value;
}

bool CheckEditDouble(QLineEdit& edit, bool requirePositive, double* value)
{
    const std::optional<double> read = ReadFieldNumber(edit.text().toStdString());
    if (!read) {
        RefuseField(edit, qor::LoadStr(Str::ValueNotValid), qor::LoadStr(Str::Warning));
        return false;
    }
    // Zero counts as not positive. The readability test comes first, so that each case gets its
    // own message.
    if (requirePositive && *read <= 0) {
        RefuseField(edit, qor::LoadStr(Str::ValueNotPositive), qor::LoadStr(Str::Warning));
        return false;
    }
    // The value pointer may be null when only the check is wanted.
    if (value)
        *value = *read;
    return true;
}

bool CheckEditDoubleRange(QLineEdit& edit, double minimum, double maximum, double* value)
{
    const std::optional<double> read = ReadFieldNumber(edit.text().toStdString());
    if (!read) {
        RefuseField(edit, qor::LoadStr(Str::ValueNotValid), qor::LoadStr(Str::Warning));
        return false;
    }
    // Both bounds are themselves allowed, and the message below names them in the order minimum,
    // maximum.
    if (*read < minimum || *read > maximum) {
        RefuseField(edit, krt::krt_sprintf(qor::LoadStr(Str::ValueNotInRange).c_str(), minimum, maximum),
                    qor::LoadStr(Str::Warning));
        return false;
    }
    if (value)
        *value = *read;
    return true;
}

bool CheckEditAngleWithin85(const CQUOR& document, QLineEdit& edit, double* radians, double* typed)
{
    // A hair under 85 degrees, so that a typed 85 is refused.
    constexpr double kBound = 1.4835298641949;
    const std::optional<double> read = ReadFieldNumber(edit.text().toStdString());
    if (!read) {
        RefuseField(edit, qor::LoadStr(Str::ValueNotValid), qor::LoadStr(Str::Error));
        return false;
    }
    double angle = GetAngleConverter(document).LenUnitsToRadians(*read);
    // Brings angles just under a full turn to their negative equal: 350 degrees, 6.1087 radians,
    // becomes -0.1745, or -10 degrees, and passes. Only one turn is taken off and negative angles
    // are not wrapped, so 730 and -350 degrees are refused.
    if (angle > std::numbers::pi)
        angle -= 2.0 * std::numbers::pi;
    if (!(angle >= -kBound && angle <= kBound)) {
        RefuseField(edit, qor::LoadStr(Str::AngleNotWithin85), qor::LoadStr(Str::Error));
        return false;
    }
    if (radians)
        *radians = angle;
    // This is the number as entered, in the user's unit and before any wrapping.
    if (typed)
        *typed = *read;
    return true;
}

bool GetEditTextNotEmpty(QLineEdit& edit, krt::String* text, bool trim)
{
    // With trim, a field of blanks counts as empty and the caller gets the text without its outer
    // blanks; the field itself is not altered. Without trim, a single blank is enough to pass.
    const QString whole = trim ? edit.text().trimmed() : edit.text();
    if (whole.isEmpty()) {
        RefuseField(edit, qor::LoadStr(Str::FieldNotEmpty), qor::LoadStr(Str::Warning));
        return false;
    }
    if (text)
        *text = KStr(whole);
    return true;
}

bool CheckEditNotEmpty(QLineEdit& edit, bool trim)
{
    return GetEditTextNotEmpty(edit, nullptr, trim);
}

int DlgGetDouble(QWidget* parent, const krt::String& caption, double* value, bool allowNegative, bool allowZero,
                 bool allowPositive)
{
    // The bounds are left at their defaults, so only the signs restrict the entry.
    CGetDoubleDialog dialog(parent, caption, value, {allowNegative, allowZero, allowPositive});
    return dialog.doModal();
}

int DlgGetDoubleRange(QWidget* parent, const krt::String& caption, double* value, double minimum, double maximum)
{
    // All signs are allowed here, so the bounds alone decide.
    CGetDoubleDialog dialog(parent, caption, value, {true, true, true, minimum, maximum});
    return dialog.doModal();
}

int DlgGetTwoDouble(QWidget* parent, krt::GDlg** running, const krt::String& caption, const krt::String& label1,
                    const krt::String& label2, double* value1, double* value2, bool allowNegative1, bool allowNegative2,
                    bool allowZero1, bool allowZero2, bool allowPositive1, bool allowPositive2)
{
    // The parameters come grouped by sign, and are regrouped here into one rule for each number.
    CGetTwoDoubleDialog dialog(parent, caption, label1, label2, value1, value2,
                               {allowNegative1, allowZero1, allowPositive1},
                               {allowNegative2, allowZero2, allowPositive2});
    // Gives the caller access to the dialog while doModal blocks, for instance to close it from
    // elsewhere.
    if (running)
        *running = &dialog;
    const int code = dialog.doModal();
    // The dialog is a local object, so the pointer must be cleared before it goes out of scope.
    if (running)
        *running = nullptr;
    return code;
}

int DlgGetLong(QWidget* parent, const krt::String& caption, int* value, int minimum, int maximum)
{
    CGetLongDialog dialog(parent, caption, value, minimum, maximum);
    return dialog.doModal();
}

int DlgYesNoAll(QWidget* parent, const krt::String& caption, const krt::String& question, int* remembered)
{
    // 1 stands for yes to all and 2 for no to all. The caller starts with another value such as 0
    // and passes the same variable for each question of a series; once an all answer is given,
    // later calls return without a dialog.
    if (*remembered == 1)
        return krt::id::Yes;
    if (*remembered == 2)
        return krt::id::No;
    CYesNoAllDialog dialog(parent, caption, question);
    switch (dialog.doModal()) {
    case CYesNoAllDialog::kYes:
        return krt::id::Yes;
    case CYesNoAllDialog::kYesAll:
        *remembered = 1;
        return krt::id::Yes;
    case CYesNoAllDialog::kNo:
        return krt::id::No;
    case CYesNoAllDialog::kNoAll:
        *remembered = 2;
        return krt::id::No;
    // Cancel is not remembered, so a further call asks again.
    default:
        return krt::id::Cancel;
    }
}

QValidator::State CACADValidator::validate(QString& input, int& position) const
{
    (void)position;
    // An invalid name is reported as intermediate, not as invalid, so the field still lets the
    // user type through unfinished names.
    return isValid(input.toStdString()) ? Acceptable : Intermediate;
}

bool CACADValidator::isValid(std::string_view name)
{
    return qor::is_valid_table_name14(name, false);
}

void CACADValidator::error(QWidget* window)
{
    krt::MessageBox(window, qor::LoadStr(Str::LayerNameNotUnique), qor::LoadStr(Str::Warning), kExclamation);
}
