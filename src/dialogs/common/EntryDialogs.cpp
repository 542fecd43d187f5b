#include "dialogs/common/EntryDialogs.h"

#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "platform/kit/Numbers.h"
#include "platform/window/MessageBox.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <numbers>

using qor::Str;

namespace {

constexpr double kNoValue = 1e100;
constexpr std::size_t kMaxFieldCharacters = 511;
constexpr std::uint32_t kExclamation = 0x30;

void SelectAndFocus(QLineEdit& edit)
{
    edit.selectAll();
    edit.setFocus();
}

// One number, checked by the number rule and the allowed signs.
class CGetDoubleDialog : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10267,
        kEdit = 3000,
        kPrompt = 4904
    };

    CGetDoubleDialog(QWidget* parent, const krt::String& caption, double* value, bool negative, bool zero,
                     bool positive)
        : CQUORDialog(parent, kTemplate), m_value(value), m_negative(negative), m_zero(zero), m_positive(positive)
    {
        setWindowTitle(QStr(caption));
    }

    void setupWindow() override
    {
        auto* prompt = new QLabel(QStr(Str::DlgEnterValue), this);
        SetControlId(prompt, kPrompt);
        m_edit = new QLineEdit(this);
        SetControlId(m_edit, kEdit);
        prompt->setBuddy(m_edit);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(prompt);
        layout->addWidget(m_edit);
        layout->addWidget(CreateOkCancel());
        // Wide enough for its title ("Inserisci il diametro") beside the frame's icon and buttons.
        QFont bold = font();
        bold.setBold(true);
        setMinimumWidth(QFontMetrics(bold).horizontalAdvance(windowTitle()) + 120);
    }
    bool OnInitDialog() override
    {
        m_edit->setText(*m_value > -kNoValue && *m_value < kNoValue ? QStr(krt::ExactDoubleText(*m_value)) : QString());
        SelectAndFocus(*m_edit);
        return false;
    }
    void OnOK() override
    {
        const std::optional<double> read = ReadFieldNumber(m_edit->text().toStdString());
        const bool allowed = read && (*read != 0 || m_zero) && (*read >= 0 || m_negative) && (*read <= 0 || m_positive);
        if (!allowed) {
            SelectAndFocus(*m_edit);
            return;
        }
        *m_value = *read;
        CQUORDialog::OnOK();
    }

private:
    double* m_value;
    bool m_negative;
    bool m_zero;
    bool m_positive;
    QLineEdit* m_edit = nullptr;
};

// The question with its four answers and Cancel; each answer ends the dialog with its own id.
class CYesNoAllDialog : public CQUORDialog
{
public:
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
        for (const auto& [id, label] : {std::pair{int(kYes), Str::DlgYes}, std::pair{int(kYesAll), Str::DlgYesAll},
                                        std::pair{int(kNo), Str::DlgNo}, std::pair{int(kNoAll), Str::DlgNoAll},
                                        std::pair{int(krt::id::Cancel), Str::DlgCancelAmp}}) {
            auto* button = new QPushButton(QStr(label), this);
            SetControlId(button, static_cast<std::uint32_t>(id));
            button->setDefault(id == kYes);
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
    void OnOK() override { EndDialog(kYes); }

private:
    krt::String m_question;
};

} // namespace

void RefuseField(QLineEdit& edit, const krt::String& text, const krt::String& caption)
{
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
    if (!(value > -kNoValue && value < kNoValue))
        return std::nullopt;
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
    if (requirePositive && *read <= 0) {
        RefuseField(edit, qor::LoadStr(Str::ValueNotPositive), qor::LoadStr(Str::Warning));
        return false;
    }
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
    if (angle > std::numbers::pi)
        angle -= 2.0 * std::numbers::pi;
    if (!(angle >= -kBound && angle <= kBound)) {
        RefuseField(edit, qor::LoadStr(Str::AngleNotWithin85), qor::LoadStr(Str::Error));
        return false;
    }
    if (radians)
        *radians = angle;
    if (typed)
        *typed = *read;
    return true;
}

int DlgGetDouble(QWidget* parent, const krt::String& caption, double* value, bool allowNegative, bool allowZero,
                 bool allowPositive)
{
    CGetDoubleDialog dialog(parent, caption, value, allowNegative, allowZero, allowPositive);
    return dialog.doModal();
}

int DlgYesNoAll(QWidget* parent, const krt::String& caption, const krt::String& question, int* remembered)
{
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
    default:
        return krt::id::Cancel;
    }
}
