#pragma once

#include "platform/window/GDlg.h"

#include <cstdint>
#include <optional>

class CQUOR;
class QComboBox;
class QLineEdit;
class QString;
namespace qor {
class CStyle;
}

// The two lists the text and attribute-definition dialogs share: the twelve justifications, the first chosen,
// and the drawing's text styles by name in order, the current style chosen; each style entry carries its style.
void FillJustificationList(QComboBox& list);
void FillStyleList(const CQUOR& document, QComboBox& list);
qor::CStyle* SelectedStyle(const QComboBox& list);

// A coordinate or length as the document writes it (its unit converter's decimals).
QString CoordinateText(const CQUOR& document, double value);
// A coordinate field shows its value as the document writes it and, while its text is left as shown, gives
// the value back whole: a picked point is not rounded by passing through the dialog.
void ShowCoordinate(const CQUOR& document, QLineEdit& edit, double value);
// The field's number (nothing for a text that holds none).
std::optional<double> ReadCoordinate(const QLineEdit& edit);

// A new control named by its id.
template <class T>
T* Named(T* control, std::uint32_t id)
{
    krt::GDlg::SetControlId(control, id);
    return control;
}
