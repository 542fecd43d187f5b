#pragma once

#include "platform/geometry/Point.h"

#include <vector>

namespace krt {

// A projective mapping in eight parameters: px = (a0 X + a1 Y + a2) / (a6 X + a7 Y + 1),
// py = (a3 X + a4 Y + a5) / (a6 X + a7 Y + 1). The calibrations keep it world to pixel.
struct TOmographicParams
{
    double a[8] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0};
};

// The six coefficients of a similarity: X = a x + b y + c, Y = a y - b x + d, and its inverse
// x = e (X - c) + f (Y - d), y = e (Y - d) - f (X - c). The frame model reads a to d with its own meaning
// (see CalcConformalCoefs).
struct TConformalCoefs
{
    double a = 1.0, b = 0.0, c = 0.0, d = 0.0, e = 1.0, f = 0.0;
};

// The fits by the number of their parameters; a fit may fall back to a lower one.
enum enumMethodUsed : int
{
    Conformal = 0,  // 4 parameters: scale, rotation, translation
    Affine = 1,     // 6 parameters
    Omographic = 2, // 8 parameters: projective
};

// The mapping of one point through the parameters, and its inverse for one point. The inverse answers false
// (outputs untouched) for a point on the mapping's vanishing line.
void OmographicToPixel(const TOmographicParams& params, double x, double y, double& px, double& py);
bool OmographicToWorld(const TOmographicParams& params, double px, double py, double& x, double& y);

// Fits world-to-pixel parameters of the requested method to n point pairs by least squares. Both point sets are
// centred and scaled first, so that a fit at map coordinates holds well under a millimetre. With pixelYUp false the
// pixel rows grow downwards and the conformal form is mirrored: px = a X + b Y + c, py = b X - a Y + d.
// Too few points, or points in a position that leaves the method undetermined (collinear for the affine fit,
// three in a line for the projective one), make it fall back to a simpler method; `used` says which.
// Fails, leaving the outputs untouched, on fewer than two distinct points or non-finite input.
bool CalcCoefs(int n, const double x[], const double y[], const double px[], const double py[], bool pixelYUp,
               enumMethodUsed requested, enumMethodUsed& used, TOmographicParams& params);

// The frame model: every side of a map frame is a line of constant X or constant Y. Each of the n picked ticks
// has a pixel position, the side it lies on (0 .. 3) and the coordinate written at it: sides 0 and 2 carry X and
// are lines of constant Y, sides 1 and 3 carry Y and are lines of constant X; each side's constant is fitted too.
// With pixelYUp false: X = a px + b py + c, Y = b px - a py + d (the pixel y axis points down); with it true the
// form is not mirrored: X = a px - b py + c, Y = b px + a py + d. Answers 0, or -1 (coefficients untouched) when
// the ticks leave the model undetermined (none of one kind, too few, or in a degenerate position); e and f are set
// as the similarity's inverse.
int CalcConformalCoefs(int n, const double px[], const double py[], const double value[], const int side[],
                       bool pixelYUp, TConformalCoefs& coefs);

// The frame model as pixel-to-world projective parameters.
void ConformalCoefsToOmographicCoefsInImgRefSys(bool pixelYUp, const TConformalCoefs& coefs, TOmographicParams& params);

// The inverse mapping in the same form; false when the mapping is singular or its inverse cannot be written with a
// constant term of 1 (the other side's origin on the vanishing line).
bool OmographicParamsToInvParams(const TOmographicParams& params, TOmographicParams& inverse);

// The similarity of TConformalCoefs as scale, counter-clockwise rotation in radians and translation. Answers 0, or
// -1 (outputs untouched) when the coefficients are not finite or the scale is zero.
int ConformalCoefsToParam(const TConformalCoefs& coefs, double& scale, double& rotation, double& tx, double& ty);

// The misfit of world-to-pixel parameters at m control points, in world units: each pixel is taken back to the
// world and compared with its target. Misfits within 1e-8 are reported as 0 but count in the mean as computed;
// the mean is (sum of |dX| + |dY|) / (2 m), and a mean below 1e-8 is 0. A point on the vanishing line gets an
// infinite misfit.
struct TFitResiduals
{
    std::vector<geom::PNT_2D> residuals;
    double mean = 0.0;
};
TFitResiduals CalcResiduals(const TOmographicParams& params, int m, const double x[], const double y[],
                            const double px[], const double py[]);

} // namespace krt
