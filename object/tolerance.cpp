#include "object/tolerance.h"

#include <cmath>
#include <cstring>

double ZERO = 0.0001;
double ZERO2 = 1e-8;

void SetZERO(double z)
{
    ZERO = z;
    ZERO2 = z * z;
}

void SetZERO()
{
    ZERO = 0.0001;
    ZERO2 = 1e-8;
}

bool IsZERO(const double& x) { return -ZERO <= x && x <= ZERO; }
bool NotZERO(const double& x) { return x < -ZERO || x > ZERO; }
bool IsZERO2(const double& x) { return -ZERO2 <= x && x <= ZERO2; }
bool NotZERO2(const double& x) { return x < -ZERO2 || x > ZERO2; }

int CompareDouble(const void* a, const void* b)
{
    // The records may be unaligned inside packed arrays; read by copy.
    double x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    const bool nx = std::isnan(x), ny = std::isnan(y);
    if (nx || ny)
        return nx && ny ? 0 : (nx ? -1 : 1);
    if (x == y)
        return 0;
    return x > y ? 1 : -1;
}
