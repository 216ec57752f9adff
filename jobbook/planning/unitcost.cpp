#include "jobbook/planning/unitcost.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "jobbook/planning/module.h"
#include "jobbook/planning/option.h"
#include "jobbook/planning/wholenumber.h"

IMPLEMENT_SERIAL(SModuleUnitCost, CObject, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr int kAll = 0x7fffffff;
// Hundredths rounded up (a fraction of 1e-8 or less is dropped).
int UpHundredths(double v) { return planning::Up(v * 100); }
int HalfUpHundredths(double v) { return static_cast<int>(std::floor(v * 100 + 0.50000001)); }
double Ceil(double v) { return std::ceil(v - 0.00000001); }
}  // namespace

// ---------------------------------------------------------------- one price

SModuleUnitCost::UnitCost::UnitCost(int type, double price, double depreciation, double base, double cost)
    : m_nType(type),
      m_nPrice(UpHundredths(price)),
      m_nDepreciation(UpHundredths(depreciation)),
      m_nBase(UpHundredths(base)),
      m_nCost(UpHundredths(cost)) {}

bool SModuleUnitCost::UnitCost::SetHalfUp(int& field, double v) {
    const int hundredths = HalfUpHundredths(v);
    if (hundredths < 0) return false;
    field = hundredths;
    return true;
}

bool SModuleUnitCost::UnitCost::SetUnitType(int type) {
    if (type > 3 || type < 0) return false;
    m_nType = type;
    return true;
}

SModuleUnitCost::UnitCost SModuleUnitCost::UnitCost::Scaled(double factor) const {
    UnitCost c(*this);
    c.m_nPrice = UpHundredths(m_nPrice / 100.0 * factor);
    c.m_nBase = UpHundredths(m_nBase / 100.0 * factor);
    c.m_nCost = UpHundredths(m_nCost / 100.0 * factor);
    return c;
}

void SModuleUnitCost::UnitCost::ReadData(CArchive& ar, int) {
    ar >> m_nType >> m_nPrice >> m_nDepreciation >> m_nBase >> m_nCost;
}
void SModuleUnitCost::UnitCost::WriteData(CArchive& ar, int) const {
    ar << m_nType << m_nPrice << m_nDepreciation << m_nBase << m_nCost;
}

void SModuleUnitCost::UnitCost::GetUnitCostFromRank(UnitCost& out, const UnitCost& in, int rank) {
    out = in;
    if (rank <= 0 || rank > 3) return;
    const double d = in.GetDepreciation();
    const double n = Ceil(d);
    const double r = rank == 1 ? (3 * d - 1) / 4 : rank == 2 ? (d + 1) / 4 : 0;
    const double m = rank == 3 ? 0 : Ceil(r);
    const double whole = (d - (n - 1) / 2) * n;
    // A life of no uses has no share to give.
    const double price = whole != 0 ? in.GetUnitPrice() * ((r - (m - 1) / 2) * m) / whole : 0;
    if (price >= 0) out.SetUnitPrice(price);
    if (r >= 0) out.SetDepreciation(r);
}

// ---------------------------------------------------------------- the table

void SModuleUnitCost::Initialize() {
    for (UnitCost& c : m_wooden) c = UnitCost(1, 0, 10, 0, 0);
    for (UnitCost& c : m_resin) c = UnitCost(1, 0, 50, 0, 0);
    for (UnitCost& c : m_plywood) c = UnitCost(1, 0, 6, 0, 0);
    for (UnitCost& c : m_processed) c = UnitCost(1, 0, 3, 0, 0);
    for (UnitCost& c : m_crosspiece) c = UnitCost(2, 0, 10, 0, 0);
    for (UnitCost& c : m_batten) c = UnitCost(2, 0, 20, 0, 0);
    for (auto& t : m_pipe)
        for (UnitCost& c : t) c = UnitCost(3, 0, 1000, 0, 0);
    for (UnitCost& c : m_support) c = UnitCost(3, 0, 1000, 0, 0);
    for (UnitCost& c : m_beam) c = UnitCost(3, 0, 1000, 0, 0);
    m_separator = UnitCost();
    for (int& v : m_nScrap) v = 0;
    for (int& v : m_nTrack) v = 0;
}

void SModuleUnitCost::Copy(const SModuleUnitCost* o) {
    if (!o || o == this) return;
    m_strName = o->m_strName;
    std::copy(std::begin(o->m_wooden), std::end(o->m_wooden), m_wooden);
    std::copy(std::begin(o->m_resin), std::end(o->m_resin), m_resin);
    std::copy(std::begin(o->m_plywood), std::end(o->m_plywood), m_plywood);
    std::copy(std::begin(o->m_processed), std::end(o->m_processed), m_processed);
    std::copy(std::begin(o->m_crosspiece), std::end(o->m_crosspiece), m_crosspiece);
    std::copy(std::begin(o->m_batten), std::end(o->m_batten), m_batten);
    for (int t = 0; t < 5; ++t) std::copy(std::begin(o->m_pipe[t]), std::end(o->m_pipe[t]), m_pipe[t]);
    std::copy(std::begin(o->m_support), std::end(o->m_support), m_support);
    std::copy(std::begin(o->m_beam), std::end(o->m_beam), m_beam);
    m_separator = o->m_separator;
    std::copy(std::begin(o->m_nScrap), std::end(o->m_nScrap), m_nScrap);
    std::copy(std::begin(o->m_nTrack), std::end(o->m_nTrack), m_nTrack);
}

bool SModuleUnitCost::operator==(const SModuleUnitCost& o) const {
    return m_strName == o.m_strName && std::equal(std::begin(m_wooden), std::end(m_wooden), o.m_wooden) &&
           std::equal(std::begin(m_resin), std::end(m_resin), o.m_resin) &&
           std::equal(std::begin(m_plywood), std::end(m_plywood), o.m_plywood) &&
           std::equal(std::begin(m_processed), std::end(m_processed), o.m_processed) &&
           std::equal(std::begin(m_crosspiece), std::end(m_crosspiece), o.m_crosspiece) &&
           std::equal(std::begin(m_batten), std::end(m_batten), o.m_batten) &&
           std::equal(&m_pipe[0][0], &m_pipe[0][0] + 70, &o.m_pipe[0][0]) &&
           std::equal(std::begin(m_support), std::end(m_support), o.m_support) &&
           std::equal(std::begin(m_beam), std::end(m_beam), o.m_beam) && m_separator == o.m_separator &&
           std::equal(std::begin(m_nScrap), std::end(m_nScrap), o.m_nScrap) &&
           std::equal(std::begin(m_nTrack), std::end(m_nTrack), o.m_nTrack);
}

const char16_t* SModuleUnitCost::GetUnitTypeName(int type) {
    static const char16_t* const names[4] = {u"消耗単価", u"減価償却", u"回数単価", u"日数単価"};
    return type >= 0 && type < 4 ? names[type] : u"";
}

bool SModuleUnitCost::IsUnitTypeUsabled(int moduleType, int unitType) {
    if (unitType == 0) return true;
    if (unitType == 1) return SModule::IsRankEnabled(moduleType);
    if (unitType == 2 || unitType == 3) return moduleType >= 0 && moduleType <= 12;
    return false;
}

bool SModuleUnitCost::SetScrapCost(int type, double v) {
    const int h = HalfUpHundredths(v);
    if (type < 0 || type >= 14 || h < 0) return false;
    m_nScrap[type] = h;
    return true;
}
bool SModuleUnitCost::SetTrackCost(int track, double v) {
    const int h = HalfUpHundredths(v);
    if (track < 0 || track >= 4 || h < 0) return false;
    m_nTrack[track] = h;
    return true;
}

namespace {
bool GetRanked(const SModuleUnitCost::UnitCost* table, int sizes, SModuleUnitCost::UnitCost& cost, int size, int rank) {
    if (rank == kAll) rank = 0;
    if (size < 0 || size >= sizes || rank < 0 || rank > 3) return false;
    cost = table[size + rank * sizes];
    return true;
}
bool GetPlain(const SModuleUnitCost::UnitCost* table, int count, SModuleUnitCost::UnitCost& cost, int index) {
    if (index < 0 || index >= count) return false;
    cost = table[index];
    return true;
}
}  // namespace

bool SModuleUnitCost::GetWoodenPanelCost(UnitCost& c, int size, int rank) const { return GetRanked(m_wooden, 20, c, size, rank); }
bool SModuleUnitCost::GetResinousPanelCost(UnitCost& c, int size, int rank) const { return GetRanked(m_resin, 20, c, size, rank); }
bool SModuleUnitCost::GetPlywoodCost(UnitCost& c, int size, int rank) const { return GetRanked(m_plywood, 4, c, size, rank); }
bool SModuleUnitCost::GetProcessedCost(UnitCost& c, int size, int rank) const { return GetRanked(m_processed, 12, c, size, rank); }
bool SModuleUnitCost::GetCrosspieceCost(UnitCost& c, int length) const { return GetPlain(m_crosspiece, 10, c, length); }
bool SModuleUnitCost::GetBattenCost(UnitCost& c, int length) const { return GetPlain(m_batten, 14, c, length); }
bool SModuleUnitCost::GetPipeCost(UnitCost& c, int type, int size) const {
    return SModule::IsPipe(type) && GetPlain(m_pipe[type - 6], 14, c, size);
}
bool SModuleUnitCost::GetSupportCost(UnitCost& c, int size) const { return GetPlain(m_support, 15, c, size); }
bool SModuleUnitCost::GetBeamCost(UnitCost& c, int size) const { return GetPlain(m_beam, 9, c, size); }

bool SModuleUnitCost::SetRanked(UnitCost* table, int sizes, int size, int rank, const UnitCost& cost, bool otherRankOk) {
    if (size < 0 || size >= sizes) return false;
    if (rank == kAll) {
        for (int r = 0; r < 4; ++r) UnitCost::GetUnitCostFromRank(table[size + r * sizes], cost, r);
        return true;
    }
    if (rank < 0 || rank > 3) return otherRankOk;
    table[size + rank * sizes] = cost;
    return true;
}

bool SModuleUnitCost::SetWoodenPanelCost(int size, int rank, const UnitCost& c) { return SetRanked(m_wooden, 20, size, rank, c, false); }
bool SModuleUnitCost::SetResinousPanelCost(int size, int rank, const UnitCost& c) { return SetRanked(m_resin, 20, size, rank, c, false); }
bool SModuleUnitCost::SetPlywoodCost(int size, int rank, const UnitCost& c) { return SetRanked(m_plywood, 4, size, rank, c, true); }
bool SModuleUnitCost::SetProcessedCost(int size, int rank, const UnitCost& c) { return SetRanked(m_processed, 12, size, rank, c, true); }

bool SModuleUnitCost::SetProcessedCostAll(int plywoodSize, int, const UnitCost& cost) {
    static const int cut[4] = {4, 6, 8, 12};
    if (plywoodSize < 0 || plywoodSize > 3) return false;
    const CSize sheet = SModule::GetPlywoodSize(plywoodSize);
    for (int i = cut[plywoodSize] - 1; i >= 0; --i) {
        const CSize piece = SModule::GetProcessedSize(i);
        const UnitCost scaled = cost.Scaled(double(piece.cx) / sheet.cx * (double(piece.cy) / sheet.cy));
        for (int r = 0; r < 4; ++r) UnitCost::GetUnitCostFromRank(m_processed[i + r * 12], scaled, r);
    }
    return true;
}

bool SModuleUnitCost::SetLengths(UnitCost* table, int count, int length, const UnitCost& cost, int (*lengthOf)(int)) {
    if (length == kAll) {
        for (int i = count - 1; i >= 0; --i) table[i] = cost.Scaled(lengthOf(i) / 1000.0);
        return true;
    }
    if (length < 0 || length >= count) return false;
    table[length] = cost;
    return true;
}

bool SModuleUnitCost::SetCrosspieceCost(int length, const UnitCost& c) {
    return SetLengths(m_crosspiece, 10, length, c, SModule::GetCrosspieceSize);
}
bool SModuleUnitCost::SetBattenCost(int length, const UnitCost& c) {
    return SetLengths(m_batten, 14, length, c, SModule::GetBattenSize);
}
bool SModuleUnitCost::SetPipeCost(int type, int size, const UnitCost& c) {
    if (!SModule::IsPipe(type)) return false;
    return SetLengths(m_pipe[type - 6], 14, size, c, SModule::GetPipeSize);
}
bool SModuleUnitCost::SetSupportCost(int size, const UnitCost& c) {
    if (size < 0 || size >= 15) return false;
    m_support[size] = c;
    return true;
}
bool SModuleUnitCost::SetBeamCost(int size, const UnitCost& c) {
    if (size < 0 || size >= 9) return false;
    m_beam[size] = c;
    return true;
}

bool SModuleUnitCost::GetUnitCost(UnitCost& cost, const SModuleOption* option, int type, int size, int rank) const {
    if (type < 0 || type > 13) return false;
    if (size != kAll) {
        switch (type) {
        case 0: return GetWoodenPanelCost(cost, size, rank);
        case 1: return GetResinousPanelCost(cost, size, rank);
        case 2: return GetPlywoodCost(cost, size, rank);
        case 3: return GetProcessedCost(cost, size, rank);
        case 4: return GetCrosspieceCost(cost, size);
        case 5: return GetBattenCost(cost, size);
        case 11: return GetSupportCost(cost, size);
        case 12: return GetBeamCost(cost, size);
        case 13: cost = m_separator.Scaled(size / 1000.0); return true;
        default: return GetPipeCost(cost, type, size);
        }
    }
    const int plywood = option ? option->GetPlywoodSizeIndex() : 2;
    switch (type) {
    case 2: return GetPlywoodCost(cost, plywood, rank);
    case 3:
        if (plywood == 2) return GetProcessedCost(cost, 7, rank);
        if (plywood == 3) return GetProcessedCost(cost, 11, rank);
        return GetCrosspieceCost(cost, 3);
    case 4: return GetCrosspieceCost(cost, 3);
    case 5: return GetBattenCost(cost, 3);
    case 13: cost = m_separator; return true;
    case 0:
    case 1:
    case 11:
    case 12: return false;
    default: return GetPipeCost(cost, type, 3);
    }
}

bool SModuleUnitCost::SetUnitCost(const SModuleOption* option, int type, int size, int rank, const UnitCost& cost) {
    switch (type) {
    case 0: return SetWoodenPanelCost(size, rank, cost);
    case 1: return SetResinousPanelCost(size, rank, cost);
    case 2: return SetPlywoodCost(size, rank, cost);
    case 3:
        if (size == kAll) return SetProcessedCostAll(option ? option->GetPlywoodSizeIndex() : 2, rank, cost);
        return SetProcessedCost(size, rank, cost);
    case 4: return SetCrosspieceCost(size, cost);
    case 5: return SetBattenCost(size, cost);
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return SetPipeCost(type, size, cost);
    case 11: return SetSupportCost(size, cost);
    case 12: return SetBeamCost(size, cost);
    case 13: return SetSeparatorCost(cost);
    default: return false;
    }
}

void SModuleUnitCost::Serialize(CArchive& ar) {
    int version = 12;
    auto io = [&](UnitCost* table, int count) {
        for (int i = 0; i < count; ++i) {
            if (ar.IsStoring())
                table[i].WriteData(ar, version);
            else
                table[i].ReadData(ar, version);
        }
    };
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version;
    if (ar.IsStoring() || version >= 11) {
        io(m_wooden, 80);
        io(m_resin, 80);
    } else {
        UnitCost dropped[88];
        io(dropped, 88);
        io(dropped, 88);
    }
    io(m_plywood, 16);
    io(m_processed, 48);
    io(m_crosspiece, 10);
    io(&m_separator, 1);
    for (auto& t : m_pipe) io(t, 14);
    io(m_batten, 14);
    io(m_support, 15);
    if (ar.IsStoring() || version >= 12)
        io(m_beam, 9);
    else
        io(m_beam + 2, 7);
    for (int& v : m_nScrap) {
        if (ar.IsStoring())
            ar << v;
        else
            ar >> v;
    }
    for (int& v : m_nTrack) {
        if (ar.IsStoring())
            ar << v;
        else
            ar >> v;
    }
}
