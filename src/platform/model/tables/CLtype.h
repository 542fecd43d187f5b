#pragma once

#include "platform/kit/Ref.h"
#include "platform/model/tables/CTableImp.h"
#include "platform/model/tables/TEXT_3D.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace qor {

// One element of a linetype's pattern: a length (positive a dash, negative a gap, 0 a dot) or a text drawn
// along the line, whose record's point holds the offsets along (x) and across (y) the line.
class ILtypeComplexDash
{
public:
    explicit ILtypeComplexDash(double length) : m_length(length) {}
    ILtypeComplexDash(double length, const TEXT_3D& text) : m_length(length), m_text(text) {}

    bool IsSimple() const noexcept { return !m_text.has_value(); }
    double GetLength() const noexcept { return m_length; }
    const TEXT_3D* GetText() const noexcept { return m_text ? &*m_text : nullptr; }

    friend bool operator==(const ILtypeComplexDash&, const ILtypeComplexDash&) = default;

private:
    double m_length;
    std::optional<TEXT_3D> m_text;
};

// A linetype's pattern, element by element.
class CLtypeComplexDashSeq
{
public:
    void AddDashDouble(double length) { m_dashes.emplace_back(length); }
    void AddDashText(const TEXT_3D& text, double length = 0.0) { m_dashes.emplace_back(length, text); }
    // An element put before the one at `index`; an index past the end appends.
    void InsertDashDouble(std::uint32_t index, double length) { m_dashes.emplace(At(index), length); }
    void InsertDashText(std::uint32_t index, const TEXT_3D& text, double length = 0.0)
    {
        m_dashes.emplace(At(index), length, text);
    }
    // Removes the element at `index`; an index past the end removes nothing.
    void RemoveDash(std::uint32_t index)
    {
        if (index < m_dashes.size())
            m_dashes.erase(At(index));
    }
    std::uint32_t GetNoDashes() const noexcept { return static_cast<std::uint32_t>(m_dashes.size()); }
    const ILtypeComplexDash& GetDash(std::uint32_t index) const { return m_dashes.at(index); }
    // The sum of the absolute lengths of the elements.
    double GetPatternLength() const noexcept;
    void Clear() { m_dashes.clear(); }

    friend bool operator==(const CLtypeComplexDashSeq&, const CLtypeComplexDashSeq&) = default;

private:
    std::vector<ILtypeComplexDash>::iterator At(std::uint32_t index)
    {
        return m_dashes.begin() + std::min<std::size_t>(index, m_dashes.size());
    }

    std::vector<ILtypeComplexDash> m_dashes;
};

// A linetype: a name, a description and a pattern. Continuous, by layer and by block are real linetypes of
// every document, told apart by their kind.
class CLtype final : public ITableItem
{
public:
    enum class Kind : std::uint8_t
    {
        Pattern,
        Continuous,
        ByLayer,
        ByBlock,
    };

    static krt::Ref<CLtype> Create(const krt::String& name, const krt::String& description = {},
                                   const CLtypeComplexDashSeq& dashes = {}, std::uint32_t flags = 0);
    static krt::Ref<CLtype> CreateSpecial(Kind kind);

    Kind GetKind() const noexcept { return m_kind; }
    bool IsContinuous() const noexcept
    {
        return m_kind == Kind::Continuous || (IsPattern() && m_dashes.GetNoDashes() == 0);
    }
    bool IsByLayer() const noexcept { return m_kind == Kind::ByLayer; }
    bool IsByBlock() const noexcept { return m_kind == Kind::ByBlock; }
    bool IsPattern() const noexcept { return m_kind == Kind::Pattern; }

    const krt::String& GetDescription() const noexcept { return m_description; }
    std::uint32_t GetNoDashes() const noexcept { return m_dashes.GetNoDashes(); }
    const ILtypeComplexDash& GetDash(std::uint32_t index) const { return m_dashes.GetDash(index); }
    const CLtypeComplexDashSeq& GetDashSeq() const noexcept { return m_dashes; }
    double GetPatternLength() const noexcept { return m_dashes.GetPatternLength(); }

    // Name, flags and description at once.
    void SetLtype(const krt::String& name, std::uint32_t flags, const krt::String& description);
    void SetDashSeq(const CLtypeComplexDashSeq& dashes);
    // Takes the other linetype's definition (name excepted), keeping this identity.
    void Copy(const CLtype& other);
    // The three special linetypes keep their names.
    bool CanBeRenamed() const override { return IsPattern(); }

protected:
    krt::Ref<ITableItem> NewCopy() const override;
    void AssignValues(const ITableItem& other) override;
    bool EqualValues(const ITableItem& other) const override;
    bool ChangeRegeneratesAll() const override { return true; }
    // The text styles of the pattern's text elements are in use while the linetype is in a table.
    void CountItemUses(int delta) const override;

private:
    CLtype(const krt::String& name, std::uint32_t flags, Kind kind) : ITableItem(name, flags), m_kind(kind) {}
    CLtype(const CLtype& other) = default;
    // Replaces the pattern, moving the uses of its text styles to the new one.
    void ReplaceDashes(const CLtypeComplexDashSeq& dashes);

    Kind m_kind;
    krt::String m_description;
    CLtypeComplexDashSeq m_dashes;
};

class CLtypeTable final : public TTable<CLtype>
{
public:
    explicit CLtypeTable(CData* data) : TTable(data, true) {}
};

} // namespace qor
