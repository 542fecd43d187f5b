/*
 * Finds the entities that meet a quick select criterion and makes them the document's selection.
 * Sources gathers the current selection or the whole drawing, TypeEntries lists the type codes
 * found there, and SetType builds an extractor per fitting entity plus the property rows.
 * SelectAll or SelectByProperty then passes the wanted candidates through Accept and hands the
 * result to Commit. Row indexes refer to the last SetType, so a change of source or type calls for
 * a new SetType before rows are used again. The candidates hold plain entity pointers and must not
 * outlive the entities.
 */
#include "palette/quicksel/CQuickSelModel.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "operations/grips/CGripHandler.h"
#include "palette/extract/CQUORPropEntExtractorFactoryVisitor.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntGroup.h"
#include "platform/model/tables/CLayer.h"

#include <cmath>
#include <set>

using krt::CPolyValue;
using krt::String;
using qor::Str;

bool QuickSelMatches(const krt::CPropertyTypeClass& type, const CPolyValue& a, const CPolyValue& b, QuickSelOp op)
{
    // Ordering has no tolerance, unlike equality below. Each side is read by its own type, so an
    // Int32 value can be held against a Double reference.
    if (op == QuickSelOp::Greater || op == QuickSelOp::Less) {
        const bool integers = a.GetType() == CPolyValue::Int32;
        const double x = integers ? a.GetInt32Value() : a.GetDoubleValue();
        const double y = b.GetType() == CPolyValue::Int32 ? b.GetInt32Value() : b.GetDoubleValue();
        return op == QuickSelOp::Greater ? x > y : x < y;
    }
    if (op != QuickSelOp::Equal && op != QuickSelOp::NotEqual)
        return false;
    const bool wantEqual = op == QuickSelOp::Equal;
    if (a.GetType() == CPolyValue::Double) {
        const double x = a.GetDoubleValue();
        const double y = b.GetDoubleValue();
        // An infinite reference would turn the tolerance test into infinity minus infinity, which
        // is NaN and compares false. Exact comparison lets an infinity equal itself.
        if (!std::isfinite(y)) {
            const bool equal = x == y;
            return wantEqual ? equal : !equal;
        }
        // The caller's exclude flag reverses this result, so with exclude an entity whose value is
        // NaN is picked under both operators.
        if (std::isnan(x))
            return false;
        const auto* shown = dynamic_cast<const krt::CPropertyTypeClass_Dbl*>(&type);
        if (dynamic_cast<const CQUORPropertyTypeClass_DblAngle*>(&type)) {
            // An angle is what its text shows in the document's angle system.
            const bool equal = type.ToString(a) == type.ToString(CPolyValue(y)).view();
            return wantEqual ? equal : !equal;
        }
        // A row with 2 decimals gives a tolerance of 0.005: against 1.00 the value 1.004 is equal
        // and 1.006 is not. Without a decimal count from the type, 6 is used.
        const int decimals = shown ? shown->GetNoDec() : 6;
        const bool equal = std::abs(x - y) <= 0.5 * std::pow(10.0, -decimals);
        return wantEqual ? equal : !equal;
    }
    // ReadReference leaves a typed name as text for pointer rows, so the item's shown name is
    // compared here before AreEqual expects two values of the same kind.
    if (a.GetType() == CPolyValue::Pointer && b.GetType() == CPolyValue::Text) {
        const bool equal = type.ToString(a).EqualsIgnoreCase(b.GetStringValue().view());
        return wantEqual ? equal : !equal;
    }
    const bool equal = type.AreEqual(a, b);
    return wantEqual ? equal : !equal;
}

CQuickSelModel::CQuickSelModel(CQUOR& document) : m_document(document), m_types(document)
{
    m_inSelection = OffersCurrentSelection();
}

CQuickSelModel::~CQuickSelModel() = default;

bool CQuickSelModel::OffersCurrentSelection() const
{
    return !GetSelectedEntCollection(m_document).IsEmpty() && !m_addToCurrent;
}

// Adding to the selection rules out searching in it, so turning this on falls back to the whole
// drawing. Turning it off again does not bring the former source back.
void CQuickSelModel::SetAddToCurrent(bool add)
{
    m_addToCurrent = add;
    if (!OffersCurrentSelection())
        m_inSelection = false;
}

void CQuickSelModel::Sources(qor::CEntCollection& out) const
{
    if (m_inSelection)
        out.AddAll(GetSelectedEntCollection(m_document));
    else
        qor::GetEntireEntCollection(*m_document.GetData(), out);
}

std::vector<std::pair<String, std::uint32_t>> CQuickSelModel::TypeEntries() const
{
    qor::CEntCollection sources;
    Sources(sources);
    std::set<std::uint32_t> codes;
    qor::CEntCollection::Walk walk(sources);
    while (const qor::CEnt* ent = walk.GetNext())
        if (ent->GetUserType()->CanPerform(qor::right::QuickSelect))
            codes.insert(ent->GetUserType()->GetTypeCode(*ent));
    // Code 0 gets no entry of its own, because SetType reads 0 as every code.
    std::vector<std::pair<String, std::uint32_t>> entries;
    for (const std::uint32_t code : codes)
        if (code >= 1)
            entries.emplace_back(m_document.GetRegisteredDesc(static_cast<int>(code)), code);
    std::sort(entries.begin(), entries.end(),
              [](const auto& x, const auto& y) { return x.first.view() < y.first.view(); });
    // Inserted after the sort, so that it stays on top whatever its text is.
    if (codes.size() > 1)
        entries.insert(entries.begin(), {qor::LoadStr(Str::QsMultiple), 0});
    return entries;
}

void CQuickSelModel::SetType(std::uint32_t code)
{
    m_candidates.clear();
    m_candidateEnts.clear();
    m_rows.clear();
    qor::CEntCollection sources;
    Sources(sources);
    qor::CQUORPropEntExtractorFactoryVisitor factory(&m_document, &m_types, false);
    // New property ids may be added only until the first entity that passes the filter has been
    // handled. The call after the loop closes this also when no entity passed.
    m_types.idMaker.AllowNewPropertyInsert(true);
    qor::CEntCollection::Walk walk(sources);
    while (qor::CEnt* ent = walk.GetNext()) {
        const qor::CQuorUserType& type = *ent->GetUserType();
        if ((code != 0 && type.GetTypeCode(*ent) != code) || !type.IsMainEnt(*ent))
            continue;
        // Both vectors grow together, so index i means the same entity in each. SelectByProperty
        // depends on that.
        if (auto extractor = factory.CreateExtractor(ent)) {
            m_candidates.push_back(std::move(extractor));
            m_candidateEnts.push_back(ent);
        }
        m_types.idMaker.AllowNewPropertyInsert(false);
    }
    m_types.idMaker.AllowNewPropertyInsert(false);
    if (m_candidates.empty())
        return;
    m_rows = m_candidates.front()->GetAllProperties();
    // For mixed types the rows are cut down to the ids that every candidate has. Both lists must
    // be in ascending id order, since theirs only moves forward: rows 1, 3, 5 against 1, 4, 5
    // leave 1 and 5. The kept rows are the first candidate's, with its types and labels.
    if (code == 0)
        for (std::size_t i = 1; i < m_candidates.size() && !m_rows.empty(); ++i) {
            const std::vector<krt::TObjectProperty> other = m_candidates[i]->GetAllProperties();
            std::vector<krt::TObjectProperty> kept;
            std::size_t theirs = 0;
            for (const krt::TObjectProperty& row : m_rows) {
                while (theirs < other.size() && other[theirs].id < row.id)
                    ++theirs;
                if (theirs < other.size() && other[theirs].id == row.id)
                    kept.push_back(row);
            }
            m_rows = std::move(kept);
        }
}

String CQuickSelModel::RowLabel(std::size_t row) const
{
    const krt::TObjectProperty& property = m_rows.at(row);
    // Ids with this bit have their name in the id maker; the others carry the id of a string
    // resource.
    if (static_cast<std::uint32_t>(property.id) & 0x200000u)
        return m_types.idMaker.GetPropertyName(property.id);
    return qor::LoadStr(static_cast<Str>(property.labelId));
}

bool CQuickSelModel::IsTextRow(std::size_t row) const
{
    return m_rows.at(row).type->GetCtrlType() == krt::ctEdit;
}

std::vector<QuickSelOp> CQuickSelModel::Operators(std::size_t row) const
{
    const krt::CPropertyTypeClass& type = *m_rows.at(row).type;
    std::vector<QuickSelOp> ops{QuickSelOp::Equal, QuickSelOp::NotEqual};
    // Order makes sense for typed numbers only, so list rows, texts and pointers keep the two
    // equality operators.
    if (type.GetCtrlType() == krt::ctEdit && type.GetType() != krt::ptString && type.GetType() != krt::ptPointer)
        ops.insert(ops.end(), {QuickSelOp::Greater, QuickSelOp::Less});
    return ops;
}

std::vector<std::int64_t> CQuickSelModel::ListValues(std::size_t row, bool& pointers) const
{
    const krt::CPropertyTypeClass& type = *m_rows.at(row).type;
    std::vector<std::int64_t> values;
    if (type.GetType() == krt::ptBool) {
        pointers = false;
        return {0, 1};
    }
    type.EnumValues(values, pointers);
    return values;
}

bool CQuickSelModel::ReadReference(std::size_t row, std::string_view text, CPolyValue& reference) const
{
    const krt::CPropertyTypeClass& type = *m_rows.at(row).type;
    // Any text is accepted here, even one that names no item; it then simply equals nothing in
    // QuickSelMatches.
    if (type.GetType() == krt::ptPointer) {
        reference = CPolyValue(String(text));
        return true;
    }
    return type.FromString(text, reference);
}

void CQuickSelModel::Accept(qor::CEnt& ent, qor::CEntCollection& result) const
{
    const qor::CLayer* layer = ent.GetLayer();
    if (layer && (layer->IsFrozen() || layer->IsLocked() || layer->IsOff()))
        return;
    if (const qor::CDrawing* drawing = ent.GetDrawing(); drawing && drawing->IsLocked())
        return;
    // The host is asked last, so it hears nothing of entities the layer or drawing already keeps
    // out. Without an active operation nothing is accepted.
    IOperation* op = m_document.GetActiveOperation();
    if (!op || !m_document.GetEventNotify().entitySelect(*op, ent))
        return;
    result.Add(&ent);
    const qor::CEntGroup* group = ent.GetGroup();
    // The tests above are made on the group's main entity, and its secondary members follow
    // without their own. Members that are main entities themselves are skipped, as SetType can
    // make them candidates in their own right.
    if (!group || group->GetMainEnt() != &ent)
        return;
    for (std::uint32_t i = 0; i < group->GetNoEnts(); ++i)
        if (qor::CEnt* member = group->GetEnt(i); !member->GetUserType()->IsMainEnt(*member))
            result.Add(member);
}

void CQuickSelModel::SelectAll(bool exclude)
{
    // With exclude the result stays empty, so Commit clears the selection unless the current one
    // is being added.
    qor::CEntCollection result;
    if (!exclude)
        for (qor::CEnt* ent : m_candidateEnts)
            Accept(*ent, result);
    Commit(result);
}

void CQuickSelModel::SelectByProperty(std::size_t row, QuickSelOp op, const CPolyValue& reference, bool exclude)
{
    const krt::TObjectProperty& property = m_rows.at(row);
    qor::CEntCollection result;
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        CPolyValue value;
        m_candidates[i]->GetPropertyValue(property.id, value);
        // Include keeps the matches and exclude the failures: a match (true) differs from exclude
        // = false, a failure (false) from exclude = true.
        if (QuickSelMatches(*property.type, value, reference, op) != exclude)
            Accept(*m_candidateEnts[i], result);
    }
    Commit(result);
}

void CQuickSelModel::Commit(qor::CEntCollection& result)
{
    // The current selection must be copied before the deselect below empties it.
    if (m_addToCurrent)
        result.AddAll(GetSelectedEntCollection(m_document));
    // The grips follow the selection notices, as for any selection.
    NtfyDeselectAll(m_document);
    m_document.GetGripHandler().RemoveAllGrips();
    if (!result.IsEmpty())
        NtfySelectedEnt(m_document, result);
}
