#pragma once

#include "dialogs/common/OwnerDraw.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

class CQUOR;
namespace qor {
class CData;
class CLtype;
} // namespace qor

// The item data of a linetype entry is the linetype itself.
std::int64_t LtypeItemData(const qor::CLtype* ltype);
qor::CLtype* LtypeFromItemData(std::int64_t data);

// A linetype's sample over the whole control.
class CQUORLtypeAppearanceStatic : public QWidget
{
public:
    CQUORLtypeAppearanceStatic(QWidget* parent, const CQUOR* document, const qor::CLtype* ltype);
    void SetLtype(const qor::CLtype* ltype);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CQUOR* m_document;
    const qor::CLtype* m_ltype;
};

// A drop-down list of the drawing's linetypes by name, each entry carrying its linetype, so that a linetype
// is found by identity, never by a name that another one begins with.
class CQUORLtypeCombo : public QComboBox
{
public:
    explicit CQUORLtypeCombo(QWidget* parent);

    // Every linetype of the drawing but by layer and by block, in table order.
    void Fill(const qor::CData& data);
    // Selects the entry of the linetype (none when it is not listed, or null).
    void SelectLtype(const qor::CLtype* ltype);
    qor::CLtype* CurrentLtype() const;
};
