// The world file reader on any text: six finite numbers with a usable transform, or a refusal that says why.
#include "FuzzSupport.h"

#include "platform/image/CImageGeoReference.h"

#include <cmath>

using namespace qor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    krt::String failure;
    const std::optional<pix::CImageGeoReference> reference = pix::ParseWorldFile(AsText(bytes, size), &failure);
    if (!reference) {
        Require(!failure.IsEmpty(), "a refusal says why");
        return 0;
    }
    Require(reference->valid, "a reference read is valid");
    for (double v : {reference->pixelSizeX, reference->pixelSizeY, reference->rotationX, reference->rotationY,
                     reference->origin.x, reference->origin.y})
        Require(std::isfinite(v), "every term is finite");
    const std::optional<pix::CImageGeoReference> again = pix::ParseWorldFile(pix::FormatWorldFile(*reference));
    Require(again.has_value(), "a reference read writes back to a file that reads");
    return 0;
}
