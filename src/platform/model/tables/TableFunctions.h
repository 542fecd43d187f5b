#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <string_view>

namespace qor {

class CBlock;
class CBlockTable;
class CData;
class CDimStyle;
class CDimStyleTable;
class CLayer;
class CLayerTable;
class CLtype;
class CLtypeTable;
class CStyle;
class CStyleTable;
class CUcs;
class CUcsTable;
struct TDimStyle;

// The main tables of a document (never null for a document).
CLayerTable* GetMainLayerTable(const CData& data);
CLtypeTable* GetMainLtypeTable(const CData& data);
CStyleTable* GetMainStyleTable(const CData& data);
CDimStyleTable* GetMainDimStyleTable(const CData& data);
CBlockTable* GetMainBlockTable(const CData& data);
CUcsTable* GetMainUcsTable(const CData& data);

// By-name lookups, ignoring case: the item or null.
CLayer* FindLayer(const CData& data, std::string_view name);
CLtype* FindLtype(const CData& data, std::string_view name);
CStyle* FindStyle(const CData& data, std::string_view name);
CDimStyle* FindDimStyle(const CData& data, std::string_view name);
CBlock* FindBlock(const CData& data, std::string_view name);
CUcs* FindUcs(const CData& data, std::string_view name);

// The special items every document has.
CLayer* GetLayer0(const CData& data);
CLtype* GetLtypeContinuous(const CData& data);
CStyle* GetStyleStandard(const CData& data);

// Create an item and add it to its main table; the table's reference is the only one left.
CLayer* AddNewLayer(CData& data, const krt::String& name);
CLtype* AddNewLtype(CData& data, const krt::String& name);
CStyle* AddNewStyle(CData& data, const krt::String& name, const krt::String& fontFile);
CDimStyle* AddNewDimStyle(CData& data, const krt::String& name, const TDimStyle& style, std::uint32_t flags);
CBlock* AddNewBlock(CData& data, const krt::String& name);

// The table-name rule: not empty (unless allowEmpty), at most 255 characters, none of < > / \ " : ? | , = `.
bool is_valid_table_name14(std::string_view name, bool allowEmpty);

// Removes every item of the document that nothing uses: layers (but 0 and the current), linetypes (but the
// special ones and the current), text styles (but the standard and current), dimension styles (but the
// current) and blocks that are neither inserted nor nested. Repeats until nothing more goes. Returns the
// number removed.
std::uint32_t PurgeUnusedObjects(CData& data);

} // namespace qor
