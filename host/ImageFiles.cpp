#include "ImageFiles.h"

#include <core/CQUOR.h>
#include <core/CSystemVars.h>
#include <core/api/PickZoomSelect.h>
#include <core/api/ViewApi.h>
#include <platform/image/CQUORImage.h>
#include <platform/kit/CSourceEvent.h>
#include <platform/model/core/CQuorSourceEvent.h>
#include <platform/model/data/CData.h>
#include <platform/model/data/CDrawing.h>
#include <platform/model/data/CDrawingManager.h>
#include <view/CQUORView.h>

#include <algorithm>

namespace host {

namespace {
constexpr std::uint32_t kGraphicDrawing = 0;
}

bool InsertImageFile(CQUOR& document, const QString& path, QString& reason)
{
    qor::CData& data = *document.GetData();
    qor::CDrawing* drawing = data.GetDrawingManager().GetActiveDrawing(kGraphicDrawing);
    if (!drawing) {
        reason = QStringLiteral("Il documento non ha uno strato grafico attivo.");
        return false;
    }
    krt::String failure;
    const krt::Ref<CQUORImage> image =
        CQUORImage::Load(path.toStdString(), CSystemVars::GetInstance().GetEnableImageMulti(), &failure);
    if (!image) {
        reason = QString::fromStdString(failure.str());
        return false;
    }
    {
        const krt::CEventBracket change(document.GetQuorSourceEvent());
        data.AddImage(*drawing, image.get());
        data.SetCurImage(image.get());
    }
    // The view goes to the image, which may lie far from what the drawing shows.
    if (CQUORView* view = document.GetActiveView()) {
        krt::geom::PNT_3D corners[4];
        image->GetImageWorldBdry(corners);
        krt::geom::RECT_2D extent(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
        for (const krt::geom::PNT_3D& corner : corners)
            extent = krt::geom::RECT_2D(std::min(extent.xmin, corner.x), std::min(extent.ymin, corner.y),
                                        std::max(extent.xmax, corner.x), std::max(extent.ymax, corner.y));
        SetViewWindowRect(*view, extent);
    }
    redrawAllViews(document);
    return true;
}

QString ImageOpenFilter()
{
    return QStringLiteral("Immagini (*.tif *.tiff *.png *.jpg *.jpeg *.bmp);;Tutti i file (*)");
}

} // namespace host
