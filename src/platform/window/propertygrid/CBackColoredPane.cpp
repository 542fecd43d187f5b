/*
 * Colours the pane through its palette: auto-fill paints the Window role, so SetBackColor changes
 * that role in a copy and sets it back.
 */
#include "platform/window/propertygrid/CBackColoredPane.h"

namespace krt {

CBackColoredPane::CBackColoredPane(std::uint32_t resourceId, QWidget* parent)
    : QWidget(parent), m_resourceId(resourceId)
{
    setAutoFillBackground(true);
}

void CBackColoredPane::SetBackColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
}

} // namespace krt
