/*
 * Fills the justification and style lists and carries numbers through line edits without losing
 * digits. A style entry holds its style's pointer as item data, which SelectedStyle reads back.
 * ShowCoordinate leaves the full value and the shown text on the widget as properties, and
 * ReadCoordinate compares the text with them to tell whether the field was edited.
 */
#include "dialogs/text/TextFields.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/CQUORDialog.h"
#include "platform/kit/Numbers.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/model/tables/TableFunctions.h"
#include "view/ICoordConverter.h"

#include "dialogs/common/EntryDialogs.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <vector>

void FillJustificationList(QComboBox& list)
{
    list.clear();
    // Codes go in from 0 into an emptied list, so the row number is the justification code.
    for (std::uint32_t just = 0; just < qor::kTextJustCount; ++just)
        list.addItem(QStr(qor::TEXT_3D::GetAlignName(just)));
    list.setCurrentIndex(0);
}

void FillStyleList(const CQUOR& document, QComboBox& list)
{
    list.clear();
    std::vector<qor::CStyle*> styles;
    if (const qor::CStyleTable* table = document.GetData() ? qor::GetMainStyleTable(*document.GetData()) : nullptr) {
        qor::CStyleTable::CIterator walk(*table);
        while (qor::CStyle* style = walk.GetNext())
            styles.push_back(style);
    }
    std::stable_sort(styles.begin(), styles.end(), [](const qor::CStyle* a, const qor::CStyle* b) {
        return QStr(a->GetName()).compare(QStr(b->GetName()), Qt::CaseInsensitive) < 0;
    });
    for (qor::CStyle* style : styles)
        list.addItem(QStr(style->GetName()), QVariant::fromValue(static_cast<void*>(style)));
    const qor::CStyle* current = GetCurStyle(document);
    // MatchFixedString compares the whole text without regard to case. Without a match the first
    // entry is chosen; an empty list stays without a selection, and SelectedStyle then gives null.
    const int index = current ? list.findText(QStr(current->GetName()), Qt::MatchFixedString) : -1;
    list.setCurrentIndex(index >= 0 ? index : 0);
}

qor::CStyle* SelectedStyle(const QComboBox& list)
{
    return static_cast<qor::CStyle*>(list.currentData().value<void*>());
}

QString CoordinateText(const CQUOR& document, double value)
{
    const ICoordConverter* units = GetUnitConverter(document);
    return QStr(units ? units->ToString(value) : krt::ExactDoubleText(value));
}

namespace {
constexpr const char* kExactValue = "qorExactValue";
constexpr const char* kShownText = "qorShownText";
} // namespace

void ShowCoordinate(const CQUOR& document, QLineEdit& edit, double value)
{
    const QString text = CoordinateText(document, value);
    edit.setText(text);
    edit.setProperty(kExactValue, value);
    edit.setProperty(kShownText, text);
}

std::optional<double> ReadCoordinate(const QLineEdit& edit)
{
    const QVariant shown = edit.property(kShownText);
    // With 1.23456 shown as "1.23", the untouched field gives 1.23456; after typing 1.24 it gives
    // 1.24.
    if (shown.isValid() && shown.toString() == edit.text())
        return edit.property(kExactValue).toDouble();
    return ReadFieldNumber(KStr(edit.text().trimmed()).view());
}
