#pragma once

// The settable tolerance pair of the solid model and the boolean modeller.
// ZERO is the coordinate tolerance, ZERO2 its square (used for dot and cross
// products of unit directions). Both are plain process-wide values without a
// lock: change them only while no modelling work runs on other threads.

extern double ZERO;  // 0.0001 when the library is loaded
extern double ZERO2; // 1e-8 when the library is loaded

// ZERO = z, ZERO2 = z * z.
void SetZERO(double z);
// Back to the load-time values 0.0001 and 1e-8.
void SetZERO();

// x lies within ZERO (both ends included). A NaN is neither zero nor non-zero.
bool IsZERO(const double& x);
// x lies outside ZERO.
bool NotZERO(const double& x);
// x lies within ZERO2.
bool IsZERO2(const double& x);
// x lies outside ZERO2.
bool NotZERO2(const double& x);

// Three-way comparison for qsort-style sorting of records that begin with a
// double: 0 equal, 1 first greater, -1 first smaller. NaNs sort before every
// number and equal to each other, so the order stays consistent.
int CompareDouble(const void* a, const void* b);
