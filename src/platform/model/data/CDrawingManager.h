#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace qor {

class CData;
class CDrawing;
class CDrawingType;
class CEntCollection;

// The drawings of a document in display order (position 0 is drawn first), the drawing types the host
// registered, and the active drawing of each type (new entities go there). Adding, removing and reordering
// are announced through the document's event (changed drawings, order changed).
class CDrawingManager
{
public:
    explicit CDrawingManager(CData& data);
    CDrawingManager(const CDrawingManager&) = delete;
    CDrawingManager& operator=(const CDrawingManager&) = delete;
    ~CDrawingManager();

    CData& GetData() const noexcept { return m_data; }

    // --- types
    // Registers the type and gives it back; a type of the same id registered before stays and is given back
    // instead (null for a null type).
    CDrawingType* AddDrawingType(CDrawingType* type);
    std::uint32_t GetNoDrawingTypes() const noexcept { return static_cast<std::uint32_t>(m_types.size()); }
    CDrawingType* GetDrawingTypeAtPos(std::uint32_t pos) const { return m_types.at(pos).get(); }
    CDrawingType* FindDrawingType(std::uint32_t typeId) const;

    // --- drawings
    std::uint32_t GetNoDrawings() const noexcept { return static_cast<std::uint32_t>(m_drawings.size()); }
    CDrawing* GetDrawingAtPos(std::uint32_t pos) const { return m_drawings.at(pos).get(); }
    // Position of the drawing, or -1.
    std::int32_t GetDrawingPos(const CDrawing* drawing) const;
    bool IsDrawingPresent(const CDrawing* drawing) const { return GetDrawingPos(drawing) >= 0; }
    // Makes a drawing of the type and appends it. activate makes it the active drawing of its type;
    // announce false adds it silently. A drawing of that type and name (ignoring case) that the manager holds
    // already is given back instead, unchanged but for activate. A type id the host has not registered gives a drawing
    // of that id with default rights (FindDrawingType still answers null for it).
    CDrawing* AddDrawing(std::uint32_t typeId, const krt::String& name, bool visible, bool locked, bool activate,
                         bool announce);
    // Appends an existing drawing (undo); false when it is present already.
    bool AddDrawing(CDrawing* drawing);
    // Takes the drawing out (its entities stay in it, for undo); the active drawing of its type passes on
    // to the first other drawing of the type.
    bool RemoveDrawing(CDrawing* drawing);
    // Puts the listed drawings in that order; drawings not listed keep their relative order after them.
    void ChangeOrder(const std::vector<CDrawing*>& order);
    CDrawing* FindDrawing(std::uint32_t typeId, std::string_view name) const;
    std::vector<CDrawing*> GetAllDrawingsForType(std::uint32_t typeId) const;
    // The type's name followed by the first number that makes it differ, ignoring case, from every taken name.
    krt::String GetNewSuitableName(const CDrawingType* type, const std::vector<krt::String>& taken) const;

    // --- active drawings, one per type
    CDrawing* GetActiveDrawing(std::uint32_t typeId) const;
    void SetActiveDrawing(CDrawing* drawing);
    std::vector<CDrawing*> GetActiveDrawings() const;

    // Every entity of every drawing, in drawing order then table order.
    void CollectEnts(CEntCollection& out) const;

private:
    CDrawingType* TypeForNewDrawing(std::uint32_t typeId);

    CData& m_data;
    std::vector<krt::Ref<CDrawingType>> m_types;
    std::vector<krt::Ref<CDrawingType>> m_standInTypes; // for type ids the host has not registered
    std::vector<krt::Ref<CDrawing>> m_drawings;
    std::vector<krt::Ref<CDrawing>> m_active; // one per type that has one
};

} // namespace qor
