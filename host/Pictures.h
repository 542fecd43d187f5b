#pragma once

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
void PrintView(CQUOR& cad, CQUORView& view, QPrinter& printer);

} // namespace host
