#pragma once

namespace krt {

// Returned by the trigonometric solvers when the equation holds for every angle.
inline constexpr int kEveryAngle = -1;

// The roots t in [0, 2π) of a cos t + b sin t + c = 0, ascending, at most two. A tangent case (|c| equal to
// hypot(a, b) within rounding) gives one root. Answers the count, or kEveryAngle when a, b and c are all zero.
int SolveLinTrig(double a, double b, double c, double roots[2]);

// The roots t in [0, 2π) of a cos²t + b sin²t + c sin t cos t + d cos t + e sin t + f = 0, ascending, at most
// four; double roots (tangency) are reported once. Degenerate coefficients reduce the degree as they should.
// Answers the count, or kEveryAngle when the equation holds identically.
int SolveQuadTrig(double a, double b, double c, double d, double e, double f, double roots[4]);

// Least squares by normal equations, for n unknowns: the lower triangle of the symmetric n x n normal matrix is
// kept row by row (n (n + 1) / 2 values). Init allocates the matrix and right-hand side, zeroed; Update adds one
// observation of weight 1; CholeskyLowTri factorises in place (false when not positive definite); SolveCholLowTri
// replaces the right-hand side by the solution; DeleteCholLowTri frees both and nulls the pointers.
void InitCholLowTri(int n, double*& matrix, double*& rhs);
void UpdateNormMatrixLowTri(int n, double* matrix, double* rhs, const double* row, double observed);
bool CholeskyLowTri(int n, double* matrix);
void SolveCholLowTri(int n, const double* matrix, double* rhs);
void DeleteCholLowTri(double*& matrix, double*& rhs);

} // namespace krt
