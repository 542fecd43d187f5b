#pragma once

class CQUOR;
class QWidget;
namespace qor {
class CDrawing;
class CLayer;
class CLtype;
} // namespace qor

// The three small choosers of the property dialogs. Each changes nothing: it gives back the item chosen, or
// the item it was given (possibly null) when nothing was chosen or it was cancelled.

// Template 10256 "Seleziona piano": the layers that are not private and may be set to entities, by full name;
// the top line shows the document's current layer.
qor::CLayer* RunSelectLayerDialog(QWidget* parent, CQUOR& document, qor::CLayer* current);
// Template 10257 "Seleziona tipo di linea": by layer and by block first, then the others by name, with a
// sample of the linetype under the cursor.
qor::CLtype* RunSelectLtypeDialog(QWidget* parent, CQUOR& document, qor::CLtype* current);
// Template 10829 "Seleziona strato grafico": the drawings of type id 0.
qor::CDrawing* RunSelectDrawingDialog(QWidget* parent, CQUOR& document, qor::CDrawing* current);
