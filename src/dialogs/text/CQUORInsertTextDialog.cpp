#include "dialogs/text/CQUORInsertTextDialog.h"

#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "dialogs/common/EntryDialogs.h"
#include "dialogs/text/TextFields.h"
#include "dialogs/text/TextPlacement.h"
#include "platform/kit/Numbers.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CStyle.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

namespace {

constexpr double kMinWidthFactor = 0.01;
constexpr double kMaxWidthFactor = 100.0;

QLineEdit* NumberEdit(QWidget* parent, std::uint32_t id)
{
    auto* edit = new QLineEdit(parent);
    krt::GDlg::SetControlId(edit, id);
    return edit;
}

} // namespace

std::vector<qor::TEXT_3D> LayOutTextLines(const qor::TEXT_3D& first, std::string_view lines)
{
    std::vector<qor::TEXT_3D> texts;
    qor::TEXT_3D record = first;
    std::size_t start = 0;
    while (start <= lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos)
            end = lines.size();
        std::string_view line = lines.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty()) {
            record.Context().SetText(krt::String(line));
            texts.push_back(record);
            const qor::CTextContext& context = record.Context();
            record.SetBasePoint(
                NextTextLine(record.GetBasePoint(), context.GetRotate(), context.GetHeight(), record.GetStyle()));
        }
        start = end + 1;
    }
    return texts;
}

CQUORInsertTextDialog::CQUORInsertTextDialog(QWidget* parent, CQUOR& document, const krt::geom::PNT_3D& point)
    : CQUORDialog(parent, kTemplate), m_document(document), m_point(point), m_text(new QPlainTextEdit(this)),
      m_height(NumberEdit(this, kHeight)), m_rotation(NumberEdit(this, kRotation)),
      m_widthFactor(NumberEdit(this, kWidthFactor)), m_oblique(NumberEdit(this, kOblique)),
      m_justification(new QComboBox(this)), m_style(new QComboBox(this)),
      m_backward(new QCheckBox(QStr(Str::TextBackward), this)),
      m_upsideDown(new QCheckBox(QStr(Str::TextUpsideDown), this))
{
    setWindowTitle(QStr(Str::TextDlgTitle));
    SetControlId(m_text, kText);
    SetControlId(m_justification, kJustification);
    SetControlId(m_style, kStyle);
    SetControlId(m_backward, kBackward);
    SetControlId(m_upsideDown, kUpsideDown);
    m_text->setTabChangesFocus(true);
    m_text->setMinimumSize(360, 110);

    auto* fields = new QFormLayout;
    fields->addRow(QStr(Str::DlgText), m_text);
    fields->addRow(QStr(Str::DlgHeight), m_height);
    fields->addRow(QStr(Str::DlgRotation), m_rotation);
    fields->addRow(QStr(Str::TextWidthFactor), m_widthFactor);
    fields->addRow(QStr(Str::TextOblique), m_oblique);
    fields->addRow(QStr(Str::TextJustify), m_justification);
    fields->addRow(QStr(Str::DlgStyle), m_style);
    auto* flags = new QHBoxLayout;
    flags->addWidget(m_backward);
    flags->addWidget(m_upsideDown);
    flags->addStretch();
    fields->addRow(QString(), flags);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(CreateOkCancel());
}

bool CQUORInsertTextDialog::OnInitDialog()
{
    FillJustificationList(*m_justification);
    FillStyleList(m_document, *m_style);
    const IAngleConverter& angles = GetAngleConverter(m_document);
    const qor::CStyle* style = SelectedStyle(*m_style);
    const double height = !style ? 2.5 : style->GetHeight() != 0.0 ? style->GetHeight() : style->GetLastHeight();
    m_height->setText(QStr(krt::ExactDoubleText(height)));
    m_rotation->setText(QStr(angles.RadAngleToString(0.0)));
    m_widthFactor->setText(QStr(krt::ExactDoubleText(style ? style->GetWidthFactor() : 1.0)));
    m_oblique->setText(QStr(angles.RadLenAngleToString(style ? style->GetOblique() : 0.0)));
    m_text->clear();
    m_backward->setChecked(false);
    m_upsideDown->setChecked(false);
    m_texts.RemoveAll();
    return true;
}

void CQUORInsertTextDialog::OnOK()
{
    double height = 0.0, widthFactor = 1.0, oblique = 0.0, rotation = 0.0;
    if (!CheckEditDouble(*m_height, true, &height) ||
        !CheckEditDoubleRange(*m_widthFactor, kMinWidthFactor, kMaxWidthFactor, &widthFactor) ||
        !CheckEditAngleWithin85(m_document, *m_oblique, &oblique, nullptr) ||
        !CheckEditDouble(*m_rotation, false, &rotation))
        return;
    const TTextPlane plane = TTextPlane::Current(m_document);
    rotation = GetAngleConverter(m_document).UnitsToRadians(rotation) + plane.ucsAngle;

    qor::CStyle* style = SelectedStyle(*m_style);
    std::uint16_t flags = 0;
    if (m_backward->isChecked())
        flags |= qor::textflag::Backward;
    if (m_upsideDown->isChecked())
        flags |= qor::textflag::UpsideDown;
    const qor::TEXT_3D first(qor::CTextContext({}, height, oblique, widthFactor, rotation), style,
                             plane.ToPlane(m_point), static_cast<qor::TextJust>(m_justification->currentIndex()),
                             flags);
    m_texts.RemoveAll();
    for (const qor::TEXT_3D& text : LayOutTextLines(first, KStr(m_text->toPlainText()).view()))
        if (krt::Ref<qor::CEntText> ent = CreateEntText(m_document, text))
            m_texts.Add(ent.get());
    if (style && style->GetHeight() == 0.0)
        style->SetLastHeight(height);
    CQUORDialog::OnOK();
}
