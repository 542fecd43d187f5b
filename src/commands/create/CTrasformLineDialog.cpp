/*
 * Lets the user choose the kind of polyline and reports the outcome in two ways: the end code
 * tells yes from no, and a separate flag marks cancelling. The widgets are made in setupWindow and
 * get their starting state in OnInitDialog, which needs them to exist.
 */
#include "commands/create/CTrasformLineDialog.h"

#include "dialogs/common/CQUORDialog.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

CTrasformLineDialog::CTrasformLineDialog(QWidget* parent, bool flat) : GDlg(parent, kTemplate), m_flat(flat) {}

void CTrasformLineDialog::setupWindow()
{
    setWindowTitle(QStr(qor::Str::TransformLineTitle));
    m_2D = new QRadioButton(QStr(qor::Str::EntTypePolyline2D), this);
    m_3D = new QRadioButton(QStr(qor::Str::EntTypePolyline3D), this);
    SetControlId(m_2D, kPolyline2D);
    SetControlId(m_3D, kPolyline3D);
    // The widgets are children of the dialog, so Qt deletes them with it.
    auto* yes = new QPushButton(QStr(qor::Str::DlgYes), this);
    auto* no = new QPushButton(QStr(qor::Str::DlgNo), this);
    auto* cancel = new QPushButton(QStr(qor::Str::DlgCancelAmp), this);
    SetControlId(yes, kYes);
    SetControlId(no, kNo);
    SetControlId(cancel, kCancel);
    yes->setDefault(true);
    connect(yes, &QPushButton::clicked, this, [this] { RunOk(); });
    connect(no, &QPushButton::clicked, this, [this] { EndDialog(static_cast<int>(kNo)); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Set before the dialog ends, so the caller can tell cancelling from a plain "No".
        m_annulled = true;
        EndDialog(krt::id::Cancel);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_2D);
    layout->addWidget(m_3D);
    layout->addLayout(buttons);
}

bool CTrasformLineDialog::OnInitDialog()
{
    // Results of an earlier run are cleared before the proposal is checked.
    m_radio = 0;
    m_annulled = false;
    (m_flat ? m_2D : m_3D)->setChecked(true);
    return true;
}

void CTrasformLineDialog::OnOK()
{
    // The choice is stored only on this path; after "No" or cancelling it stays 0.
    m_radio = m_3D->isChecked() ? 1 : 0;
    EndDialog(static_cast<int>(kYes));
}
