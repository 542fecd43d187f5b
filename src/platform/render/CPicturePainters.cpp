#include "platform/render/CPicturePainters.h"

#include <QImage>

#include <algorithm>
#include <memory>
#include <vector>

namespace render {

namespace {

// Few pictures are drawn on at once (a view's back and front pictures, an export's): a list is enough. Painters
// belong to the GUI thread, and so does this list.
std::vector<std::unique_ptr<CPicturePainters::TKept>>& Kept()
{
    static std::vector<std::unique_ptr<CPicturePainters::TKept>> kept;
    return kept;
}

} // namespace

CPicturePainters::TKept* CPicturePainters::Find(const QImage* image)
{
    if (image == nullptr)
        return nullptr;
    for (const std::unique_ptr<TKept>& kept : Kept())
        if (kept->image == image)
            return kept.get();
    return nullptr;
}

CPicturePainters::TKept* CPicturePainters::Open(QImage& image)
{
    if (TKept* kept = Find(&image))
        return kept;
    if (image.isNull() || image.paintingActive())
        return nullptr;
    auto kept = std::make_unique<TKept>();
    if (!kept->painter.begin(&image))
        return nullptr;
    kept->image = &image;
    kept->base = QTransform::fromScale(1.0 / image.devicePixelRatio(), 1.0 / image.devicePixelRatio());
    kept->painter.setWorldTransform(kept->base);
    Kept().push_back(std::move(kept));
    return Kept().back().get();
}

void CPicturePainters::End(const QImage* image)
{
    auto& kept = Kept();
    const auto found =
        std::find_if(kept.begin(), kept.end(), [&](const std::unique_ptr<TKept>& k) { return k->image == image; });
    if (found == kept.end())
        return;
    // Taken out of the list before it ends, so that nothing finds a painter that is ending.
    const std::unique_ptr<TKept> ending = std::move(*found);
    kept.erase(found);
    ending->painter.end();
}

std::uint64_t CPicturePainters::NewClipStamp()
{
    static std::uint64_t last = 0;
    return ++last;
}

} // namespace render
