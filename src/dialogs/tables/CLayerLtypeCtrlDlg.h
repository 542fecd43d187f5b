#pragma once

#include "platform/kit/IMemento.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/model/core/CHandleObjectCollection.h"
#include "platform/model/core/ModelTypes.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class CQUOR;
namespace qor {
class CData;
class CLayer;
class CLayerTable;
class CLtype;
class CLtypeTable;
class ITableItem;
enum class Str : std::uint32_t;
} // namespace qor

// The model behind the layer and linetype manager: one object for one run of the sheet. Every edit goes
// straight into the drawing's layer and linetype tables, so that every list and page sees it; the start state
// of every item is kept as a memento, so that the run ends either as one undo record (Apply) or as if it never
// happened (Revert). It never opens a window: refusals go to the sink that the shown page installs.
class CLayerLtypeCtrlDlg : public krt::IRefCounter
{
public:
    // Where the controller's warnings go (the page shown installs itself).
    class IMsgNotification
    {
    public:
        virtual ~IMsgNotification() = default;
        virtual void ShowMessage(const krt::String& caption, const krt::String& text, std::uint32_t flags) = 0;
    };

    // The outcome of a layer template import or export: on failure, the message that says which file and why.
    struct FileOutcome
    {
        bool ok = true;
        krt::String message;
        explicit operator bool() const noexcept { return ok; }
    };

    explicit CLayerLtypeCtrlDlg(CQUOR& document);

    CQUOR& GetQUOR() const noexcept { return *m_document; }
    qor::CData& GetData() const noexcept { return *m_data; }

    void SetMsgNotification(IMsgNotification* sink) noexcept { m_sink = sink; }
    // Shows the two texts through the sink with the flags; nothing while no sink is installed.
    void ShowMessage(std::uint32_t captionId, std::uint32_t textId, std::uint32_t flags) const;
    void ShowMessage(const krt::String& text) const;

    // Ends the run: exactly one of the two, once.
    void Apply();
    void Revert();
    bool HasEnded() const noexcept { return m_ended; }

    // --- the layers selected in the layer list
    void AddSelectedLayer(qor::CLayer* layer);
    void RemoveSelectedLayer(qor::CLayer* layer);
    void ClearSelectedLayers();
    std::uint32_t GetNoSelectedLayers() const noexcept { return m_selectedLayers.GetNoElems(); }
    qor::CLayer* GetSelectedLayer(std::uint32_t index) const;

    // --- what the selected layers share (false when they differ or nothing is selected)
    bool GetCommonColor(std::uint16_t& colour) const;
    bool GetCommonLtype(qor::CLtype*& ltype) const;
    bool GetCommonLineWidth(qor::enumLineWidth& width) const;
    // The AND and the OR of the selected layers' flags; both 0 without a selection.
    void GetSelectedFlags(std::uint32_t& all, std::uint32_t& any) const;

    // --- changes of every selected layer
    void SetSelectedColor(std::int16_t colour);
    void SetSelectedLtype(qor::CLtype* ltype);
    void SetSelectedLineWidth(qor::enumLineWidth width);
    void SetSelectedLocked(bool locked);
    void SetSelectedOff(bool off);
    // False when the pending current layer was among them (it stays thawed; the others freeze).
    bool SetSelectedFrozen(bool frozen);

    // --- the layer table
    bool MakeSelectedLayerCurrent();
    qor::CLayer* NewLayer();
    void DeleteSelectedLayers();
    qor::CLayer* GetCurrentLayer() const noexcept { return m_currentLayer.get(); }
    // With exactly one layer selected: whether its name differs (case counts) from its name at the start,
    // or it was made in this run.
    bool IsLayerNameChanged(std::string_view name) const;
    // What layer names are allowed here: every item of the drawing is counted whose name equals the text.
    std::uint32_t CountLayersNamed(std::string_view name) const;

    // --- linetypes
    qor::CLtype* GetSelectedLtype() const noexcept { return m_selectedLtype.get(); }
    void SetSelectedLtypeItem(qor::CLtype* ltype);
    qor::CLtype* GetCurrentLtype() const noexcept { return m_currentLtype.get(); }
    static bool IsLtypeEditable(const qor::CLtype* ltype);
    bool MakeSelectedLtypeCurrent();
    bool DeleteSelectedLtype();
    // Brings a linetype read from a file into the drawing: a same-named editable linetype takes its definition
    // in place (every user keeps referring to it); a same-named special one (Continuous, by layer, by block,
    // external) is left alone; any other is added.
    void AddLoadedLtype(qor::CLtype* ltype);
    bool IsLtypeNameChanged(std::string_view name) const;
    double GetNewLtypeScale() const noexcept { return m_newScale; }
    void SetNewLtypeScale(double scale) noexcept { m_newScale = scale; }
    double GetStartLtypeScale() const noexcept { return m_startScale; }

    // --- layer templates (".lyt"); a refused file changes nothing
    FileOutcome ImportLayers(std::string_view path);
    FileOutcome ExportLayers(std::string_view path) const;

    // Items added and removed so far (for tests and the pages).
    const qor::CHandleObjectCollection& GetAddedLayers() const noexcept { return m_addedLayers; }
    const qor::CHandleObjectCollection& GetRemovedLayers() const noexcept { return m_removedLayers; }

private:
    ~CLayerLtypeCtrlDlg() override;

    // The start state of one item that existed when the run began.
    template <class Item>
    struct Start
    {
        krt::Ref<Item> item;
        krt::Ref<krt::IMemento> memento; // null once consumed
        krt::String name;
    };
    template <class Item>
    class StartStates
    {
    public:
        void Keep(Item* item);
        Start<Item>* Find(const qor::ITableItem* item);
        const Start<Item>* Find(const qor::ITableItem* item) const;
        std::vector<Start<Item>>& All() noexcept { return m_states; }

    private:
        std::vector<Start<Item>> m_states;
        std::unordered_map<const qor::ITableItem*, std::size_t> m_index;
    };

    void Warn(qor::Str text) const;
    bool IsLayerDeletable(const qor::CLayer& layer) const;
    // Applies a change to every selected layer, in selection order.
    template <class Change>
    void ForEachSelected(Change&& change) const;

    CQUOR* m_document;
    qor::CData* m_data;
    qor::CLayerTable* m_layers;
    qor::CLtypeTable* m_ltypes;
    IMsgNotification* m_sink = nullptr;
    qor::CHandleObjectCollection m_selectedLayers;
    qor::CHandleObjectCollection m_addedLayers;
    qor::CHandleObjectCollection m_removedLayers;
    StartStates<qor::CLayer> m_layerStarts;
    krt::Ref<qor::CLayer> m_currentLayer;
    qor::CHandleObjectCollection m_addedLtypes;
    qor::CHandleObjectCollection m_removedLtypes;
    StartStates<qor::CLtype> m_ltypeStarts;
    krt::Ref<qor::CLtype> m_currentLtype;
    krt::Ref<qor::CLtype> m_selectedLtype;
    double m_startScale;
    double m_newScale;
    bool m_ended = false;
};
