// The reading of the OBJECTS section and of what is resolved from it: the images, then the system variables
// of the header.
#include "platform/exchange/CDxfReaderImpl.h"

#include "platform/exchange/IImageFileOpener.h"

#include <cmath>

namespace qor {

// Turns the image entities set aside during reading into placed images, and header variables into
// the document's system variables. ReadObjects fills a map from handle to file name and size, so
// it has to run before ResolveImages, which looks up each pending image there and asks ImageNamed
// for a raster shared by file name. ReadSystemVars works from the header map and looks in the
// staged dimension styles before the document's, so it relies on both header and tables having
// been read.
void CDxfReader::Impl::ReadObjects()
{
    ForEachRecordOfSection([this](const Record& record) {
        if (record.type == "IMAGEDEF") {
            // HandleOf gives 0 for a record without a handle. Stored under 0, such a definition
            // would be matched by images whose own defHandle is still 0.
            if (const std::uint64_t h = HandleOf(record))
                imageDefs[h] = {Text(record.Str(1)), PNT_2D(record.Dbl(10), record.Dbl(20))};
        }
    });
}

void CDxfReader::Impl::ResolveImages()
{
    for (PendingImage& p : images) {
        // An image without a definition goes on with an empty file name and size 1 by 1, so its
        // entity still gets an image and a placement.
        auto def = imageDefs.find(p.defHandle);
        krt::String file;
        PNT_2D size(1, 1);
        if (def != imageDefs.end()) {
            file = def->second.first;
            size = def->second.second;
        } else {
            Count("immagini senza definizione");
        }
        TImagePlacement placement;
        placement.insertPnt = p.insert;
        // The axis lengths are the scales and the direction of u is the rotation: u = (0, 2, 0)
        // gives scaleX 2 and 90 degrees.
        placement.scaleX = std::hypot(p.u.x, p.u.y, p.u.z);
        placement.scaleY = std::hypot(p.v.x, p.v.y, p.v.z);
        placement.rotation = std::atan2(p.u.y, p.u.x);
        // Axes that turn clockwise place a mirrored image: its rows go down.
        if (p.u.x * p.v.y - p.u.y * p.v.x < 0.0)
            placement.scaleY = -placement.scaleY;
        if (p.exact) {
            // Our own values are taken while they give the file's axes: a mirrored image or a negative
            // scale along its rows has other values than those the axes alone give back.
            const double c = std::cos(p.exact->rotation), s = std::sin(p.exact->rotation);
            // Rebuilds the axes from the exact values to compare them with the file's. Scales -2
            // and 1 at rotation 0 give u = (-2, 0), v = (0, 1); the axes alone would give back
            // scales 2 and -1 at 180 degrees.
            const VECTOR_3D u(c * p.exact->scaleX, s * p.exact->scaleX, 0.0);
            const VECTOR_3D v(-s * p.exact->scaleY, c * p.exact->scaleY, 0.0);
            // The tolerance grows with the image: scales of 3000 and 2000 allow 5e-6. Absolute
            // values are summed because scaleY may already be negative.
            const double tolerance = 1e-9 * std::max(1.0, std::fabs(placement.scaleX) + std::fabs(placement.scaleY));
            if (std::fabs(u.x - p.u.x) <= tolerance && std::fabs(u.y - p.u.y) <= tolerance &&
                std::fabs(p.u.z) <= tolerance && std::fabs(v.x - p.v.x) <= tolerance &&
                std::fabs(v.y - p.v.y) <= tolerance && std::fabs(p.v.z) <= tolerance)
                placement = *p.exact;
        }
        p.ent->SetVisible(p.visible);
        p.ent->SetClipBoundary(std::move(p.clip));
        p.ent->SetImageInfo(ImageNamed(file, size).get(), placement);
    }
    images.clear();
}

krt::Ref<CRasterImage> CDxfReader::Impl::ImageNamed(const krt::String& file, const PNT_2D& size)
{
    // The key is the name exactly as spelled, without folding. On a hit the size is ignored, so
    // the first definition of a file that could not be opened sets its size.
    auto [it, added] = imagesByFile.try_emplace(file.str());
    if (!added)
        return it->second;
    if (imageOpener && !file.IsEmpty())
        it->second = imageOpener->Open(file);
    if (!it->second) {
        if (imageOpener && !file.IsEmpty())
            Count("immagine non trovata: " + file.str());
        // Converting a double outside the target's range is undefined, so NaN and infinity become
        // 0, -5 becomes 0 and 5e9 becomes 4e9, which still fits 32 bits.
        const auto pixels = [](double n) {
            return std::isfinite(n) ? static_cast<std::uint32_t>(std::clamp(n, 0.0, 4.0e9)) : 0u;
        };
        it->second = CRasterImage::Create(file, pixels(size.x), pixels(size.y));
    }
    return it->second;
}

void CDxfReader::Impl::ReadSystemVars(CACADSystemVars& vars)
{
    // Leaves out untouched when the variable is absent, so callers test the result or preset a
    // default.
    auto num = [this](std::string_view name, int code, double& out) {
        const Tag* t = HeaderTag(name, code);
        if (t)
            out = t->number;
        return t != nullptr;
    };
    auto pnt = [this](std::string_view name, PNT_3D& out) {
        const Tag* x = HeaderTag(name, 10);
        if (!x)
            return false;
        out.x = x->number;
        if (const Tag* y = HeaderTag(name, 20))
            out.y = y->number;
        if (const Tag* z = HeaderTag(name, 30))
            out.z = z->number;
        return true;
    };
    PNT_3D a, b;
    if (pnt("$LIMMIN", a) && pnt("$LIMMAX", b))
        vars.limits = CACADSystemVars::Limits{a.xy(), b.xy()};
    if (encoding != dxf::TextEncoding::Utf8 && HeaderTag("$DWGCODEPAGE", 3))
        vars.codePage = dxf::CodePageOf(encoding);
    double d = 0.0;
    if (num("$LTSCALE", 40, d))
        vars.ltypeScale = d;
    if (num("$PLINEWID", 40, d))
        vars.polylineWidth = d;
    CACADSystemVars::ElevationThickness et;
    const bool hasElev = num("$ELEVATION", 40, et.elevation);
    const bool hasThick = num("$THICKNESS", 40, et.thickness);
    if (hasElev || hasThick)
        vars.elevation = et;
    if (num("$ORTHOMODE", 70, d))
        vars.ortho = d != 0.0;
    if (num("$LWDISPLAY", 290, d))
        vars.lineWidthDisplay = d != 0.0;
    if (num("$PLINEGEN", 70, d))
        vars.polylineLtGen = d != 0.0;
    CACADSystemVars::LinearUnits lu;
    double f = 0.0, p = 0.0;
    if (num("$LUNITS", 70, f) + num("$LUPREC", 70, p) > 0) { // both are read
        // Asked again because f and p are 0 when absent, which would overwrite the default of the
        // one not given.
        if (HeaderTag("$LUNITS", 70))
            lu.format = static_cast<std::int32_t>(f);
        if (HeaderTag("$LUPREC", 70))
            lu.precision = static_cast<std::int32_t>(p);
        vars.linearUnits = lu;
    }
    CACADSystemVars::Angles an;
    double af = 0, ap = 0, base = 0, dir = 0;
    // Added rather than joined with ||, which would stop at the first one found and leave the
    // others unread.
    const bool hasA =
        num("$AUNITS", 70, af) + num("$AUPREC", 70, ap) + num("$ANGBASE", 50, base) + num("$ANGDIR", 70, dir) > 0;
    if (hasA) {
        an.format = static_cast<std::int32_t>(af);
        an.precision = static_cast<std::int32_t>(ap);
        an.startDirection = base * kDegToRad;
        an.clockwise = dir != 0.0;
        vars.angles = an;
    }
    CACADSystemVars::Ucs ucs;
    // A file that gives only the origin or the name keeps the world X and Y axes.
    PNT_3D x(1, 0, 0), y(0, 1, 0);
    const bool hasUcs = pnt("$UCSORG", ucs.origin) + pnt("$UCSXDIR", x) + pnt("$UCSYDIR", y) > 0;
    const Tag* ucsName = HeaderTag("$UCSNAME", 2);
    if (hasUcs || ucsName) {
        ucs.xAxis = VECTOR_3D(x);
        ucs.yAxis = VECTOR_3D(y);
        if (ucsName)
            ucs.name = Text(ucsName->text);
        vars.currentUcs = ucs;
    }
    CACADSystemVars::DimVars dv;
    bool anyDim = false;
    // The named style gives the base values, and the header's own variables are laid over them
    // below; the other order would lose the overrides.
    if (const Tag* t = HeaderTag("$DIMSTYLE", 2)) {
        dv.styleName = Text(t->text);
        if (CDimStyle* s = dimStyles.Find(dv.styleName))
            dv.values = s->GetData();
        else if (CDimStyle* ds = qor::FindDimStyle(data, dv.styleName))
            dv.values = ds->GetData();
        anyDim = true;
    }
    for (const dxf::DimVarRow& row : dxf::DimVarRows()) {
        auto it = header.find("$" + std::string(row.name));
        if (it == header.end() || it->second.empty())
            continue;
        dxf::SetDimVarValue(row, dv.values, it->second.front().number);
        anyDim = true;
    }
    // Replaces both prefix and suffix taken from the style, even where the text has only one of
    // them.
    if (const Tag* t = HeaderTag("$DIMPOST", 1)) {
        SplitPost(Text(t->text), dv.values);
        anyDim = true;
    }
    if (anyDim)
        vars.dimVars = dv;
}

} // namespace qor
