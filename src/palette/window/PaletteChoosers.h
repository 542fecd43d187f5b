#pragma once

#include "platform/kit/CPolyValue.h"

class CQUOR;
class QWidget;
namespace qor {
class CBlock;
class CHatchType;
} // namespace qor

// The choosers behind the palette's special list entries and buttons; each runs modally through the modal
// seam and answers null (or false) when cancelled.

// The colour dialog starting at the current value (empty: no colour chosen); OK with no colour chosen leaves
// `chosen` empty.
bool ChooseColor(CQUOR& document, QWidget* parent, const krt::CPolyValue& current, krt::CPolyValue& chosen);
// A block of the drawing for a user arrow head: the blocks that are neither private nor anonymous.
qor::CBlock* ChooseArrowBlock(CQUOR& document, QWidget* parent);
// A hatch pattern, starting at the current one.
const qor::CHatchType* ChooseHatchPattern(CQUOR& document, QWidget* parent, const qor::CHatchType* current);

// Template ids of the two list choosers (what tests answer through the seam).
constexpr unsigned kBlockChooserTemplate = 10260;
constexpr unsigned kHatchChooserTemplate = 10261;
