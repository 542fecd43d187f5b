/*
 * Creates the items a new document starts with and changes its current settings. The setters work
 * inside a bracket on the tables' event, whose outermost level also holds a bracket open on the
 * document's event.
 */
#include "platform/model/data/CDataTables.h"

#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"

namespace qor {

void CDataTablesSourceEvent::OnOutermostBegin()
{
    if (m_document) {
        m_document->BeginEvent();
        m_holdsDocument = true;
    }
}

void CDataTablesSourceEvent::OnOutermostEnd()
{
    // The flag is cleared before EndEvent runs, so one EndEvent answers each BeginEvent made here,
    // and without a document neither is called.
    if (std::exchange(m_holdsDocument, false))
        m_document->EndEvent();
}

CDataTables::CDataTables(CData& data, CQuorSourceEvent* document)
    : m_data(data), m_event(document), m_layers(&data), m_ltypes(&data), m_styles(&data), m_dimStyles(&data),
      m_blocks(&data), m_ucs(&data)
{}

CDataTables::~CDataTables() = default;

void CDataTables::CreateDefaults()
{
    // The order follows the references: linetypes come before layer 0, which takes the continuous
    // one, and the text style before the dimension style that points to it.
    krt::CEventBracket bracket(m_event);
    m_byLayer = CLtype::CreateSpecial(CLtype::Kind::ByLayer);
    m_byBlock = CLtype::CreateSpecial(CLtype::Kind::ByBlock);
    m_continuous = CLtype::CreateSpecial(CLtype::Kind::Continuous);
    for (CLtype* ltype : {m_byLayer.get(), m_byBlock.get(), m_continuous.get()})
        m_ltypes.Add(ltype);
    m_layer0 = CLayer::Create("0", color::White, m_continuous.get());
    m_layers.Add(m_layer0.get());
    m_standard = CStyle::Create("Standard", "txt");
    m_styles.Add(m_standard.get());
    TDimStyle standard;
    standard.textStyle = m_standard.get();
    krt::Ref<CDimStyle> dimStyle = CDimStyle::Create("Standard", standard);
    m_dimStyles.Add(dimStyle.get());
    // The current settings share these objects with the special-item members, so changing the
    // current layer later leaves m_layer0 as it is.
    m_curLayer = m_layer0;
    m_curLtype = m_byLayer;
    m_curStyle = m_standard;
    m_curDimStyle = COverriddenDimStyle(dimStyle.get());
}

void CDataTables::SetCurLayer(CLayer* layer)
{
    krt::CEventBracket bracket(m_event);
    m_curLayer = krt::Ref<CLayer>(layer);
}

void CDataTables::SetCurLtype(CLtype* ltype)
{
    krt::CEventBracket bracket(m_event);
    m_curLtype = krt::Ref<CLtype>(ltype);
}

void CDataTables::SetCurStyle(CStyle* style)
{
    krt::CEventBracket bracket(m_event);
    m_curStyle = krt::Ref<CStyle>(style);
}

void CDataTables::SetCurDimStyle(const COverriddenDimStyle& style)
{
    krt::CEventBracket bracket(m_event);
    m_curDimStyle = style;
}

void CDataTables::SetCurColor(std::int16_t color)
{
    krt::CEventBracket bracket(m_event);
    m_curColor = color;
}

void CDataTables::SetCurLineWidth(enumLineWidth width)
{
    krt::CEventBracket bracket(m_event);
    m_curLineWidth = width;
}

void CDataTables::SetLtypeScale(double scale)
{
    krt::CEventBracket bracket(m_event);
    // Setting the same scale again, say 1.0 over 1.0, asks for no regeneration. The request
    // precedes the assignment, but the bracket stays open until the new value is stored.
    if (scale != m_ltypeScale)
        if (CQuorSourceEvent* document = m_data.GetSourceEvent())
            document->NotifyRegenerateAll();
    m_ltypeScale = scale;
}

} // namespace qor
