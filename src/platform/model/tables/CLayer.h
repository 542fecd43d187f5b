#pragma once

#include "platform/kit/Ref.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/tables/CTableImp.h"

namespace qor {

class CLtype;

// A layer: its colour, linetype and line width are what by-layer entities take. Flags: 1 frozen, 4 locked,
// 0x80 off. Layer 0 is the neutral layer: entities on it inside a block take the insert's layer.
class CLayer final : public ITableItem
{
public:
    static krt::Ref<CLayer> Create(const krt::String& name, std::int16_t color = color::White, CLtype* ltype = nullptr,
                                   enumLineWidth width = lwDefault, std::uint32_t flags = 0);

    bool IsOff() const noexcept { return (GetFlags() & layerflag::Off) != 0; }
    void SetOff(bool off);
    bool IsFrozen() const noexcept { return (GetFlags() & layerflag::Frozen) != 0; }
    bool IsThawed() const noexcept { return !IsFrozen(); }
    void SetFrozen(bool frozen);
    bool IsLocked() const noexcept { return (GetFlags() & layerflag::Locked) != 0; }
    void SetLocked(bool locked);
    // The neutral layer, named "0".
    bool IsLayer0() const;

    std::int16_t GetColor() const noexcept { return m_color; }
    void SetColor(std::int16_t color);
    CLtype* GetLtype() const noexcept { return m_ltype.get(); }
    void SetLtype(CLtype* ltype);
    enumLineWidth GetLineWidth() const noexcept { return m_lineWidth; }
    void SetLineWidth(enumLineWidth width);
    bool IsPlottable() const noexcept { return m_plot; }
    void SetPlottable(bool plot);

    // Sets everything at once, announced as one change.
    void SetLayer(const krt::String& name, std::uint32_t flags, std::int16_t color, CLtype* ltype, enumLineWidth width);

protected:
    krt::Ref<ITableItem> NewCopy() const override;
    void AssignValues(const ITableItem& other) override;
    bool EqualValues(const ITableItem& other) const override;
    bool ChangeRegeneratesAll() const override { return true; }
    void CountItemUses(int delta) const override;

private:
    CLayer(const krt::String& name, std::uint32_t flags);
    CLayer(const CLayer& other);
    ~CLayer() override;

    std::int16_t m_color = color::White;
    enumLineWidth m_lineWidth = lwDefault;
    bool m_plot = true;
    krt::Ref<CLtype> m_ltype;
};

class CLayerTable final : public TTable<CLayer>
{
public:
    explicit CLayerTable(CData* data) : TTable(data, true) {}
};

} // namespace qor
