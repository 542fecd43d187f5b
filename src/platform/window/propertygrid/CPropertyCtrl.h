#pragma once

#include "platform/kit/CPolyValue.h"
#include "platform/kit/String.h"

#include <QtCore/QRect>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <memory>

class QTreeView;

namespace krt {

class CPropertyTypeClass;
class IPropertyCtrlEvent;

// Row flags the grid reads. The editor bits choose the row's editor over its type's GetCtrlType.
namespace propflag {
constexpr std::uint32_t ReadOnly = 0x100000;
constexpr std::uint32_t EditorMask = 0x70000000;
constexpr std::uint32_t EditorEdit = 0x10000000;
constexpr std::uint32_t EditorComboPointer = 0x20000000;
constexpr std::uint32_t EditorOwnerDrawPointer = 0x30000000;
constexpr std::uint32_t EditorCheck = 0x40000000;
constexpr std::uint32_t EditorComboInt = 0x50000000;
constexpr std::uint32_t EditorOwnerDrawInt = 0x60000000;
} // namespace propflag

// Who a grid serves; kept for the owner, the grid behaves alike in each.
enum enumPropertyContext : int
{
    pcNone = 0,
    pcPalette = 3,
};

// The property grid: sections and rows in call order, labels and values in two resizable columns, each row
// edited by its type's control (line edit, list, check, with a button when the row has a bitmap). One
// editor at a time is a widget; it is deleted late, so the owner's handlers may refill the grid or run a
// modal dialog from inside a commit. A refill keeps the current row (by id) and the scroll position.
class CPropertyCtrl : public QWidget
{
public:
    explicit CPropertyCtrl(IPropertyCtrlEvent& events, QWidget* parent = nullptr);
    ~CPropertyCtrl() override;

    bool Create(const QRect& rect, QWidget* parent, std::uint32_t ctrlId, std::uint32_t style);
    void SetContext(int context) { m_context = context; }
    int GetContext() const { return m_context; }

    void ResetData();
    void InsertSection(const String& title, int section);
    void InsertProperty(std::int32_t id, const String& label, std::uint32_t flags, const CPolyValue& value,
                        CPropertyTypeClass* type, const QPixmap* bitmap);

    // The row index of an id, -1 when the grid has no such row.
    int GetIndex(std::int32_t id) const;
    CPropertyTypeClass* GetPropertyTypeClass(int index) const;
    // False when the row holds no value (the entities differ) or there is no such row.
    bool GetCurrentPropertyValue(int index, CPolyValue& value) const;
    // The text a row shows in its value column.
    String GetValueText(int index) const;
    int GetRowCount() const;

    // The id of the current row, 0 for none.
    std::int32_t GetCurrentPropertyId() const;
    // Makes a row current and opens its editor; false for a read-only row or a section.
    bool EditProperty(std::int32_t id);
    // The open editor's focus widget (line edit, list or check), null when none is open.
    QWidget* GetEditor() const;

    QTreeView& View() const;

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
    int m_context = pcNone;
};

} // namespace krt
