#pragma once

#include <QtCore/QString>

class CQUOR;

// Reading and writing a document's drawing files, with what a person must be told: why a read or write
// failed, and what a successful read had to leave out or approximate.
namespace host {

struct FileOutcome
{
    bool ok = false;
    QString reason;      // why it failed, in Italian
    QString approximate; // what the reader left out or approximated ("SPLINE: 3, MTEXT: 1"); empty when nothing
};

enum class ReadMode
{
    Load,   // the file becomes the document, its settings included
    Import, // the file's entities join the document
};

FileOutcome ReadDrawing(CQUOR& cad, const QString& path, ReadMode mode);
// Always in world coordinates; selectionOnly writes the selected entities only.
FileOutcome WriteDrawing(const CQUOR& cad, const QString& path, bool selectionOnly);

} // namespace host
