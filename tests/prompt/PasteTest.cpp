// Pasting into the command line with Ctrl+V: the clipboard's text is typed where the caret is, and a clipboard
// without text changes nothing, whatever the line went through before.
#include "platform/window/GInput.h"
#include "support/Drafting.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>

namespace {

class Paste : public qor::test::Drafting
{
protected:
    void PasteKey() { krt::GInput::Key('V', Qt::ControlModifier); }
};

TEST_F(Paste, TypesTheClipboardsTextAndNothingFromAnEmptyClipboard)
{
    QApplication::clipboard()->clear();
    Type("⏎");
    PasteKey();
    EXPECT_EQ(Line(), "Comando: ");
    QApplication::clipboard()->setText(QStringLiteral("_line"));
    PasteKey();
    EXPECT_EQ(Line(), "Comando: _line");
    Type("⏎");
    EXPECT_EQ(Line(), "Specificare primo punto: ");
}

} // namespace
