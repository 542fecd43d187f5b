#pragma once

#include "dialogs/common/ColorControls.h"

#include <QtGui/QMouseEvent>

#include <functional>

// A colour swatch that runs its handler when clicked.
class CClickColorStatic : public CQUORColorStatic
{
public:
    explicit CClickColorStatic(QWidget* parent, krt::GColor colour = {});
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
