/*
 * Inserts an image file into the document and brings it into sight. The library creates the entity
 * in the active graphic drawing; the host then fits the active view to it and redraws, and on
 * failure hands back a reason without touching the views.
 */
#include "ImageFiles.h"

#include <core/CQUOR.h>
#include <core/CSystemVars.h>
#include <core/api/PickZoomSelect.h>
#include <core/api/ViewApi.h>
#include <core/io/DrawingImages.h>
#include <platform/model/data/CData.h>
#include <platform/model/data/CDrawingManager.h>
#include <platform/model/entities/CEntImage.h>
#include <view/CQUORView.h>

#include <algorithm>
#include <filesystem>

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
    // The leading :: reaches the library's function; the plain name would find this one first.
    qor::CEntImage* image = ::InsertImageFile(document, *drawing, std::filesystem::path(path.toStdString()), failure);
    if (!image) {
        reason = QString::fromStdString(failure.str());
        return false;
    }
    // The view goes to the image, which may lie far from what the drawing shows.
    if (CQUORView* view = document.GetActiveView()) {
        krt::geom::PNT_3D corners[4];
        qor::GetImageWorldBdry(*image, corners);
        // Starting from a corner, not from zero, keeps the origin out of the extent. Corners
        // (10,5), (30,15), (25,25), (5,15) of a turned image give x 5 to 30 and y 5 to 25.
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
