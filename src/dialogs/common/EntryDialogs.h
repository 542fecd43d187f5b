#pragma once

#include "dialogs/common/CQUORDialog.h"

#include <optional>

class CQUOR;
class QLineEdit;
class QWidget;

// The one way a dialog refuses a field: a message box on the field's window (exclamation icon), then the
// field's whole text is selected and it gets the focus.
void RefuseField(QLineEdit& edit, const krt::String& text, const krt::String& caption);

// The number rule of dialog fields: a number at the start of the text, strictly within +-1e100; a text that
// reads as 0 must hold nothing but digits, signs, points and exponent letters. Nothing when refused.
std::optional<double> ReadFieldNumber(std::string_view text);
// The number rule with a message: "Valore inserito non valido!", and with requirePositive "Il valore deve
// essere positivo." for a value not above 0.
bool CheckEditDouble(QLineEdit& edit, bool requirePositive, double* value);

// The number rule and minimum <= value <= maximum: "Il valore non e' compreso tra ..." outside.
bool CheckEditDoubleRange(QLineEdit& edit, double minimum, double maximum, double* value);
// An oblique angle in the document's unit within +-85 degrees: radians out (above pi taken from the other
// side), and the value as typed. A slant is an angle, not a direction: neither the start angle nor the sense
// of the document's directions applies.
bool CheckEditAngleWithin85(const CQUOR& document, QLineEdit& edit, double* radians, double* typed);

// Asks for one number; 1 after OK (with the value written), 2 after Cancel (value untouched). A value the
// flags refuse keeps the dialog open with its text selected.
int DlgGetDouble(QWidget* parent, const krt::String& caption, double* value, bool allowNegative, bool allowZero,
                 bool allowPositive);

// Yes / yes to all / no / no to all / cancel. Returns 6 (yes), 7 (no) or 2 (cancel); `remembered` carries a
// to-all answer from one question of a run to the next (0 none, 1 yes to all, 2 no to all).
int DlgYesNoAll(QWidget* parent, const krt::String& caption, const krt::String& question, int* remembered);
