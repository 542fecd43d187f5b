#pragma once

#include "dialogs/common/CQUORDialog.h"

#include <QtGui/QValidator>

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

// The whole text, trimmed of blanks at both ends when asked; an empty one gives "Il campo non puo' essere vuoto".
bool GetEditTextNotEmpty(QLineEdit& edit, krt::String* text, bool trim);
bool CheckEditNotEmpty(QLineEdit& edit, bool trim);

// Asks for one number; 1 after OK (with the value written), 2 after Cancel (value untouched). A value the
// flags refuse keeps the dialog open with its text selected.
int DlgGetDouble(QWidget* parent, const krt::String& caption, double* value, bool allowNegative, bool allowZero,
                 bool allowPositive);

// Asks for one number within minimum and maximum (both inclusive); as DlgGetDouble otherwise.
int DlgGetDoubleRange(QWidget* parent, const krt::String& caption, double* value, double minimum, double maximum);
// Asks for two numbers under their labels, each with its own allowed signs (the flags in pairs by kind: first
// value, then second). Both are written only when both pass; a refused one gets the focus with its text
// selected. `running`, when given, holds the dialog while it runs and is null afterwards.
int DlgGetTwoDouble(QWidget* parent, krt::GDlg** running, const krt::String& caption, const krt::String& label1,
                    const krt::String& label2, double* value1, double* value2, bool allowNegative1, bool allowNegative2,
                    bool allowZero1, bool allowZero2, bool allowPositive1, bool allowPositive2);
// Asks for an integer within minimum and maximum (both inclusive); only digits can be typed.
int DlgGetLong(QWidget* parent, const krt::String& caption, int* value, int minimum, int maximum);

// Yes / yes to all / no / no to all / cancel. Returns 6 (yes), 7 (no) or 2 (cancel); `remembered` carries a
// to-all answer from one question of a run to the next (0 none, 1 yes to all, 2 no to all).
int DlgYesNoAll(QWidget* parent, const krt::String& caption, const krt::String& question, int* remembered);

// Keeps a table name (layer, block, style, linetype) legal while it is typed; `error` tells the user why a name
// was refused.
class CACADValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // A legal name is acceptable; any other text may still be on its way to one.
    State validate(QString& input, int& position) const override;
    static bool isValid(std::string_view name);
    // "Nome del piano non valido. ..." in a message box on the window.
    static void error(QWidget* window);
};
