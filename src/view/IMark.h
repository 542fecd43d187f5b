#pragma once
#include "platform/kit/IRefCounter.h"

#include <cstdint>

class CQUORView;

// Something every view of a document draws over the picture (grips, polyline directions, previews, snap
// markers, the cursor); the views' mark drawers hold them with their insert flags. Each mark draws itself on a
// view with Draw(CQUORView*, flags): bit Draw set draws, clear erases.
class IMark : public krt::IRefCounter
{
public:
    virtual void Draw(CQUORView* view, std::uint32_t flags) = 0;

protected:
    ~IMark() override = default;
};

// Bits of the flags a mark is added and drawn with.
namespace MarkFlag {
inline constexpr std::uint32_t Draw = 1;            // draw; clear: erase
inline constexpr std::uint32_t Invertible = 2;      // exclusive-or: drawing it again erases it
inline constexpr std::uint32_t Kept = 4;            // kept with the mark and handed back, not tested here
inline constexpr std::uint32_t ErasableInPlace = 8; // restores the pixels it covered
// What an entry of the mark drawer keeps of the flags it was added with.
inline constexpr std::uint32_t StoredMask = Invertible | Kept | ErasableInPlace;
} // namespace MarkFlag
