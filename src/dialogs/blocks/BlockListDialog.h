#pragma once

#include "platform/kit/String.h"

#include <vector>

class CQUOR;
class QWidget;
namespace qor {
class CBlock;
class CData;
} // namespace qor

// The blocks a user may insert or name: those of the main block table that are neither private nor flagged
// (bit 0: generated), in table order.
std::vector<qor::CBlock*> UserBlocks(const qor::CData& data);
// The user block of that name (ignoring case), or null.
qor::CBlock* FindUserBlock(const qor::CData& data, std::string_view name);

// "Blocchi definiti": the user blocks by name, sorted; the first whose name begins with `preselect`
// (ignoring case) is chosen. With a selection required, OK on no selection does nothing. True when a block
// was chosen, given in `block`.
bool RunSelectBlockDialog(CQUOR* document, QWidget* parent, const char* preselect, bool requireSelection,
                          qor::CBlock** block);
