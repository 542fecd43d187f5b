/*
 * Asks the surveyor for a control point's two coordinates in a modal dialog and passes the answer
 * to the calibration's notifier. RequestPoint builds the dialog, runs it and reads its end code:
 * confirmed and cancelled both reach the notifier, while the pick button hands over to the
 * document's pick instead.
 */
#include "CHostPointRequest.h"

#include <core/CQUOR.h>
#include <core/api/DocumentSettings.h>
#include <platform/kit/Numbers.h>
#include <platform/window/GDlg.h>
#include <view/CQUORView.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace host {

namespace {

// The dialog's third end code. It must differ from the codes for OK and cancel, since RequestPoint
// tells the outcomes apart by it alone.
constexpr int kPick = 3;

// Values from this bound up count as absent and leave both fields empty. A NaN fails the
// comparison as well, so it is treated the same way.
bool Given(double v)
{
    return v < 8.5e199;
}

// The coordinate entry of one control point.
class CPointDialog final : public krt::GDlg
{
public:
    CPointDialog(QWidget* parent, const CQUOR& document, double x, double y, const std::string& text) : GDlg(parent)
    {
        setWindowTitle(QStringLiteral("Coordinate del punto di controllo"));
        setMinimumWidth(360);
        auto* layout = new QVBoxLayout(this);
        if (!text.empty())
            layout->addWidget(new QLabel(QString::fromStdString(text), this));
        krt::String nx, ny, nz;
        GetAxisNames(document, nx, ny, nz);
        auto* form = new QFormLayout;
        m_x = new QLineEdit(this);
        m_y = new QLineEdit(this);
        if (Given(x) && Given(y)) {
            m_x->setText(QString::fromStdString(krt::StringDaDouble(x, 0, 3).str()));
            m_y->setText(QString::fromStdString(krt::StringDaDouble(y, 0, 3).str()));
        }
        form->addRow(QString::fromStdString(nx.str()) + QStringLiteral(":"), m_x);
        form->addRow(QString::fromStdString(ny.str()) + QStringLiteral(":"), m_y);
        layout->addLayout(form);
        auto* pick = new QPushButton(QStringLiteral("&Seleziona nel disegno"), this);
        // Without this, Enter in a coordinate field could press the pick button instead of OK.
        pick->setAutoDefault(false);
        layout->addWidget(pick);
        layout->addWidget(CreateOkCancel());
        connect(pick, &QPushButton::clicked, this, [this] { EndDialog(kPick); });
    }

    void OnOK() override
    {
        const std::optional<double> x = krt::ParseDouble(m_x->text().toStdString());
        const std::optional<double> y = krt::ParseDouble(m_y->text().toStdString());
        if (!x || !y) {
            // The dialog stays open and the focus goes to the first field that does not parse: y
            // when only y is wrong, x when both are.
            messageBox(krt::String("Scrivere le due coordinate del punto."), krt::String(),
                       krt::mb::Ok | krt::mb::IconWarning);
            (x ? m_y : m_x)->setFocus();
            return;
        }
        m_point = {*x, *y};
        EndDialog(krt::id::Ok);
    }

    std::pair<double, double> Point() const { return m_point; }

private:
    QLineEdit* m_x;
    QLineEdit* m_y;
    std::pair<double, double> m_point;
};

} // namespace

void CHostPointRequest::RequestPoint(double x, double y, double, const std::string& text)
{
    if (!notifier)
        return;
    CPointDialog dialog(m_document.GetActiveView(), m_document, x, y, text);
    const int code = dialog.doModal();
    if (code == kPick) {
        // The notifier hears nothing on this path; the answer is left to a later dialog.
        m_document.DoPick();
        return;
    }
    // After a cancel the pair still holds its initial (0, 0), which goes out with a false flag.
    const auto [px, py] = dialog.Point();
    notifier->OnPointEntered(code == krt::id::Ok, px, py);
}

} // namespace host
