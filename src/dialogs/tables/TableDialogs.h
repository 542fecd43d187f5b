#pragma once

// The table dialogs as the host and the library's commands open them.

class CQUOR;
class QWidget;
namespace qor {
class CLayer;
}

// The layer and linetype manager, page 0 (layers) or 1 (linetypes) first: one run is one undo step, and
// Cancel leaves no trace. Returns the sheet's end code.
int ShowLayerLtypeDlg(CQUOR* document, int page);
// Picks one line width; after OK `code` receives it, otherwise it stays. Returns the end code.
int RunDlgLineWidth(QWidget* parent, const CQUOR& document, const qor::CLayer* layer, int initial, int& code);
