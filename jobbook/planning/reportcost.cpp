// Answers of a module report built on its counted module list: ranks of
// reusable pieces, the cost of pieces per use, base and scrap costs, pieces
// carried in and out, their weight, trucks and transport costs, and access to
// the unit-cost records of the report's table.
#include <cmath>

#include "jobbook/planning/moduledata.h"
#include "jobbook/planning/report.h"
#include "jobbook/planning/wholenumber.h"

namespace {
constexpr int kAny = 0x7fffffff;
constexpr DWORD kAnyID = 0x7fffffff;

// Integer part of v + 0.99999999 (of v - 1e-8 below -1e-8).
int RoundUp(double v) { return static_cast<int>(v >= -1e-8 ? v + 0.99999999 : v - 1e-8); }
// Integer part of v + 0.50000001 (of v - 0.49999999 below -1e-8).
int RoundHalf(double v) { return static_cast<int>(v >= -1e-8 ? v + 0.50000001 : v - 0.49999999); }
double RoundUpCent(double v) { return std::ceil(v * 100 - 1e-8) / 100; }
}  // namespace

// ---------------------------------------------------------------- records

SModuleUnitCost::UnitCost SModuleReport::GetUnitCostRecord(int type, int size, int rank, bool* found) const {
    SModuleUnitCost::UnitCost cost;
    const bool ok = m_unitCost.GetUnitCost(cost, &m_option, type, size, rank);
    if (found) *found = ok;
    return ok ? cost : SModuleUnitCost::UnitCost();
}

int SModuleReport::GetUnitType(int t, int s, int r) const { return GetUnitCostRecord(t, s, r).GetUnitType(); }
double SModuleReport::GetUnitPrice(int t, int s, int r) const { return GetUnitCostRecord(t, s, r).GetUnitPrice(); }
double SModuleReport::GetDepreciation(int t, int s, int r) const { return GetUnitCostRecord(t, s, r).GetDepreciation(); }
double SModuleReport::GetUnitBase(int t, int s, int r) const { return GetUnitCostRecord(t, s, r).GetUnitBase(); }
double SModuleReport::GetUnitCost(int t, int s, int r) const { return GetUnitCostRecord(t, s, r).GetUnitCost(); }

template <class F>
bool SModuleReport::EditUnitCost(int t, int s, int r, F&& edit) {
    bool found = false;
    SModuleUnitCost::UnitCost cost = GetUnitCostRecord(t, s, r, &found);
    if (!found || !edit(cost)) return false;
    return m_unitCost.SetUnitCost(&m_option, t, s, r, cost);
}

bool SModuleReport::SetUnitType(int t, int s, int r, int v) {
    return EditUnitCost(t, s, r, [v](SModuleUnitCost::UnitCost& c) { return c.SetUnitType(v); });
}
bool SModuleReport::SetUnitPrice(int t, int s, int r, double v) {
    return EditUnitCost(t, s, r, [v](SModuleUnitCost::UnitCost& c) { return c.SetUnitPrice(v); });
}
bool SModuleReport::SetDepreciation(int t, int s, int r, int v) {
    return EditUnitCost(t, s, r, [v](SModuleUnitCost::UnitCost& c) { return c.SetDepreciation(v); });
}
bool SModuleReport::SetUnitBase(int t, int s, int r, double v) {
    return EditUnitCost(t, s, r, [v](SModuleUnitCost::UnitCost& c) { return c.SetUnitBase(v); });
}
bool SModuleReport::SetUnitCost(int t, int s, int r, double v) {
    return EditUnitCost(t, s, r, [v](SModuleUnitCost::UnitCost& c) { return c.SetUnitCost(v); });
}

int SModuleReport::GetTrackCount(int track, double weight) const {
    const int capacity = m_weight.GetTrackCapacity(track);
    if (capacity <= 0) return 0;  // no such truck class
    return RoundUp(weight / capacity);
}

// ---------------------------------------------------------------- ranks

int SModuleReport::GetRank(int c, int f, int t, int s, int n) const {
    if (!SModule::IsRankEnabled(t)) return 0;
    int r0 = 3;
    if (t == 2 || t == 3) {
        const CSize piece = t == 2 ? SModule::GetPlywoodSize(s) : SModule::GetProcessedSize(s);
        r0 = -1;
        for (int r = 3; r >= 0 && r0 < 0; --r) {
            const CSize rank = SModule::GetProcessedSize(m_option.GetRankSize(r + 1));
            const bool fits = t == 2 ? rank.cx >= piece.cx && rank.cy >= piece.cy : rank.cx <= piece.cx && rank.cy <= piece.cy;
            if (fits) r0 = r;
        }
        if (r0 < 0) return 0;
    }
    const SModuleClassifyList& list = m_option.GetClassifyList();
    if (c < 0 || c >= list.GetSize() || f < 0 || f > 2) return 0;
    for (int r = r0; r >= 0; --r)
        if (n <= list[c]->GetDurability(f, t, r)) return r;
    return 0;
}

int SModuleReport::GetUsedRank(int c, int f, int t, int s, int n) const {
    int r = GetRank(c, f, t, s, n);
    const double rest = GetDepreciation(t, s, r) - n;
    for (; r < 4; ++r)
        if (GetDepreciation(t, s, r) <= rest) return r;
    return 3;
}

// ---------------------------------------------------------------- piece costs

double SModuleReport::GetUnitCost(int t, int s, int r, int n, int days) const {
    bool found = false;
    const SModuleUnitCost::UnitCost rec = GetUnitCostRecord(t, s, r, &found);
    if (!found) return 0.0;
    const double price = rec.GetUnitPrice();
    const double d = rec.GetDepreciation();
    switch (rec.GetUnitType()) {
    case 0: return price;
    case 1: {
        const int whole = RoundUp(d);
        if (n >= whole) return price;
        const double all = (d - (whole - 1) * 0.5) * whole;
        if (std::fabs(all) <= 1e-8) return price;
        return RoundUpCent(price * (d - (n - 1) * 0.5) * n / all);
    }
    case 2: return std::fabs(d) <= 1e-8 ? price : price * n / d;  // no life: one use costs the price
    case 3: return rec.GetUnitCost() * days;
    default: return 0.0;
    }
}

double SModuleReport::GetUnitCostAtTimes(int t, int s, int r, int k, int days) const {
    if (k == 1) return GetUnitCost(t, s, r, 1, days);
    return GetUnitCost(t, s, r, k, days) - GetUnitCost(t, s, r, k - 1, 0);
}

double SModuleReport::GetScrapCost(int t, int s, int r, int n) const {
    const double d0 = GetDepreciation(t, s, 0);
    if (std::fabs(d0) <= 0.0001) return 0.0;
    const double dr = GetDepreciation(t, s, r);
    const double w = m_weight.GetWeight(m_option.GetCrosspieceType(), t, s);
    return std::min(dr, static_cast<double>(n)) * (w * GetScrapCost(t) / 1000) / d0;
}

// ---------------------------------------------------------------- batch sums

template <class F>
void SModuleReport::ForEachBatch(DWORD floorID, int t, int s, F&& f) const {
    const int floorType = floorID == kAnyID ? kAny : GetFloorType(floorID);
    SPArray<SModule> modules;
    m_modules.GetModule(modules, t, s, floorType);
    for (INT_PTR m = modules.GetSize() - 1; m >= 0; --m) {
        const SModule& module = *modules[m];
        const SArray<SModule::Count>& counts = module.GetCounts();
        for (INT_PTR i = counts.GetSize() - 1; i >= 0; --i)
            if (counts[i].GetSize() > 0) f(module, counts[i]);
    }
}

int SModuleReport::BatchRank(const SModule& module, const SModule::Count& batch) const {
    if (!SModule::IsRankEnabled(module.GetType())) return 0;
    return GetRank(batch[0].classify, module.GetFloorType(), module.GetType(), module.GetSize(),
                   static_cast<int>(batch.GetSize()));
}

namespace {
bool OnFloor(DWORD floorID, const SModule::History& h) { return floorID == kAnyID || h.floorID == floorID; }
bool UsesMatch(int uses, const SModule::Count& batch) { return uses == 0 || uses == kAny || batch.GetSize() == uses; }
bool RankMatch(int rank, int batchRank) { return rank == kAny || rank == batchRank; }
}  // namespace

int SModuleReport::GetModuleBaseCost(DWORD floorID, int t, int s, int rank, int uses) const {
    int sum = 0;
    ForEachBatch(floorID, t, s, [&](const SModule& m, const SModule::Count& b) {
        const int r = BatchRank(m, b);
        if (!OnFloor(floorID, b[0]) || !UsesMatch(uses, b) || !RankMatch(rank, r)) return;
        sum += RoundUp(b.quantity * GetUnitBase(m.GetType(), m.GetSize(), r));
    });
    return sum;
}

int SModuleReport::GetModuleBaseCostFromClassify(DWORD floorID, int t, int s, int c) const {
    int sum = 0;
    ForEachBatch(floorID, t, s, [&](const SModule& m, const SModule::Count& b) {
        if (!OnFloor(floorID, b[0]) || (c != kAny && b[0].classify != c)) return;
        sum += RoundHalf(b.quantity * GetUnitBase(m.GetType(), m.GetSize(), BatchRank(m, b)));
    });
    return sum;
}

int SModuleReport::GetModuleScrapCost(DWORD floorID, int t, int s, int rank, int uses) const {
    int sum = 0;
    ForEachBatch(floorID, t, s, [&](const SModule& m, const SModule::Count& b) {
        const int r = BatchRank(m, b);
        if (!OnFloor(floorID, b.Last()) || !UsesMatch(uses, b) || !RankMatch(rank, r)) return;
        sum += RoundUp(b.quantity * GetScrapCost(m.GetType(), m.GetSize(), r, static_cast<int>(b.GetSize())));
    });
    return sum;
}

int SModuleReport::GetModuleScrapCostFromClassify(DWORD floorID, int t, int s, int c) const {
    int sum = 0;
    ForEachBatch(floorID, t, s, [&](const SModule& m, const SModule::Count& b) {
        if (!OnFloor(floorID, b.Last()) || (c != kAny && b.Last().classify != c)) return;
        sum += RoundHalf(b.quantity * GetScrapCost(m.GetType(), m.GetSize(), BatchRank(m, b), static_cast<int>(b.GetSize())));
    });
    return sum;
}

double SModuleReport::BatchUnitCost(DWORD floorID, int t, int s, int r, const SModule::Count& b, int classify) const {
    if (floorID == kAnyID)
        return b.quantity * GetUnitCost(t, s, r, static_cast<int>(b.GetSize()), static_cast<int>(b.GetTermDays()));
    int k = -1;
    for (INT_PTR i = b.GetSize() - 1; i >= 0 && k < 0; --i)
        if (b[i].floorID == floorID) k = static_cast<int>(i);
    if (k < 0 || (classify != kAny && b[k].classify != classify)) return 0.0;
    const int days = static_cast<int>(b[k].endDay) - static_cast<int>(b[k].beginDay);
    if (k == 0) return b.quantity * GetUnitCost(t, s, r, 1, days);
    return b.quantity * (GetUnitCost(t, s, r, k + 1, days) - GetUnitCost(t, s, r, k, 0));
}

int SModuleReport::GetModuleUnitCost(DWORD floorID, int t, int s, int rank, int uses) const {
    int sum = 0;
    ForEachBatch(floorID, t, s, [&](const SModule& m, const SModule::Count& b) {
        const int r = BatchRank(m, b);
        if (!UsesMatch(uses, b) || !RankMatch(rank, r)) return;
        sum += RoundHalf(BatchUnitCost(floorID, m.GetType(), m.GetSize(), r, b, kAny));
    });
    return sum;
}

int SModuleReport::GetModuleUnitCostFromClassify(DWORD floorID, int t, int s, int c) const {
    int sum = 0;
    ForEachBatch(floorID, t, s, [&](const SModule& m, const SModule::Count& b) {
        sum += RoundHalf(BatchUnitCost(floorID, m.GetType(), m.GetSize(), BatchRank(m, b), b, c));
    });
    return sum;
}

int SModuleReport::GetModulePrice(DWORD floorID, int t, int s, int rank, int uses) const {
    return GetModuleUnitCost(floorID, t, s, rank, uses) + GetModuleScrapCost(floorID, t, s, rank, uses) +
           GetModuleBaseCost(floorID, t, s, rank, uses);
}

int SModuleReport::GetModulePriceFromClassify(DWORD floorID, int t, int s, int c) const {
    return GetModuleUnitCostFromClassify(floorID, t, s, c) + GetModuleScrapCostFromClassify(floorID, t, s, c) +
           GetModuleBaseCostFromClassify(floorID, t, s, c);
}

// ---------------------------------------------------------------- carried pieces

int SModuleReport::CountCarried(bool import, DWORD floorID, int t, int s, int c, int rank, int uses) const {
    if (!SModule::IsRankEnabled(t) || rank == kAny)
        return import ? m_modules.GetImport(floorID, t, s, c, uses) : m_modules.GetExport(floorID, t, s, c, uses);
    if (uses < 0) return 0;
    SPArray<SModule> modules;
    m_modules.GetModule(modules, t, s, kAny);
    const int classes = static_cast<int>(m_option.GetClassifyList().GetSize());
    int sum = 0;
    for (INT_PTR m = modules.GetSize() - 1; m >= 0; --m) {
        const SModule& module = *modules[m];
        const int cFirst = c == kAny ? classes - 1 : c, cLast = c == kAny ? 0 : c;
        const int nFirst = uses == 0 ? std::max(1, module.GetUseTimesSize()) : uses, nLast = uses == 0 ? 1 : uses;
        for (int ci = cFirst; ci >= cLast; --ci)
            for (int n = nFirst; n >= nLast; --n) {
                const int r = import ? GetRank(ci, module.GetFloorType(), t, s, n)
                                     : GetUsedRank(ci, module.GetFloorType(), t, s, n);
                if (r != rank) continue;
                sum += import ? module.GetImport(floorID, ci, n) : module.GetExport(floorID, ci, n);
            }
    }
    return sum;
}

int SModuleReport::GetCountImport(DWORD floorID, int t, int s, int c, int rank, int uses) const {
    return CountCarried(true, floorID, t, s, c, rank, uses);
}
int SModuleReport::GetCountExport(DWORD floorID, int t, int s, int c, int rank, int uses) const {
    return CountCarried(false, floorID, t, s, c, rank, uses);
}

double SModuleReport::CarriedWeight(bool import, DWORD floorID, int t, int s, int c) const {
    SPArray<SModule> modules;
    m_modules.GetModule(modules, t, s, kAny);
    double sum = 0.0;
    for (INT_PTR m = 0; m < modules.GetSize(); ++m) {
        const SModule& module = *modules[m];
        const double w = m_weight.GetWeight(m_option.GetCrosspieceType(), module.GetType(), module.GetSize());
        sum += w * (import ? module.GetImport(floorID, c, 0) : module.GetExport(floorID, c, 0));
    }
    return sum;
}

double SModuleReport::GetImportWeight(DWORD floorID, int t, int s, int c) const { return CarriedWeight(true, floorID, t, s, c); }
double SModuleReport::GetExportWeight(DWORD floorID, int t, int s, int c) const { return CarriedWeight(false, floorID, t, s, c); }

double SModuleReport::TrackWeight(bool import, int track, DWORD transportID, DWORD floorID, int c) const {
    double sum = 0.0;
    for (INT_PTR m = 0; m < m_modules.GetSize(); ++m) {
        const SModule& module = *m_modules[m];
        if (track != kAny && m_weight.GetTrackAllocation(module.GetType()) != track) continue;
        const double w = m_weight.GetWeight(m_option.GetCrosspieceType(), module.GetType(), module.GetSize());
        if (std::fabs(w) <= 0.0001) continue;
        sum += w * (import ? module.GetImport(transportID, floorID, c, 0) : module.GetExport(transportID, floorID, c, 0));
    }
    return sum;
}

double SModuleReport::GetImportTrackWeight(int k, DWORD id, DWORD floorID, int c) const { return TrackWeight(true, k, id, floorID, c); }
double SModuleReport::GetExportTrackWeight(int k, DWORD id, DWORD floorID, int c) const { return TrackWeight(false, k, id, floorID, c); }

int SModuleReport::TrackCount(bool import, int k, DWORD transportID) const {
    if (transportID != kAnyID) return GetTrackCount(k, TrackWeight(import, k, transportID, kAnyID, kAny));
    SArray<DWORD> ids;
    GetTransportIDs(ids);
    int sum = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) sum += GetTrackCount(k, TrackWeight(import, k, ids[i], kAnyID, kAny));
    return sum;
}

int SModuleReport::GetImportTrackCount(int k, DWORD id) const { return TrackCount(true, k, id); }
int SModuleReport::GetExportTrackCount(int k, DWORD id) const { return TrackCount(false, k, id); }

int SModuleReport::TrackCost(bool import, int k, DWORD transportID) const {
    if (k != kAny && (k < 0 || k > 3)) return 0;
    int sum = 0;
    for (int track = 3; track >= 0; --track) {
        if (k != kAny && track != k) continue;
        sum += RoundUp(GetTrackCost(track) * TrackCount(import, track, transportID));
    }
    return sum;
}

int SModuleReport::GetImportTrackCost(int k, DWORD id) const { return TrackCost(true, k, id); }
int SModuleReport::GetExportTrackCost(int k, DWORD id) const { return TrackCost(false, k, id); }

int SModuleReport::CarriedCost(bool import, DWORD floorID, int c) const {
    if (floorID == kAnyID && c == kAny) return RoundHalf(TrackCost(import, kAny, kAnyID));
    SArray<DWORD> ids;
    if (floorID != kAnyID) {
        if (!(import ? m_plan.GetImportIDs(ids, floorID) : m_plan.GetExportIDs(ids, floorID))) return 0;
    } else {
        GetTransportIDs(ids);
    }
    double sum = 0.0;
    for (INT_PTR i = ids.GetSize() - 1; i >= 0; --i)
        for (int track = 3; track >= 0; --track) {
            const double w = TrackWeight(import, track, ids[i], floorID, c);
            if (std::fabs(w) <= 0.0001) continue;
            const double all = TrackWeight(import, track, ids[i], kAnyID, kAny);
            if (std::fabs(all) <= 0.0001) continue;
            sum += TrackCost(import, track, ids[i]) * w / all;
        }
    return RoundHalf(sum);
}

int SModuleReport::GetImportCost(DWORD floorID, int, int, int c) const { return CarriedCost(true, floorID, c); }
int SModuleReport::GetExportCost(DWORD floorID, int, int, int c) const { return CarriedCost(false, floorID, c); }

// ---------------------------------------------------------------- areas

double SModuleReport::GetCastSpace(DWORD floorID, int classification) const {
    if (!m_pData) return 0.0;
    double sum = 0.0;
    const SPArray<SModuleShape>& shapes = m_pData->GetModuleShapes();
    for (INT_PTR i = 0; i < shapes.GetSize(); ++i) {
        const SModuleShape& shape = *shapes[i];
        if (floorID != kAnyID && shape.GetFloorID() != floorID) continue;
        if (classification != kAny && m_option.GetClassify(shape) != classification) continue;
        sum += SLines3d::GetSpace(&shape);
        const SArray<SModuleShape::Opening>& openings = shape.GetOpenings();
        for (INT_PTR k = 0; k < openings.GetSize(); ++k) sum += SLines3d::GetSpace(&openings[k]);
    }
    return sum;
}
