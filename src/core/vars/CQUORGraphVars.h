#pragma once
#include "core/VarId.h"
#include "platform/window/GDrawTools.h"

#include <array>
#include <cstdint>

namespace qor {
class CQuorSourceEvent;
}

// The graphic settings of one document: pick tolerance, cross-hair size, minimum text height, screen colours,
// the polyline-direction marks and the document's palette with its pens, adjusted so that every colour stays
// visible on the background. Setters announce their id only on a change.
class CQUORGraphVars
{
public:
    static constexpr std::size_t kPaletteSize = 256;

    explicit CQUORGraphVars(qor::CQuorSourceEvent* event);
    CQUORGraphVars(const CQUORGraphVars&) = delete;
    CQUORGraphVars& operator=(const CQUORGraphVars&) = delete;
    virtual void AssertValid() const {}

    std::uint32_t GetDeltaPick() const noexcept { return m_deltaPick; }
    void SetDeltaPick(std::uint32_t pixels);
    std::uint32_t GetCrossDim() const noexcept { return m_crossSize; }
    void SetCrossDim(std::uint32_t size);
    std::uint32_t GetMinTextHeight() const noexcept { return m_minTextHeight; }
    void SetMinTextHeight(std::uint32_t pixels);
    // The minimum text height that no text reaches.
    static constexpr std::uint32_t kNoMinTextHeight = 100000;
    void DisactivateMinTextHeight() { SetMinTextHeight(kNoMinTextHeight); }

    krt::GColor GetClrGrphWndBkGrnd() const noexcept { return m_background; }
    // Adjusts the palette to the new background before announcing it.
    void SetClrGrphWndBkGrnd(krt::GColor colour);
    krt::GColor GetClrLogCrossHair() const noexcept { return m_crossHair; }
    // The colour the cross-hair is drawn in over the background (XOR of the two).
    krt::GColor GetClrImpCrossHair() const noexcept { return m_xorCrossHair; }
    void SetClrCrossHair(krt::GColor colour);
    krt::GColor GetClrEntSelected() const noexcept { return m_selected; }
    void SetClrEntSelected(krt::GColor colour);
    krt::GColor GetClrGrid() const noexcept { return m_grid; }
    void SetClrGrid(krt::GColor colour);

    bool GetShowPolyDir() const noexcept { return m_showPolyDir; }
    std::uint32_t GetPolyDirColorIndex() const noexcept { return m_polyDirColour; }
    std::uint32_t GetPolyDirDim() const noexcept { return m_polyDirSize; }
    void SetPolyDir(bool show, std::uint32_t colourIndex, std::uint32_t size);

    // Palette colour of 1..255; any other index gives entry 1.
    const krt::GColor& GetClrNo(long index) const noexcept;
    // Pen of 1..255; any other index gives the pen of entry 1.
    const krt::GPen& GetPenNo(long index) const noexcept;

protected:
    ~CQUORGraphVars() = default;
    void Announce(VarId id) const;

private:
    void AdjustPalette();
    void RecomputeXor() noexcept;

    qor::CQuorSourceEvent* m_event;
    std::uint32_t m_deltaPick = 4;
    std::uint32_t m_crossSize = 20;
    std::uint32_t m_minTextHeight = 3;
    std::array<krt::GColor, kPaletteSize> m_palette{};
    krt::GColor m_background{0, 0, 0};
    krt::GColor m_xorCrossHair{255, 255, 255};
    krt::GColor m_crossHair{255, 255, 255};
    krt::GColor m_selected{255, 0, 0};
    krt::GColor m_grid{255, 255, 255};
    bool m_showPolyDir = false;
    std::uint32_t m_polyDirColour = 5;
    std::uint32_t m_polyDirSize = 20;
    // Pens by value: an entry the background adjusted gets its own pen, the others the application's.
    std::array<krt::GPen, kPaletteSize> m_pens{};
};
