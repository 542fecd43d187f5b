#pragma once

#include <QtGui/QPixmap>

#include <vector>

namespace qor {
class CObjectFactory;
}

// The pictures of the 20 predefined arrow heads (kinds 0 to 19), drawn from the blocks the dimensions use:
// each shape is generated into a block of its own and its entities are painted, tip at the right, into a
// square of `size` pixels. Kind 20 (a user block) has no picture.
std::vector<QPixmap> MakeArrowPictures(qor::CObjectFactory& factory, int size);
