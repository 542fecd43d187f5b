#pragma once

#include "platform/model/tables/CDimStyle.h"

#include <QtCore/QSize>
#include <QtGui/QIcon>

// The small pictures of the predefined arrowheads in the arrowhead lists, each pointing right at its tip.
QSize DimArrowIconSize();
QIcon DimArrowIcon(qor::IDimStyle::enumDimArrowType type);
