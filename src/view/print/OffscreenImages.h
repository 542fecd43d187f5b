#pragma once
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/String.h"

#include <QtGui/QImage>

#include <cstdint>
#include <memory>

class CQUOR;
class CQuorViewDrawMgr;
namespace qor {
class CEntInsert;
}

// Pictures of a document drawn without a view: a window of the model into an image, a block preview, and the
// image written to a file. Each draws with a drawing manager of its own that visits the entities of the visible
// drawings straight from the model.

// Writes the image (24 bits) in the format the path names; false for a null image or a failed write (the old
// file stays whole).
bool SaveDib(const krt::String& path, const QImage& dib);
// The 32 x 32 copy of a block preview (24 bits); unless the image is exactly 32 x 32, out is left null.
void CopyBlockThumbnail(const QImage& dib, QImage& out);
// Renders the window of the document into a new width x height image.
bool CreateViewDib(CQUOR& quor, const krt::geom::CProjSys& proj, const krt::geom::RECT_2D& window, std::uint32_t width,
                   std::uint32_t height, QImage& out);
// The same with a fresh manager (CreateViewDrawMgr), destroyed at the end of the call.
bool CreateViewDib(std::unique_ptr<CQuorViewDrawMgr> drawer, CQUOR& quor, const krt::geom::CProjSys& proj,
                   const krt::geom::RECT_2D& window, std::uint32_t width, std::uint32_t height, QImage& out);
// The insert alone into the image, then a 32 x 32 copy in out; unless the image is 32 x 32, nothing is copied
// and out stays null.
void CreateBlockImage(CQUOR& quor, const krt::geom::CProjSys& proj, const krt::geom::RECT_2D& window,
                      std::uint32_t width, std::uint32_t height, QImage& dib, const qor::CEntInsert& insert,
                      QImage& out);
