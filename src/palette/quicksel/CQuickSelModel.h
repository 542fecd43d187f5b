#pragma once

#include "palette/types/CQUORPropertyTypes.h"
#include "platform/window/propertygrid/IPropExtractor.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CQUOR;
namespace qor {
class CEnt;
class CEntCollection;
} // namespace qor

// The comparison operators of quick select.
enum class QuickSelOp : std::int32_t
{
    Equal = 0,
    NotEqual = 1,
    Greater = 2,
    Less = 3,
};

// Whether an entity's value a compares with the reference b as the operator says, under the row's type.
// Numbers are equal within half the last decimal the row shows, and "<>" is exactly the negation of "=" (a
// value that is not a number satisfies neither against a number); items of the document compare as the
// type compares them (patterns and codes by name), a typed name against an item's name, case aside.
bool QuickSelMatches(const krt::CPropertyTypeClass& type, const krt::CPolyValue& a, const krt::CPolyValue& b,
                     QuickSelOp op);

// What quick select works on, without its window: where to look, the type codes found there, the candidate
// extractors of the chosen type and the rows they share, and the selection built from a criterion. It
// records no undo step: it only changes the selection.
class CQuickSelModel
{
public:
    explicit CQuickSelModel(CQUOR& document);
    ~CQuickSelModel();

    // Where to look: the current selection is offered when there is one and the result is not added to it.
    bool OffersCurrentSelection() const;
    void SetLookInSelection(bool inSelection) { m_inSelection = inSelection && OffersCurrentSelection(); }
    bool LooksInSelection() const noexcept { return m_inSelection; }
    void SetAddToCurrent(bool add);
    bool AddsToCurrent() const noexcept { return m_addToCurrent; }

    // The type codes of the entities looked at that quick select may work on; "Multiplo" (0) first when
    // there are several.
    std::vector<std::pair<krt::String, std::uint32_t>> TypeEntries() const;
    // Makes the candidates of a type code (0: every code) and the rows they share.
    void SetType(std::uint32_t code);
    const std::vector<krt::TObjectProperty>& Rows() const noexcept { return m_rows; }
    krt::String RowLabel(std::size_t row) const;
    std::size_t GetNoCandidates() const noexcept { return m_candidates.size(); }

    // The operators a row offers and the values its list offers (with whether they are pointers).
    std::vector<QuickSelOp> Operators(std::size_t row) const;
    bool IsTextRow(std::size_t row) const;
    std::vector<std::int64_t> ListValues(std::size_t row, bool& pointers) const;
    // A typed reference read with the row's type; false when the type refuses the text.
    bool ReadReference(std::size_t row, std::string_view text, krt::CPolyValue& reference) const;

    // The new selection: every candidate (include) or none (exclude); or those whose value of the row
    // compares with the reference as wanted (fail it, with exclude). The current selection is added when asked.
    void SelectAll(bool exclude);
    void SelectByProperty(std::size_t row, QuickSelOp op, const krt::CPolyValue& reference, bool exclude);

    CQUORPropertyTypes& Types() noexcept { return m_types; }

private:
    void Sources(qor::CEntCollection& out) const;
    // Frozen, locked and off layers, locked drawings and the host's veto keep an entity out; a group's main
    // entity brings its secondary members.
    void Accept(qor::CEnt& ent, qor::CEntCollection& result) const;
    void Commit(qor::CEntCollection& result);

    CQUOR& m_document;
    CQUORPropertyTypes m_types;
    std::vector<std::unique_ptr<krt::IPropExtractor>> m_candidates;
    std::vector<qor::CEnt*> m_candidateEnts;
    std::vector<krt::TObjectProperty> m_rows;
    bool m_inSelection = false;
    bool m_addToCurrent = false;
};
