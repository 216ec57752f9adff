// Module counts: pieces entering a module (runs cut into catalogue lengths),
// the counting queries, and the floor diversion that chains batches from one
// use to the next within the allowed idle days.
#include <algorithm>

#include "jobbook/planning/constructplan.h"
#include "jobbook/planning/module.h"
#include "jobbook/planning/option.h"
#include "jobbook/planning/report.h"
#include "jobbook/planning/wholenumber.h"

namespace {
constexpr int kAny = 0x7fffffff;
constexpr double kLongestCrosspiece = 4000;
// Steps (counts looked at) one module's floor diversion may take.
constexpr long long kDiversionBudget = 50'000'000;

bool Matches(DWORD wanted, DWORD value) { return wanted == static_cast<DWORD>(kAny) || wanted == value; }
bool Matches(int wanted, int value) { return wanted == kAny || wanted == value; }
bool AnyUses(int useTimes) { return useTimes == 0 || useTimes == kAny; }

// The uses of one batch over the floors in turn: each use ends where the
// next begins, the last when the forms of its floor are released.
SModule::Count MakeCount(int quantity, const SArray<DWORD>& floors, int classify, int place,
                         const SModuleReport* report) {
    SModule::Count c;
    c.quantity = quantity;
    const SConstructPlan* plan = report ? &report->GetConstructPlan() : nullptr;
    c.SetSize(floors.GetSize());
    for (INT_PTR i = 0; i < floors.GetSize(); ++i) {
        c[i].floorID = floors[i];
        c[i].classify = classify;
        c[i].beginDay = plan ? plan->GetBeginDays(floors[i], place) : 0;
    }
    for (INT_PTR i = 0; i + 1 < floors.GetSize(); ++i) c[i].endDay = c[i + 1].beginDay;
    if (floors.GetSize()) c.Last().endDay = plan ? plan->GetFinishDays(floors.Last(), place) : 0;
    return c;
}

SArray<DWORD> OneFloor(DWORD floorID) {
    SArray<DWORD> floors;
    floors.Add(floorID);
    return floors;
}
}  // namespace

// ---- counts ----

int SModule::Count::FindFloor(DWORD floorID) const {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if ((*this)[i].floorID == floorID) return static_cast<int>(i);
    return kAny;
}

UINT SModule::Count::GetTermDays(DWORD floorID) const {
    const int i = FindFloor(floorID);
    return i == kAny ? 0 : (*this)[i].endDay - (*this)[i].beginDay;
}

int SModule::Increment(int count, DWORD floorID, int classify, int place, const SModuleReport* report) {
    return Increment(MakeCount(count, OneFloor(floorID), classify, place, report));
}

int SModule::Increment(int count, const SArray<DWORD>& floorIDs, int classify, int place, const SModuleReport* report) {
    if (floorIDs.GetSize() == 0) return 0;
    return Increment(MakeCount(count, floorIDs, classify, place, report));
}

int SModule::GetCount(DWORD floorID, int classify, int useTimes) const {
    long long total = 0;
    for (INT_PTR k = 0; k < counts.GetSize(); ++k) {
        const Count& c = counts[k];
        const int uses = static_cast<int>(c.GetSize());
        if (floorID != static_cast<DWORD>(kAny)) {
            const int i = c.FindFloor(floorID);
            if (i == kAny || !Matches(classify, c[i].classify)) continue;
            if (!AnyUses(useTimes) && useTimes != i + 1) continue;
            total += c.quantity;
        } else if (classify != kAny) {
            if (AnyUses(useTimes)) {
                for (int i = 0; i < uses; ++i)
                    if (c[i].classify == classify) total += c.quantity;
            } else if (useTimes >= 1 && uses >= useTimes && c[useTimes - 1].classify == classify) {
                total += c.quantity;
            }
        } else if (AnyUses(useTimes)) {
            total += static_cast<long long>(c.quantity) * uses;
        } else if (useTimes >= 1 && uses >= useTimes) {
            total += c.quantity;
        }
    }
    return planning::Saturate(total);
}

int SModule::GetImport(DWORD floorID, int classify, int useTimes) const {
    return GetImport(static_cast<DWORD>(kAny), floorID, classify, useTimes);
}

int SModule::GetImport(DWORD importID, DWORD floorID, int classify, int useTimes) const {
    long long total = 0;
    for (INT_PTR k = 0; k < counts.GetSize(); ++k) {
        const Count& c = counts[k];
        if (c.GetSize() == 0 || !Matches(importID, c.importID)) continue;
        if (!Matches(floorID, c[0].floorID) || !Matches(classify, c[0].classify)) continue;
        if (!AnyUses(useTimes) && c.GetSize() != useTimes) continue;
        total += c.quantity;
    }
    return planning::Saturate(total);
}

int SModule::GetExport(DWORD floorID, int classify, int useTimes) const {
    if (type == Separator) return 0;
    long long total = 0;
    for (INT_PTR k = 0; k < counts.GetSize(); ++k) {
        const Count& c = counts[k];
        if (c.GetSize() == 0 || !Matches(floorID, c.Last().floorID) || !Matches(classify, c[0].classify)) continue;
        if (!AnyUses(useTimes) && c.GetSize() != useTimes) continue;
        total += c.quantity;
    }
    return planning::Saturate(total);
}

int SModule::GetExport(DWORD exportID, DWORD floorID, int classify, int useTimes) const {
    if (type == Separator) return 0;
    long long total = 0;
    for (INT_PTR k = 0; k < counts.GetSize(); ++k) {
        const Count& c = counts[k];
        if (c.GetSize() == 0 || !Matches(exportID, c.exportID)) continue;
        if (!Matches(floorID, c.Last().floorID) || !Matches(classify, c.Last().classify)) continue;
        if (!AnyUses(useTimes) && c.GetSize() != useTimes) continue;
        total += c.quantity;
    }
    return planning::Saturate(total);
}

int SModule::GetUseTimesSize() const {
    if (type == Separator) return 1;
    int most = 1;
    for (INT_PTR k = 0; k < counts.GetSize(); ++k) most = std::max(most, static_cast<int>(counts[k].GetSize()));
    return most;
}

// ---- the floor diversion ----

void SModule::CalcConstructPlan(const SModuleReport& report, int maxIdleDays) {
    const SConstructPlan& plan = report.GetConstructPlan();
    const bool diverted = type != Processed && type != Crosspiece && type != Separator;
    const bool limited = type == WoodenPanel || type == Plywood;
    // Every merge takes min(qa, qb) >= 1 pieces off the sum of the quantities,
    // so the walk ends; empty or pieceless counts take no part in it. Damaged
    // counts (huge quantities on days that chain back on themselves) could
    // still make it run for ages, so its work has a budget far above any
    // real plan's; what is left when it runs out stays undiverted.
    INT_PTR n = diverted ? counts.GetSize() : 0;
    long long budget = kDiversionBudget;
    // A chain follows its uses forward in time, so no path of a plan holds
    // more uses than the module held before the walk. Uses that end on the
    // day they begin (floors the schedule does not hold) could otherwise
    // chain onto themselves about once per piece of a batch, each time
    // copying a path one use longer.
    INT_PTR uses = 0;
    for (INT_PTR k = 0; k < n; ++k) uses += counts[k].GetSize();
    while (n > 0 && (budget -= counts.GetSize() + 1) > 0) {
        const INT_PTR i = n - 1;
        if (counts[i].GetSize() == 0 || counts[i].quantity <= 0) {
            n = i;
            continue;
        }
        const int c = counts[i].Last().classify;
        const long long e = counts[i].Last().endDay;
        const int durability =
            limited && floorType >= 0 && floorType <= 2 ? report.GetModuleOption().GetDurability(floorType, type, c) : 0;
        INT_PTR w = -1;
        long long bestIdle = 0;
        for (INT_PTR j = 0; j < counts.GetSize(); ++j) {
            const Count& cj = counts[j];
            if (j == i || cj.GetSize() == 0 || cj.quantity <= 0) continue;
            const long long idle = static_cast<long long>(cj[0].beginDay) - e;
            if (idle < 0 || idle > maxIdleDays || counts[i].GetSize() + cj.GetSize() > uses) continue;
            if (limited) {
                if (cj[0].classify != c || counts[i].GetSize() + cj.GetSize() > durability) continue;
                if (w < 0 || idle < bestIdle) {
                    w = j;
                    bestIdle = idle;
                }
            } else if (w < 0 || idle < bestIdle || (idle == bestIdle && counts[w][0].classify != c)) {
                w = j;
                bestIdle = idle;
            }
        }
        if (w < 0) {
            n = i;
            continue;
        }
        // The copies below cost as much as the paths are long.
        budget -= counts[i].GetSize() + counts[w].GetSize();
        const Count a = counts[i];
        const Count b = counts[w];
        Count& merged = counts[i];
        merged.quantity = std::min(a.quantity, b.quantity);
        merged.Last().endDay = b[0].beginDay;
        merged.Append(b);
        INT_PTR k = i;
        if (a.quantity == b.quantity) {
            counts.RemoveAt(w);
            if (w < i) --k;
        } else if (a.quantity < b.quantity) {
            counts[w] = b;
            counts[w].quantity = b.quantity - a.quantity;
        } else {
            counts[w] = a;
            counts[w].quantity = a.quantity - b.quantity;
        }
        for (INT_PTR j = 0; j < counts.GetSize(); ++j) {
            if (!counts[j].IsSamePath(counts[k])) continue;
            if (j != k) {
                counts[j].quantity = planning::Saturate(static_cast<long long>(counts[j].quantity) + counts[k].quantity);
                counts.RemoveAt(k);
            }
            break;
        }
        n = counts.GetSize();
    }
    for (INT_PTR k = 0; k < counts.GetSize(); ++k) {
        Count& c = counts[k];
        if (c.GetSize() == 0) continue;
        c.importID = plan.GetImportID(c.GetBeginDays());
        if (type != Separator) c.exportID = plan.GetExportID(c.GetFinishDays());
    }
}

bool SModuleList::CalcConstructPlan(int maxIdleDays) {
    if (!m_pOwner) return false;
    for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i)->CalcConstructPlan(*m_pOwner, maxIdleDays);
    return true;
}

// ---- additions ----

bool SModuleList::AddPieces(const SArray<DWORD>& floorIDs, int type, int size, int place, int classify, int count) {
    if (!m_pOwner || floorIDs.GetSize() == 0) return false;
    SModule* module = GetModule(type, size, m_pOwner->GetFloorType(floorIDs[0]));
    if (!module) return false;
    module->Increment(count, floorIDs, classify, place, m_pOwner);
    return true;
}

bool SModuleList::AddPanel(DWORD floorID, int type, int size, int place, int classify, int count) {
    if (type != SModule::WoodenPanel && type != SModule::ResinPanel) return false;
    return AddPieces(OneFloor(floorID), type, size, place, classify, count);
}

bool SModuleList::AddPlywood(DWORD floorID, int size, int place, int classify, int count) {
    return AddPieces(OneFloor(floorID), SModule::Plywood, size, place, classify, count);
}

bool SModuleList::AddProcessed(const SArray<DWORD>& floorIDs, double width, double length, int place, int classify,
                               int count) {
    if (!m_pOwner) return false;
    const SModuleOption& option = m_pOwner->GetModuleOption();
    if (classify < 0 || classify >= option.GetClassifyList().GetSize()) return false;
    const int size =
        SModule::FindProcessedSize(CSize(planning::Up(width), planning::Up(length)), option.GetPlywoodSizeIndex());
    return AddPieces(floorIDs, SModule::Processed, size, place, classify, count);
}

bool SModuleList::AddCrosspiece(const SArray<DWORD>& floorIDs, double length, int place, int classify, int count) {
    if (!m_pOwner || floorIDs.GetSize() == 0) return false;
    if (length > kLongestCrosspiece + 0.0001) {
        const int n = planning::Down(length / kLongestCrosspiece);
        if (n != 0) {
            if (!AddPieces(floorIDs, SModule::Crosspiece, 9, place, classify, n * count)) return false;
            length -= n * kLongestCrosspiece;
        }
    }
    const int size = SModule::FindCrosspieceSize(length);
    if (size == kAny) return false;
    return AddPieces(floorIDs, SModule::Crosspiece, size, place, classify, count);
}

template <class SizeOf, class FindSize>
bool SModuleList::AddRun(DWORD floorID, int type, int largest, double length, double lap, bool roundUp, int place,
                         int classify, int count, SizeOf sizeOf, FindSize find) {
    if (!m_pOwner) return false;
    if (largest != kAny) {
        const double l = sizeOf(largest);
        if (length > l + 0.0001 && l - lap > 0.0001) {
            const int n = planning::Down((length - lap) / (l - lap));
            if (n > 0) {
                if (!AddPieces(OneFloor(floorID), type, largest, place, classify, n * count)) return false;
                roundUp = true;
                length -= n * (l - lap);
            }
        }
    }
    const int size = find(length, roundUp);
    if (size == kAny) return false;
    return AddPieces(OneFloor(floorID), type, size, place, classify, count);
}

bool SModuleList::AddBatten(DWORD floorID, double length, double lap, bool roundUp, int place, int classify,
                            int count) {
    if (!m_pOwner) return false;
    const SModuleOption& option = m_pOwner->GetModuleOption();
    return AddRun(
        floorID, SModule::Batten, option.GetMaximumBattenSize(), length, lap, roundUp, place, classify, count,
        [](int size) { return static_cast<double>(SModule::GetBattenSize(size)); },
        [&option](double rest, bool up) { return option.FindBattenSize(rest, up); });
}

bool SModuleList::AddPipe(DWORD floorID, int type, double length, double lap, bool roundUp, int place, int classify,
                          int count) {
    if (!m_pOwner || !SModule::IsPipe(type)) return false;
    SModuleOption& option = m_pOwner->GetModuleOption();
    return AddRun(
        floorID, type, option.GetPipeInfo().GetMaximumSize(type), length, lap, roundUp, place, classify, count,
        [](int size) { return static_cast<double>(SModule::GetPipeSize(size)); },
        [&option, type](double rest, bool up) { return option.FindPipeSize(type, rest, up); });
}

bool SModuleList::AddSupport(DWORD floorID, double height, int place, int classify, int count) {
    if (!m_pOwner) return false;
    int size = kAny, extension = kAny;
    if (!m_pOwner->GetModuleOption().FindSupportSize(height, size, extension) || size == kAny || size < 0) return false;
    if (!AddPieces(OneFloor(floorID), SModule::Support, size, place, classify, count)) return false;
    if (extension != kAny && extension >= 0)
        return AddPieces(OneFloor(floorID), SModule::Support, extension, place, classify, count);
    return true;
}

bool SModuleList::AddBeam(DWORD floorID, double span, int place, int classify, int count) {
    if (!m_pOwner) return false;
    const int size = m_pOwner->GetModuleOption().FindBeamSize(span);
    if (size == kAny) return false;
    return AddPieces(OneFloor(floorID), SModule::Beam, size, place, classify, count);
}

bool SModuleList::AddSeparator(DWORD floorID, double length, int place, int classify, int count) {
    const int size = planning::Up(length / 5) * 5;
    if (size < 0) return false;
    return AddPieces(OneFloor(floorID), SModule::Separator, size, place, classify, count);
}

// ---- counting over the list ----

namespace {
template <class F>
int SumOver(const SModuleList& list, int type, int size, F f) {
    SPArray<SModule> modules;
    list.GetModule(modules, type, size, kAny);
    long long total = 0;
    for (INT_PTR i = 0; i < modules.GetSize(); ++i) total += f(*modules[i]);
    return planning::Saturate(total);
}
}  // namespace

int SModuleList::GetCount(DWORD floorID, int type, int size, int classify, int useTimes) const {
    return SumOver(*this, type, size, [&](const SModule& m) { return m.GetCount(floorID, classify, useTimes); });
}

int SModuleList::GetImport(DWORD floorID, int type, int size, int classify, int useTimes) const {
    return SumOver(*this, type, size, [&](const SModule& m) { return m.GetImport(floorID, classify, useTimes); });
}

int SModuleList::GetExport(DWORD floorID, int type, int size, int classify, int useTimes) const {
    return SumOver(*this, type, size, [&](const SModule& m) { return m.GetExport(floorID, classify, useTimes); });
}

int SModuleList::GetUseTimesSize(int type, int size) const { return GetUseTimesSize(type, size, 0, kAny); }

int SModuleList::GetUseTimesSize(int type, int size, int, int floorType) const {
    SPArray<SModule> modules;
    GetModule(modules, type, size, floorType);
    int most = 0;
    for (INT_PTR i = 0; i < modules.GetSize(); ++i) most = std::max(most, modules[i]->GetUseTimesSize());
    return most;
}
