#pragma once

#include "platform/kit/String.h"
#include "platform/window/Messages.h"

#include <QtCore/QPoint>

#include <cstdint>

class QMenu;
class QWidget;

namespace krt {

// A message box with Qt's standard buttons for an mb:: type, through the modal seam; returns the id:: of the
// button pressed (id::Cancel when closed without one). An empty caption takes the icon's title: "Errore" for
// the error icon, "Avvertimento" for the warning icon, "Attenzione" otherwise.
int MessageBox(QWidget* parent, const String& text, const String& caption = {}, std::uint32_t type = mb::Ok);
// The same with the text and the caption by string id (caption id 0: the icon's title).
int MessageBox(QWidget* parent, std::uint32_t textId, std::uint32_t captionId, std::uint32_t type = mb::Ok);
// The title an mb:: type's icon gives a message box without a caption.
String DefaultMessageTitle(std::uint32_t type);

// Opens a popup menu at a screen point, through the modal seam; returns the command id of the chosen action
// (its data() as an integer), 0 when none was chosen.
int TrackPopupMenu(QMenu& menu, QPoint screenPoint);

// Loads Qt's own Italian translations (qtbase_it: the standard buttons "Sì", "Annulla", ...) and installs them
// on the application once; the host may call it too. Returns whether they are installed.
bool InstallQtItalianTranslations();

} // namespace krt
