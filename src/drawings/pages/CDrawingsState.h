#pragma once
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CQUOR;
namespace qor {
class CDrawing;
class CDrawingManager;
class CDrawingType;
} // namespace qor

// The drawing types the drawings page offers, by id.
namespace drawingtype {
constexpr std::uint32_t Graphic = 0;
constexpr std::uint32_t NamedEntities = 1;
constexpr std::uint32_t Terrain = 2;
constexpr std::uint32_t Road = 4;
} // namespace drawingtype

// One drawing as the drawings page edits it: the values the user changes, kept apart from the model until OK.
// A new record owns a stand-by drawing (never in the manager) so that type queries work alike for new and
// existing records.
class CDrawingRecord
{
public:
    enum class Status : std::uint32_t
    {
        Existing = 0,
        New = 1,
        Deleted = 2,
    };

    // An existing drawing, with its present values.
    explicit CDrawingRecord(qor::CDrawing* drawing);
    // A new drawing named so, on a stand-by drawing.
    CDrawingRecord(krt::Ref<qor::CDrawing> standBy, const krt::String& name);

    qor::CDrawing* GetDrawing() const noexcept { return m_drawing.get(); }
    Status GetStatus() const noexcept { return m_status; }
    bool IsLive() const noexcept { return m_status != Status::Deleted; }
    bool IsNew() const noexcept { return m_status == Status::New; }

    // The type's id, -1 without a drawing or type.
    std::int32_t GetTypeId() const;
    bool GetTypeName(krt::String& name) const;
    qor::CDrawingType* GetType() const;
    bool CanModify() const;
    bool CanDelete() const;
    bool CanDeleteCurrent() const;
    bool MayHoldEntities() const;
    std::uint32_t GetNoEnts() const;
    bool IsReferenced() const;
    bool NotifierAllowsRemove() const;

    const krt::String& GetName() const noexcept { return m_name; }
    void SetName(const krt::String& name) { m_name = name; }
    bool IsVisible() const noexcept { return m_visible; }
    void SetVisible(bool on) noexcept { m_visible = on; }
    bool IsLocked() const noexcept { return m_locked; }
    void SetLocked(bool on) noexcept { m_locked = on; }
    bool IsHidden() const noexcept { return m_hidden; }
    bool UseColor() const noexcept { return m_useColor; }
    void SetUseColor(bool on) noexcept { m_useColor = on; }
    std::uint32_t GetColor() const noexcept { return m_color; }
    void SetColor(std::uint32_t color) noexcept { m_color = color; }
    const void* GetTypeIcon() const noexcept { return m_icon; }

private:
    friend class CDrawingsState;

    krt::Ref<qor::CDrawing> m_drawing;
    std::uint32_t m_typeId = 0;
    Status m_status = Status::Existing;
    krt::String m_name;
    bool m_visible = true;
    bool m_locked = false;
    bool m_hidden = false;
    bool m_useColor = false;
    std::uint32_t m_color = 1;
    const void* m_icon = nullptr;
    std::uint32_t m_token = 0;
};

// The drawings page's private copy of a document's drawings: loaded once per opening, edited freely, written
// into the drawing manager at OK as one undo step (Apply), or put back at Cancel (Rollback).
class CDrawingsState
{
public:
    explicit CDrawingsState(CQUOR* quor);
    CDrawingsState(const CDrawingsState&) = delete;
    CDrawingsState& operator=(const CDrawingsState&) = delete;
    ~CDrawingsState();

    // The live records in record order: GetFirstLive, then GetNextLive until it answers null.
    bool GetFirstLive(std::size_t& index) const;
    CDrawingRecord* GetNextLive(std::size_t& index) const;
    // Every record, deleted ones included, in record order.
    const std::vector<std::unique_ptr<CDrawingRecord>>& Records() const noexcept { return m_records; }

    // A live record of the type bears the name, ignoring case.
    bool FindLiveRecord(std::int32_t typeId, const krt::String& name) const;
    CDrawingRecord* GetCurrent(std::int32_t typeId) const;
    CDrawingRecord* GetCurrent(const CDrawingRecord& record) const { return GetCurrent(record.GetTypeId()); }
    bool IsCurrent(const CDrawingRecord& record) const { return GetCurrent(record) == &record; }
    void SetCurrent(CDrawingRecord* record);
    qor::CDrawingType* FindDrawingType(std::int32_t typeId) const;

    // A new record of the type (or like another record), made current; null when the type refuses it.
    CDrawingRecord* AddNewDrawing(qor::CDrawingType* type);
    CDrawingRecord* AddNewDrawingLike(CDrawingRecord* source);
    // False when the record's type has no current record, or the record is current and its type forbids
    // deleting the current drawing; the page checks everything else first.
    bool RemoveRecord(CDrawingRecord* record);
    // False for a name empty after trimming or borne by another live record of the type.
    bool RenameRecord(CDrawingRecord* record, const krt::String& text);
    krt::String GetNewSuitableName(const qor::CDrawingType* type) const;

    void SetVisibleForType(std::int32_t typeId, bool on);
    void SetLockedForType(std::int32_t typeId, bool on);
    void SetUseColorForType(std::int32_t typeId, bool on);
    void SetColorForType(std::int32_t typeId, std::uint32_t color);
    // out is the first live record's value; true when every live record of the type shares it. Without a live
    // record, visible answers true (out true) and the others false (out unset).
    bool GetCommonVisible(std::int32_t typeId, bool& out) const;
    bool GetCommonLocked(std::int32_t typeId, bool& out) const;
    bool GetCommonUseColor(std::int32_t typeId, bool& out) const;
    bool GetCommonColor(std::int32_t typeId, std::uint32_t& out) const;
    bool HasNoNamedEntityDrawing() const;

    bool GetTreeView() const noexcept { return m_treeView; }
    void SetTreeView(bool on) noexcept { m_treeView = on; }

    // Writes every record into the manager, the given order (nulls allowed) becoming the drawing order, inside
    // one bracket of the document's event, and hands one undo record to the controller (also when nothing
    // changed).
    void Apply(const std::vector<CDrawingRecord*>& order);
    // Gives back what the new records took and puts every drawing back as it was at load.
    void Rollback();

    qor::CDrawingManager& GetManager() const noexcept { return *m_manager; }
    CQUOR* GetQUOR() const noexcept { return m_quor; }

private:
    CDrawingRecord* Accept(std::unique_ptr<CDrawingRecord> record);
    template <class Get, class T>
    bool GetCommon(std::int32_t typeId, Get get, T& out) const;
    template <class Set>
    void SetForType(std::int32_t typeId, Set set);

    std::vector<std::unique_ptr<CDrawingRecord>> m_records;
    std::vector<CDrawingRecord*> m_current; // at most one per type id
    std::vector<qor::CDrawing*> m_activeAtLoad;
    qor::CDrawingManager* m_manager;
    CQUOR* m_quor;
    // One memento per drawing present at load, in load order; null once used.
    std::vector<std::pair<krt::Ref<qor::CDrawing>, krt::Ref<krt::IMemento>>> m_loadMementos;
    bool m_treeView = false;
};
