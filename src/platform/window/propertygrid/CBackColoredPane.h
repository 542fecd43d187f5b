#pragma once

#include <QtWidgets/QWidget>

#include <cstdint>

namespace krt {

// A pane that fills its background with one colour, the window colour until told otherwise: the base the
// property palette lays its combo and grid on.
class CBackColoredPane : public QWidget
{
public:
    CBackColoredPane(std::uint32_t resourceId, QWidget* parent);

    std::uint32_t ResourceId() const { return m_resourceId; }
    void SetBackColor(const QColor& color);

private:
    std::uint32_t m_resourceId;
};

} // namespace krt
