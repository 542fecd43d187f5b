#pragma once

#include "platform/kit/IRefCounter.h"
#include "platform/kit/String.h"

namespace qor {

// The base of the fonts texts are drawn with (the system's fonts derive from it). The model measures texts
// through it; metrics are integers in the font's own height units, of which the cap height is one text
// height.
class ICADFont : public krt::IRefCounter
{
public:
    // The name the font table finds it by (a file name or a family).
    const krt::String& GetName() const noexcept { return m_name; }

    // The three metrics: cap height (never 0), leading and descent. A line step is
    // height x (cap + leading + descent) / cap.
    virtual int GetCapHeight() const = 0;
    virtual int GetLeading() const = 0;
    virtual int GetDescent() const = 0;
    // The extent of a UTF-8 string: width along the baseline, top above and bottom below it (negative
    // below), in font units. Bold and italic change no extent.
    virtual void GetTextExtent(const char* text, bool horizontal, bool bold, bool italic, int& width, int& top,
                               int& bottom) const = 0;

protected:
    explicit ICADFont(krt::String name) : m_name(std::move(name)) {}
    ~ICADFont() override = default;

private:
    krt::String m_name;
};

} // namespace qor
