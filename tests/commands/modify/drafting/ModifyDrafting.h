#pragma once
// The modify commands as the user runs them: the drafting fixture with entities made through the exported
// calls, a pre-selection as the host makes it, and the picture the view shows (model and preview together).

#include "core/CQUOR.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEntTable.h"
#include "support/Drafting.h"
#include "support/Matchers.h"
#include "view/CQUORView.h"

#include <QtGui/QImage>

#include <gmock/gmock.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <numbers>

namespace qor::test {

inline constexpr double kDeg = std::numbers::pi / 180.0;

class ModifyDrafting : public Drafting
{
protected:
    // An entity of the exported calls, added to the active drawing inside one change bracket.
    template <class T>
    T* Add(const krt::Ref<T>& ent)
    {
        const krt::CEventBracket change(Doc().GetQuorSourceEvent());
        Table().Add(ent.get(), true);
        return ent.get();
    }
    qor::CEntLine* AddLine(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b)
    {
        return Add(CreateEntLine(Doc(), krt::geom::LINE_3D(a, b)));
    }
    void Preselect(std::initializer_list<qor::CEnt*> ents)
    {
        for (qor::CEnt* ent : ents)
            NtfySelectedEnt(Doc(), ent);
    }

    // Whether the view shows anything but its background within three pixels of the world point (a preview of
    // a selected entity is dashed).
    bool Shows(const krt::geom::PNT_3D& world)
    {
        const QImage picture = View().grab().toImage();
        // The background is what most of the picture shows.
        std::map<QRgb, int> counts;
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7)
                ++counts[picture.pixel(x, y)];
        const QRgb background =
            std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        const QPoint at = Pixel(world);
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                if (picture.valid(at.x() + dx, at.y() + dy) && picture.pixel(at.x() + dx, at.y() + dy) != background)
                    return true;
        return false;
    }
};

} // namespace qor::test
