#pragma once

class CQUOR;
class QComboBox;
namespace qor {
class CStyle;
}

// The two lists the text and attribute-definition dialogs share: the twelve justifications, the first chosen,
// and the drawing's text styles by name in order, the current style chosen; each style entry carries its style.
void FillJustificationList(QComboBox& list);
void FillStyleList(const CQUOR& document, QComboBox& list);
qor::CStyle* SelectedStyle(const QComboBox& list);
