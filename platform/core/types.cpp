#include "platform/core/types.h"

#include <algorithm>
#include <cstdlib>

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return -1;
    const int64_t p = static_cast<int64_t>(number) * numerator;
    const int64_t d = denominator;
    // round half away from zero
    const int64_t q = (std::llabs(p) + std::llabs(d) / 2) / std::llabs(d);
    const int64_t r = ((p < 0) != (d < 0)) ? -q : q;
    if (r > INT32_MAX || r < INT32_MIN) return -1;
    return static_cast<int32_t>(r);
}

void CRect::NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

bool CRect::IntersectRect(LPCRECT a, LPCRECT b) {
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
    if (r.right <= r.left || r.bottom <= r.top) {
        SetRectEmpty();
        return false;
    }
    *static_cast<RECT*>(this) = r;
    return true;
}

bool CRect::UnionRect(LPCRECT a, LPCRECT b) {
    const bool ea = a->right <= a->left || a->bottom <= a->top;
    const bool eb = b->right <= b->left || b->bottom <= b->top;
    RECT r;
    if (ea && eb) {
        SetRectEmpty();
        return false;
    }
    if (ea) r = *b;
    else if (eb) r = *a;
    else
        r = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
    *static_cast<RECT*>(this) = r;
    return true;
}
