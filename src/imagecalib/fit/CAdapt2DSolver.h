#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/fits/CalibrationFits.h"

#include <cstdint>
#include <vector>

namespace qor {

// One control-point pair: where a point of the drawing is and where it should arrive.
struct TAdapt2DPair
{
    bool active = true;
    krt::geom::PNT_2D source;
    krt::geom::PNT_2D target;
};

// Fits a plane similarity (translation, optionally a uniform scale, optionally a rotation) to control-point
// pairs by least squares and keeps the fit current after every change of the pairs or the mode. The sums are
// taken about the centroids, so that pairs at map coordinates fit as well as pairs near the origin.
//
// A fit that the pairs leave undetermined (all active sources at one point, or all targets at one point, so
// that the scale would be 0 or undefined) is not valid: its coefficients are the translation of the centroids,
// and the command refuses to apply it.
class CAdapt2DSolver
{
public:
    // The kinds of transform fitted.
    enum : std::uint32_t
    {
        kTranslation = 0,
        kTranslationScale = 1,
        kTranslationRotation = 2,
        kSimilarity = 3,
    };
    // The read-out of a parameter that cannot be given; any value above kUndefinedLimit reads as undefined.
    static constexpr double kUndefined = 1.7e200;
    static constexpr double kUndefinedLimit = 8.5e199;

    CAdapt2DSolver() = default;

    void AddPointPair(const krt::geom::PNT_2D& source, const krt::geom::PNT_2D& target);
    void RemovePointPair(int index);
    void SetPairActive(int index, bool active);
    void SetMode(std::uint32_t mode);
    void Solve();

    int GetPairCount() const noexcept { return static_cast<int>(m_pairs.size()); }
    const TAdapt2DPair& GetPair(int index) const { return m_pairs[static_cast<std::size_t>(index)]; }
    int CountActivePairs() const noexcept;
    std::uint32_t GetMode() const noexcept { return m_mode; }
    const krt::TConformalCoefs& GetCoefs() const noexcept { return m_coefs; }
    bool IsValid() const noexcept { return m_valid; }

    // 0: not valid, or fewer equations than free parameters; 1: exactly as many; 2: more (residuals mean something).
    int GetRedundancy() const noexcept;
    // The transformed source minus the target of an active pair of a valid fit; otherwise (0, 0) and false.
    bool GetResidual(int index, krt::geom::VECTOR_2D& residual) const;
    // Scale, counter-clockwise rotation in radians and translation of the fit. Answers false (outputs untouched)
    // when the coefficients cannot be converted.
    bool GetParams(krt::geom::PNT_2D& translation, double& scale, double& rotation) const;
    // As GetParams; unconvertible coefficients give kUndefined in all four outputs.
    void GetParamsOrUndefined(double& rotation, double& scale, krt::geom::PNT_2D& translation) const;
    // The point of the source system that the fit carries to the target-system point.
    void InverseTransform(const krt::geom::PNT_2D& target, krt::geom::PNT_2D& source) const;

private:
    std::vector<TAdapt2DPair> m_pairs;
    std::uint32_t m_mode = kSimilarity;
    krt::TConformalCoefs m_coefs;
    bool m_valid = false;
};

} // namespace qor
