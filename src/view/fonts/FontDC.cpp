/*
 * Keeps one process-wide flag that says whether TrueType fonts may be measured.
 */
#include "view/fonts/FontDC.h"

#include <QGuiApplication>

namespace view {

namespace {
bool g_fontDCOpen = false;
}

bool OpenFontDC()
{
    g_fontDCOpen = QGuiApplication::instance() != nullptr;
    return g_fontDCOpen;
}

void CloseFontDC()
{
    g_fontDCOpen = false;
}

bool IsFontDCOpen()
{
    // Checks the application again, since it may have gone while the flag was still set.
    return g_fontDCOpen && QGuiApplication::instance() != nullptr;
}

} // namespace view
