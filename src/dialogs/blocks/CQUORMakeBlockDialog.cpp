/*
 * Edits the name, base point and keep option of a block definition in the caller's variables and
 * judges on OK whether the definition may go ahead. The pick and select buttons save the fields
 * and end the dialog with their own ids, so the caller can tell them from OK. ReadFields reports
 * no errors; OnOK checks the stored name against the naming rules and the main block table, then
 * looks at the selection. The dialog itself creates no block.
 */
#include "dialogs/blocks/CQUORMakeBlockDialog.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "dialogs/blocks/BlockListDialog.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/common/EntryDialogs.h"
#include "dialogs/text/TextFields.h"
#include "platform/kit/Numbers.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/MessageBox.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

namespace {

constexpr int kMaxName = 127;

// The block would contain itself when a selected entity refers to a block that uses it.
bool RefersToItself(const qor::CBlock& block, const qor::CEntCollection& ents)
{
    qor::CEntCollection::Walk walk(ents);
    while (const qor::CEnt* ent = walk.GetNext()) {
        // VerifyCanHold reports a cycle by throwing, so the exception is the answer here; an
        // exception of another type passes through to the caller.
        try {
            block.VerifyCanHold(*ent);
        } catch (const qor::CCyclicGraphException&) {
            return true;
        }
    }
    return false;
}

} // namespace

// The pointers are kept, so the caller's variables must outlive the dialog.
CQUORMakeBlockDialog::CQUORMakeBlockDialog(QWidget* parent, CQUOR& document, krt::geom::PNT_3D* base, krt::String* name,
                                           bool* keep)
    : CQUORDialog(parent, kTemplate), m_document(document), m_base(base), m_name(name), m_keep(keep),
      m_nameEdit(Named(new QLineEdit(this), kName)), m_axes{Named(new QLineEdit(this), kX),
                                                            Named(new QLineEdit(this), kY),
                                                            Named(new QLineEdit(this), kZ)},
      m_axisLabels{Named(new QLabel(this), kXLabel), Named(new QLabel(this), kXLabel + 1),
                   Named(new QLabel(this), kXLabel + 2)},
      m_count(Named(new QLabel(this), kSelectedCount)),
      m_keepBox(Named(new QCheckBox(QStr(Str::MakeBlockKeep), this), kKeep))
{
    setWindowTitle(QStr(Str::MakeBlockTitle));
    m_nameEdit->setMinimumWidth(220);
    auto* pick = Named(new QPushButton(QStr(Str::MakeBlockPickPoint), this), kPickPoint);
    auto* select = Named(new QPushButton(QStr(Str::MakeBlockSelect), this), kSelect);
    auto* list = Named(new QPushButton(QStr(Str::MakeBlockList), this), kBlockList);
    for (QPushButton* button : {pick, select, list})
        button->setAutoDefault(false);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStr(Str::MakeBlockName), this));
    nameRow->addWidget(m_nameEdit, 1);
    nameRow->addWidget(list);

    auto* baseGroup = new QGroupBox(QStr(Str::MakeBlockBaseGroup), this);
    auto* baseLayout = new QGridLayout(baseGroup);
    baseLayout->addWidget(pick, 0, 0, 1, 2);
    for (int axis = 0; axis < 3; ++axis) {
        baseLayout->addWidget(m_axisLabels[axis], axis + 1, 0);
        baseLayout->addWidget(m_axes[axis], axis + 1, 1);
    }
    auto* objects = new QGroupBox(this);
    auto* objectsLayout = new QGridLayout(objects);
    objectsLayout->addWidget(select, 0, 0, 1, 2);
    objectsLayout->addWidget(new QLabel(QStr(Str::MakeBlockSelected), objects), 1, 0);
    objectsLayout->addWidget(m_count, 1, 1);
    objectsLayout->addWidget(m_keepBox, 2, 0, 1, 2);
    objectsLayout->setRowStretch(3, 1);

    auto* groups = new QHBoxLayout;
    groups->addWidget(baseGroup);
    groups->addWidget(objects);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(groups);
    layout->addWidget(CreateOkCancel());

    QObject::connect(pick, &QPushButton::clicked, this, [this] {
        ReadFields();
        EndDialog(kPickPoint);
    });
    QObject::connect(select, &QPushButton::clicked, this, [this] {
        ReadFields();
        EndDialog(kSelect);
    });
    // The list only shows which names are taken.
    QObject::connect(list, &QPushButton::clicked, this,
                     [this] { RunSelectBlockDialog(&m_document, this, nullptr, false, nullptr); });
}

bool CQUORMakeBlockDialog::OnInitDialog()
{
    SetDlgItemsAxisNames(m_document, qor::LoadStr(Str::AxisLabelFormat), m_axisLabels[0], m_axisLabels[1],
                         m_axisLabels[2]);
    m_nameEdit->setText(QStr(*m_name));
    const double coordinates[3] = {m_base->x, m_base->y, m_base->z};
    for (int axis = 0; axis < 3; ++axis)
        ShowCoordinate(m_document, *m_axes[axis], coordinates[axis]);
    m_keepBox->setChecked(*m_keep);
    // The count is set only here. The select button ends the dialog, so a changed selection shows
    // when the dialog is opened again.
    m_count->setText(QString::number(GetNoSelectedEnts(m_document)));
    return true;
}

// An unreadable coordinate becomes 0, unlike in the insert dialog, where it keeps its old value.
// The name is trimmed before it is cut, so a name of blanks alone arrives empty and OnOK refuses
// it.
void CQUORMakeBlockDialog::ReadFields()
{
    *m_name = KStr(m_nameEdit->text().trimmed().left(kMaxName));
    double* coordinates[3] = {&m_base->x, &m_base->y, &m_base->z};
    for (int axis = 0; axis < 3; ++axis)
        *coordinates[axis] = ReadCoordinate(*m_axes[axis]).value_or(0.0);
    *m_keep = m_keepBox->isChecked();
}

// The checks go from the name alone to the table, the cycle and the selection. A refusal or a No
// returns without calling the base class, so the dialog stays open, with the variables already
// written.
void CQUORMakeBlockDialog::OnOK()
{
    ReadFields();
    const auto refuseName = [this](Str text) {
        krt::MessageBox(this, qor::LoadStr(text), qor::LoadStr(Str::Error), krt::mb::Ok | krt::mb::IconError);
        m_nameEdit->setFocus();
    };
    // Anything but Yes counts as No.
    const auto ask = [this](Str text) {
        return krt::MessageBox(this, qor::LoadStr(text), qor::LoadStr(Str::Warning),
                               krt::mb::YesNo | krt::mb::IconWarning) == krt::id::Yes;
    };
    if (m_name->IsEmpty()) {
        refuseName(Str::NameNotValid);
        return;
    }
    // Any character may be typed; a name the block table would refuse is told on OK.
    if (!qor::is_valid_table_name14(m_name->view(), false)) {
        krt::MessageBox(this, qor::LoadStr(Str::LayerNameNotUnique), qor::LoadStr(Str::Warning),
                        krt::mb::Ok | krt::mb::IconWarning);
        m_nameEdit->selectAll();
        m_nameEdit->setFocus();
        return;
    }
    // Without a block table no name can be taken, so the checks on an existing block are skipped.
    const qor::CBlockTable* table = qor::GetMainBlockTable(*m_document.GetData());
    if (const qor::CBlock* existing = table ? table->Find(m_name->view()) : nullptr) {
        // The list of user blocks leaves these blocks out, so their names are refused as not valid
        // instead of being offered for redefinition.
        if (existing->IsPrivate() || (existing->GetFlags() & qor::itemflag::Anonymous) != 0) {
            refuseName(Str::NameNotValid);
            return;
        }
        // Only a redefinition can form a cycle, as nothing can refer yet to a block that is not in
        // the table. If block B holds an insert of A, redefining A from a selection with an insert
        // of B would make A contain itself. The test comes before the question, so nobody confirms
        // a redefinition that is then refused.
        if (RefersToItself(*existing, GetSelectedEntCollection(m_document))) {
            refuseName(Str::BlockRefersToItself);
            return;
        }
        if (!ask(Str::BlockRedefineAsk)) {
            m_nameEdit->setFocus();
            return;
        }
    }
    // The question is put only when the count is 0; Yes lets the empty selection through.
    if (GetNoSelectedEnts(m_document) == 0 && !ask(Str::BlockNoEntitySelected))
        return;
    CQUORDialog::OnOK();
}
