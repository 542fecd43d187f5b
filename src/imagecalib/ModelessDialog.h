#pragma once

class QWidget;

// Closes a modeless dialog of a calibration or of the adaptation. Its owner closes it from inside the dialog's own
// handlers (OK, Annulla, Esegui), so it is hidden and disabled at once, the keyboard goes back to its parent when
// the dialog had it, and the object is deleted only once control is back in the event loop. Null is allowed.
void CloseModelessDialog(QWidget* dialog);
