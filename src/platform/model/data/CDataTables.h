#pragma once

#include "platform/kit/CSourceEvent.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/CUcs.h"

namespace qor {

class CData;
class CQuorSourceEvent;

// The source event of the tables: it brackets every batch of table changes (table dialogs listen to it).
// Its brackets also open one on the document's event, so the two nest in either order and the document's
// listeners hear table changes (with regenerate-all) when the outermost of both closes.
class CDataTablesSourceEvent final : public krt::CSourceEvent
{
public:
    explicit CDataTablesSourceEvent(CQuorSourceEvent* document) noexcept : m_document(document) {}

private:
    void OnOutermostBegin() override;
    void OnOutermostEnd() override;

    CQuorSourceEvent* m_document;
    bool m_holdsDocument = false;
};

// The tables of a document and its current settings (layer, linetype, text style, dimension style, colour,
// line width, linetype scale). Every document has layer 0, the continuous, by-layer and by-block linetypes
// and the standard text and dimension styles from its creation.
class CDataTables
{
public:
    CDataTables(CData& data, CQuorSourceEvent* document);
    CDataTables(const CDataTables&) = delete;
    CDataTables& operator=(const CDataTables&) = delete;
    ~CDataTables();

    CDataTablesSourceEvent& GetDataTablesSourceEvent() noexcept { return m_event; }

    CLayerTable& GetLayerTable() noexcept { return m_layers; }
    CLtypeTable& GetLtypeTable() noexcept { return m_ltypes; }
    CStyleTable& GetStyleTable() noexcept { return m_styles; }
    CDimStyleTable& GetDimStyleTable() noexcept { return m_dimStyles; }
    CBlockTable& GetBlockTable() noexcept { return m_blocks; }
    CUcsTable& GetUcsTable() noexcept { return m_ucs; }

    CLayer* GetLayer0() const noexcept { return m_layer0.get(); }
    CLtype* GetLtypeContinuous() const noexcept { return m_continuous.get(); }
    CLtype* GetLtypeByLayer() const noexcept { return m_byLayer.get(); }
    CLtype* GetLtypeByBlock() const noexcept { return m_byBlock.get(); }
    CStyle* GetStyleStandard() const noexcept { return m_standard.get(); }

    // Adds the special items every document has and makes them current (called once by CData).
    void CreateDefaults();

    // The current settings; each setter brackets the tables' event (the controller announces variables).
    CLayer* GetCurLayer() const noexcept { return m_curLayer.get(); }
    void SetCurLayer(CLayer* layer);
    CLtype* GetCurLtype() const noexcept { return m_curLtype.get(); }
    void SetCurLtype(CLtype* ltype);
    CStyle* GetCurStyle() const noexcept { return m_curStyle.get(); }
    void SetCurStyle(CStyle* style);
    const COverriddenDimStyle& GetCurDimStyle() const noexcept { return m_curDimStyle; }
    void SetCurDimStyle(const COverriddenDimStyle& style);
    std::int16_t GetCurColor() const noexcept { return m_curColor; }
    void SetCurColor(std::int16_t color);
    enumLineWidth GetCurLineWidth() const noexcept { return m_curLineWidth; }
    void SetCurLineWidth(enumLineWidth width);
    double GetLtypeScale() const noexcept { return m_ltypeScale; }
    void SetLtypeScale(double scale);

private:
    CData& m_data;
    CDataTablesSourceEvent m_event;
    CLayerTable m_layers;
    CLtypeTable m_ltypes;
    CStyleTable m_styles;
    CDimStyleTable m_dimStyles;
    CBlockTable m_blocks;
    CUcsTable m_ucs;
    krt::Ref<CLayer> m_layer0;
    krt::Ref<CLtype> m_continuous;
    krt::Ref<CLtype> m_byLayer;
    krt::Ref<CLtype> m_byBlock;
    krt::Ref<CStyle> m_standard;
    krt::Ref<CLayer> m_curLayer;
    krt::Ref<CLtype> m_curLtype;
    krt::Ref<CStyle> m_curStyle;
    COverriddenDimStyle m_curDimStyle;
    std::int16_t m_curColor = color::ByLayer;
    enumLineWidth m_curLineWidth = lwByLayer;
    double m_ltypeScale = 1.0;
};

} // namespace qor
