/*
 * Shows linetypes in a sample control and in a combo of names. A combo entry stores the address of
 * its linetype as an integer, and selection and lookup compare or convert that address. Nothing
 * here owns a linetype, so the combo has to be refilled, and the sample given another linetype,
 * before one they hold is destroyed.
 */
#include "dialogs/common/LtypeControls.h"

#include "dialogs/common/CQUORDialog.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLtype.h"

#include <QtGui/QPainter>

std::int64_t LtypeItemData(const qor::CLtype* ltype)
{
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(ltype));
}

qor::CLtype* LtypeFromItemData(std::int64_t data)
{
    // Null is stored as 0 and the special list entries are negative, so neither is ever turned
    // into a pointer.
    return data > 0 ? reinterpret_cast<qor::CLtype*>(static_cast<std::intptr_t>(data)) : nullptr;
}

CQUORLtypeAppearanceStatic::CQUORLtypeAppearanceStatic(QWidget* parent, const CQUOR* document, const qor::CLtype* ltype)
    : QWidget(parent), m_document(document), m_ltype(ltype)
{
    setMinimumSize(60, 16);
}

void CQUORLtypeAppearanceStatic::SetLtype(const qor::CLtype* ltype)
{
    m_ltype = ltype;
    update();
}

// Passes selectPen as false, so the sample keeps the pen set here. A null linetype shows as a
// solid line.
void CQUORLtypeAppearanceStatic::paintEvent(QPaintEvent* event)
{
    (void)event;
    (void)m_document;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    DrawLtypeSample(painter, m_ltype, 0, width(), 0, height(), 2, false);
}

CQUORLtypeCombo::CQUORLtypeCombo(QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(14);
}

// Clearing drops the selection, so SelectLtype belongs after this call.
void CQUORLtypeCombo::Fill(const qor::CData& data)
{
    clear();
    qor::CData::CLtypeIterator ltypes(data);
    while (const qor::CLtype* ltype = ltypes.GetNext())
        if (!ltype->IsByLayer() && !ltype->IsByBlock())
            addItem(QStr(ltype->GetFullName()), QVariant::fromValue<qlonglong>(LtypeItemData(ltype)));
}

void CQUORLtypeCombo::SelectLtype(const qor::CLtype* ltype)
{
    setCurrentIndex(ltype ? findData(QVariant::fromValue<qlonglong>(LtypeItemData(ltype))) : -1);
}

qor::CLtype* CQUORLtypeCombo::CurrentLtype() const
{
    return currentIndex() < 0 ? nullptr : LtypeFromItemData(currentData().toLongLong());
}
