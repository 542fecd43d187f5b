#pragma once

#include <platform/geometry/Rect.h>

class CQUOR;
class CQUORView;
class QPrinter;
class QString;

namespace host {

// What the view shows, as a picture of the view's size in the document's colours; false when it cannot be
// written.
bool ExportViewPicture(CQUOR& cad, CQUORView& view, const QString& path);

// What the view shows, on the printer's page: the view's window widened to the page's proportions, centred, on
// white, with the plot pens.
void PrintView(CQUOR& cad, CQUORView& view, QPrinter& printer, const krt::geom::RECT_2D* area = nullptr);

// The page that the paper panel shows: the view's window less a margin, widened to the proportions of a
// landscape A4 sheet.
krt::geom::RECT_2D PaperOfView(const CQUORView& view);

} // namespace host
