#pragma once

#include <QtCore/QString>

class CQUOR;

namespace host {

// Puts an image file in the document's graphic drawing as an image entity, placed by its world file when it has
// one, and makes it the current image (the one the calibrations work on); one undo step takes it back. False,
// with the reason, when the file cannot be read.
bool InsertImageFile(CQUOR& document, const QString& path, QString& reason);

// The file types offered when inserting an image.
QString ImageOpenFilter();

} // namespace host
