/*
 * Stores a document's graphic settings and derives from the background a palette, matching pens
 * and the cross-hair's XOR colour. A setter compares, stores, refreshes what depends on the value
 * and only then calls Announce, so a listener that reads back sees the finished state. A
 * background change rebuilds the whole palette from the application's colours, while a cross-hair
 * change touches the XOR colour alone.
 */
#include "core/vars/CQUORGraphVars.h"

#include "core/CSystemVars.h"
#include "platform/model/core/CQuorSourceEvent.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr krt::GColor kWhite{255, 255, 255};
constexpr krt::GColor kBlack{0, 0, 0};
// An entry closer than this to the background is pushed away to about this distance.
constexpr int kVisibleDistance = 16;
// Closer than this, the entry is lightened or darkened instead.
constexpr int kSameColourDistance = 3;

// Slot 0 is never filled from the application's palette, so index 0 is rejected along with
// negatives and anything from 256 up.
bool IsPaletteIndex(long index) noexcept
{
    return index >= 1 && index < static_cast<long>(CQUORGraphVars::kPaletteSize);
}

int Channel(int value) noexcept
{
    return std::clamp(value, 0, 255);
}

} // namespace

CQUORGraphVars::CQUORGraphVars(qor::CQuorSourceEvent* event) : m_event(event)
{
    // Plain copies suffice here: the default background is black, for which AdjustPalette alters
    // no entry, and the default XOR colour is already white.
    for (std::size_t i = 1; i < kPaletteSize; ++i) {
        m_palette[i] = GetSysClrNo(static_cast<long>(i));
        m_pens[i] = GetSysPenNo(static_cast<long>(i));
    }
}

void CQUORGraphVars::Announce(VarId id) const
{
    if (m_event)
        m_event->NotifyVarChanged(static_cast<std::uint32_t>(id));
}

void CQUORGraphVars::SetDeltaPick(std::uint32_t pixels)
{
    if (pixels == m_deltaPick)
        return;
    m_deltaPick = pixels;
    Announce(VarId::DeltaPick);
}

void CQUORGraphVars::SetCrossDim(std::uint32_t size)
{
    if (size == m_crossSize)
        return;
    m_crossSize = size;
    Announce(VarId::CrossHairSize);
}

void CQUORGraphVars::SetMinTextHeight(std::uint32_t pixels)
{
    if (pixels == m_minTextHeight)
        return;
    m_minTextHeight = pixels;
    Announce(VarId::MinTextHeight);
}

void CQUORGraphVars::SetClrGrphWndBkGrnd(krt::GColor colour)
{
    if (colour == m_background)
        return;
    m_background = colour;
    // AdjustPalette ends in RecomputeXor, so the XOR colour also matches the new background before
    // listeners hear of it.
    AdjustPalette();
    Announce(VarId::BackgroundColour);
}

void CQUORGraphVars::SetClrCrossHair(krt::GColor colour)
{
    if (colour == m_crossHair)
        return;
    m_crossHair = colour;
    RecomputeXor();
    Announce(VarId::CrossHairColour);
}

void CQUORGraphVars::SetClrEntSelected(krt::GColor colour)
{
    if (colour == m_selected)
        return;
    m_selected = colour;
    Announce(VarId::SelectedColour);
}

void CQUORGraphVars::SetClrGrid(krt::GColor colour)
{
    if (colour == m_grid)
        return;
    m_grid = colour;
    Announce(VarId::GridColour);
}

void CQUORGraphVars::SetPolyDir(bool show, std::uint32_t colourIndex, std::uint32_t size)
{
    // The three values travel together: one difference stores them all and sends a single
    // announcement.
    if (show == m_showPolyDir && colourIndex == m_polyDirColour && size == m_polyDirSize)
        return;
    m_showPolyDir = show;
    m_polyDirColour = colourIndex;
    m_polyDirSize = size;
    Announce(VarId::PolyDirMarks);
}

const krt::GColor& CQUORGraphVars::GetClrNo(long index) const noexcept
{
    return m_palette[IsPaletteIndex(index) ? static_cast<std::size_t>(index) : 1];
}

const krt::GPen& CQUORGraphVars::GetPenNo(long index) const noexcept
{
    return m_pens[IsPaletteIndex(index) ? static_cast<std::size_t>(index) : 1];
}

void CQUORGraphVars::RecomputeXor() noexcept
{
    // XOR undoes itself, so this colour XORed onto the background yields the cross-hair colour:
    // background 240 and cross-hair 255 give 15, and 240 ^ 15 is 255 again.
    m_xorCrossHair = krt::GColor(static_cast<std::uint8_t>(m_background.Red() ^ m_crossHair.Red()),
                                 static_cast<std::uint8_t>(m_background.Green() ^ m_crossHair.Green()),
                                 static_cast<std::uint8_t>(m_background.Blue() ^ m_crossHair.Blue()));
}

void CQUORGraphVars::AdjustPalette()
{
    // Starting again from the application's entries drops the adjustments for the previous
    // background, which would otherwise add up from change to change.
    for (std::size_t i = 1; i < kPaletteSize; ++i) {
        m_palette[i] = GetSysClrNo(static_cast<long>(i));
        m_pens[i] = GetSysPenNo(static_cast<long>(i));
    }
    const auto ownPen = [this](std::size_t i) { m_pens[i] = krt::GPen(m_palette[i], 1); };
    if (m_background == kWhite) {
        m_palette[7] = kBlack;
        ownPen(7);
    } else if (m_background != kBlack) {
        const int br = m_background.Red(), bg = m_background.Green(), bb = m_background.Blue();
        for (std::size_t i = 1; i < kPaletteSize; ++i) {
            const krt::GColor entry = m_palette[i];
            const int dr = entry.Red() - br, dg = entry.Green() - bg, db = entry.Blue() - bb;
            // At most 3 * 255 * 255 = 195075, well inside 32 bits. The root below is cut to a
            // whole number, so 15.9 counts as 15 and is adjusted.
            const std::int32_t squared = dr * dr + dg * dg + db * db;
            const int d = static_cast<int>(std::sqrt(static_cast<double>(squared)));
            if (d >= kVisibleDistance)
                continue;
            int r, g, b;
            if (d > kSameColourDistance) {
                // The offset from the background is scaled to a length of 16 and added to the
                // entry itself. Background (100, 100, 100) and entry (108, 100, 100) give d = 8,
                // push = 2 and a red of 124. Here d is at least 4, so there is no division by
                // zero.
                const double push = static_cast<double>(kVisibleDistance) / d;
                r = Channel(static_cast<int>(entry.Red() + dr * push));
                g = Channel(static_cast<int>(entry.Green() + dg * push));
                b = Channel(static_cast<int>(entry.Blue() + db * push));
            } else {
                // With almost no offset there is no useful direction to push in, so each channel
                // is halved or doubled: 200 becomes 100, 100 becomes 200. Doubling ends at 127 * 2
                // = 254.
                const auto flip = [](int c) { return c >= 128 ? c / 2 : c * 2; };
                r = Channel(flip(entry.Red()));
                g = Channel(flip(entry.Green()));
                b = Channel(flip(entry.Blue()));
            }
            m_palette[i] =
                krt::GColor(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
            ownPen(i);
        }
    }
    RecomputeXor();
}
