#include "drawkit/plan/tilesettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawkit/plan/tiledata.h"
#include "drawkit/plan/tilehatching.h"

bool SPlanTileSettings::operator==(const SPlanTileSettings& o) const {
    return m_dwEnable == o.m_dwEnable && m_TileLeft == o.m_TileLeft && m_TileTop == o.m_TileTop &&
           m_TileRight == o.m_TileRight && m_TileBottom == o.m_TileBottom && m_JointH == o.m_JointH &&
           m_JointV == o.m_JointV && m_SealingH == o.m_SealingH && m_SealingInterval == o.m_SealingInterval &&
           m_dStepH == o.m_dStepH && m_dStepV == o.m_dStepV;
}

void SPlanTileSettings::Serialize(CArchive& ar) {
    _Range* ranges[] = {&m_TileLeft, &m_TileTop, &m_TileRight, &m_TileBottom,
                        &m_JointH,   &m_JointV,  &m_SealingH,  &m_SealingInterval};
    if (ar.IsStoring()) {
        ar << int32_t(10) << m_dwEnable;
        for (_Range* r : ranges) ar << r->min << r->max;
        ar << m_dStepH << m_dStepV;
    } else {
        int32_t version = 0;
        ar >> version >> m_dwEnable;
        for (_Range* r : ranges) ar >> r->min >> r->max;
        ar >> m_dStepH >> m_dStepV;
    }
}

namespace {

bool Near(double v) { return v >= -0.0001 && v <= 0.0001; }

// Counts of pitches past this are not tried: lengths from damaged records
// must not make the fit run without end.
constexpr double kMaxCount = 10000.0;
// Sealing counts tried at most in one fit.
constexpr int kMaxCandidates = 1000;

}  // namespace

bool SPlanTileSettings::SetRange(_Range& range, double min, double max, double low, double high) {
    if (!(min <= max) || !(min >= low && min <= high) || !(max >= low && max <= high)) return false;
    range.min = min;
    range.max = max;
    return true;
}

bool SPlanTileSettings::SetStep(double& field, double step) {
    const double hundredths = step * 100.0;
    const double rounded =
        std::trunc(hundredths >= -1e-8 ? hundredths + 0.50000001 : hundredths - 0.49999999) * 0.01;
    if (!(rounded >= 0.0 && rounded <= 1.0)) return false;
    field = rounded;
    return true;
}

double SPlanTileSettings::SnapToStep(double x, _Range range, double step) {
    double lo = range.min, hi = range.max;
    if (step < -0.0001 || step > 0.0001) {
        lo = std::ceil(range.min / step - 1e-8) * step;
        hi = std::floor(range.max / step + 1e-8) * step;
        x = std::ceil(x / step - 1e-8) * step;
    }
    if (!(x >= lo)) x = lo;  // also a NaN
    if (!(hi > x)) x = hi;
    return x;
}

double SPlanTileSettings::FitPitch(double length, _Range range, double step, double pref) {
    const double countA = std::ceil(length / range.min - 1e-8);
    if (!(countA >= 1.0 && countA <= kMaxCount)) return SnapToStep(pref, range, step);
    const int nA = static_cast<int>(countA);
    double best = SnapToStep(length / nA, range, step);
    double bestErr = nA * best - length;
    double bestDiff = std::fabs(best - pref);
    const double countFirst = std::ceil(length / range.max - 1e-8);
    // A range whose maximum lies below its minimum (damaged settings) tries no other count.
    const int first = countFirst >= 1.0 ? (countFirst < countA ? static_cast<int>(countFirst) : nA) : 1;
    for (int n = first; n < nA; ++n) {
        const double p = SnapToStep(length / n, range, step);
        const double err = n * p - length;
        const double diff = std::fabs(p - pref);
        const bool take = Near(bestErr) ? (Near(err) && diff < bestDiff)
                                        : (Near(err) || diff + err < bestDiff + bestErr);
        if (take) {
            best = p;
            bestErr = err;
            bestDiff = diff;
        }
    }
    return best;
}

namespace {

// Takes an overshoot c from two edge tiles a and b, keeping each at least at
// its minimum; false when the edges cannot give enough.
bool Shrink(double& a, double& b, double aMin, double bMin, double c) {
    const double sum = a + b;
    if (!(sum - (aMin + bMin) > c)) {
        a = aMin;
        b = bMin;
        return false;
    }
    const double newSum = sum - c;
    const double half = newSum * 0.5;
    if (aMin > half) {
        a = aMin;
        b = newSum - aMin;
    } else if (bMin > half) {
        b = bMin;
        a = newSum - bMin;
    } else {
        a = b = half;
    }
    return true;
}

}  // namespace

int SPlanTileSettings::SetupTileSettings(SPlanTileData& data, double width, double height) const {
    const double tw = data.GetTileWidth();
    const double th = data.GetTileHeight();
    int result = 0;

    // Horizontal run.
    double left = tw, right = tw;
    if (data.IsEnableTileLeft()) left = IsEnableTileLeftRange() ? std::min(m_TileLeft.max, tw) : data.GetTileLeft();
    if (data.IsEnableTileRight())
        right = IsEnableTileRightRange() ? std::min(m_TileRight.max, tw) : data.GetTileRight();
    int kMin = data.GetSealingSize(), kMax = kMin;
    double s0 = data.GetSealingH();
    if (IsEnableSealingHRange()) {
        const double a = std::floor(width / m_SealingInterval.max + 1e-8);
        const double b = std::floor(width / m_SealingInterval.min + 1e-8);
        // Bounded so that damaged ranges or sizes cannot ask for huge tables.
        kMin = a >= 0.0 && a <= kMaxCount ? static_cast<int>(a) : 0;
        kMax = b >= 0.0 && b <= kMaxCount ? static_cast<int>(b) : kMin - 1;
        kMax = std::min(kMax, kMin + kMaxCandidates);
        s0 = m_SealingH.max;
    }
    bool taken = false;
    int takenK = 0;
    double takenJ = data.GetJointH(), takenSeal = data.GetSealingH(), takenC = 0.0, takenScore = 0.0;
    for (int k = kMin; k <= kMax; ++k) {
        const double l = (width + tw - left - right) - k * (s0 + tw);
        const double jH = IsEnableJointHRange()
                              ? FitPitch(l, _Range{m_JointH.max + tw, m_JointH.min + tw}, m_dStepH, data.GetJointH()) - tw
                              : data.GetJointH();
        const double mCount = std::ceil(l / (jH + tw) - 1e-8);
        const double m = std::isfinite(mCount) ? mCount : 0.0;
        const double seal = IsEnableSealingHRange()
                                ? SnapToStep((width - m * (jH + tw) - left - right + tw) / k - tw, m_SealingH, m_dStepH)
                                : data.GetSealingH();
        const double c = (m - 1 + k) * tw + left + right + m * jH + k * seal - width;
        if (!(c >= -0.0001)) continue;
        const double score = std::abs(k - data.GetSealingSize()) + std::fabs(seal - data.GetSealingH()) +
                             std::fabs(jH - data.GetJointH());
        if (!taken || c < takenC || score < takenScore) {
            taken = true;
            takenK = k;
            takenJ = jH;
            takenSeal = seal;
            takenC = c;
            takenScore = score;
        }
    }
    if (!taken) {
        result |= 1;
    } else if (!Near(takenC)) {
        const double lMin = data.IsEnableTileLeft() && IsEnableTileLeftRange() ? std::min(m_TileLeft.min, left) : left;
        const double rMin =
            data.IsEnableTileRight() && IsEnableTileRightRange() ? std::min(m_TileRight.min, right) : right;
        if (!Shrink(left, right, lMin, rMin, takenC)) result |= 1;
    }
    if (data.IsEnableTileLeft() && IsEnableTileLeftRange()) data.SetTileLeft(left);
    if (data.IsEnableTileRight() && IsEnableTileRightRange()) data.SetTileRight(right);
    if (taken) {  // with no candidate the data keeps its joint and sealing
        if (IsEnableJointHRange()) data.SetJointH(takenJ);
        if (IsEnableSealingHRange()) {
            data.SetSealingSize(takenK);
            data.SetSealingH(takenSeal);
        }
    }

    // Vertical run.
    double top = th, bottom = th;
    if (data.IsEnableTileTop()) top = IsEnableTileTopRange() ? std::min(m_TileTop.max, th) : data.GetTileTop();
    if (data.IsEnableTileBottom())
        bottom = IsEnableTileBottomRange() ? std::min(m_TileBottom.max, th) : data.GetTileBottom();
    const double lv = th + height - top - bottom;
    const double jV = IsEnableJointVRange()
                          ? FitPitch(lv, _Range{m_JointV.max + th, m_JointV.min + th}, m_dStepV, data.GetJointV()) - th
                          : data.GetJointV();
    const double mvCount = std::ceil(lv / (jV + th) - 1e-8);
    const double mv = std::isfinite(mvCount) ? mvCount : 0.0;
    const double cv = (mv - 1) * th + top + bottom + mv * jV - height;
    if (!Near(cv)) {
        const double tMin = data.IsEnableTileTop() && IsEnableTileTopRange() ? std::min(m_TileTop.min, top) : top;
        const double bMin =
            data.IsEnableTileBottom() && IsEnableTileBottomRange() ? std::min(m_TileBottom.min, bottom) : bottom;
        if (!Shrink(top, bottom, tMin, bMin, cv)) result |= 2;
    }
    if (data.IsEnableTileTop() && IsEnableTileTopRange()) data.SetTileTop(top);
    if (data.IsEnableTileBottom() && IsEnableTileBottomRange()) data.SetTileBottom(bottom);
    if (IsEnableJointVRange()) data.SetJointV(jV);
    return result;
}

int SPlanTileSettings::SetupTileSettings(SPlanTileData& data, const SPlanTileHatching* hatching) const {
    if (!hatching) return 3;
    return SetupTileSettings(data, hatching->GetHatchingWidth(), hatching->GetHatchingHeight());
}
