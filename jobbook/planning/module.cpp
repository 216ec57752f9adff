#include "jobbook/planning/module.h"

#include <algorithm>
#include <memory>

#include "jobbook/planning/wholenumber.h"
#include "morv/numbers.h"

IMPLEMENT_SERIAL(SModuleList, CObject, VERSIONABLE_SCHEMA | 10)

namespace {
const int kPanelLengths[20] = {900,  1200, 1500, 1800, 1850, 1900, 1950, 2000, 2050, 2100,
                               2150, 2200, 2250, 2300, 2350, 2400, 2700, 3000, 3300, 3600};
const int kPlywood[4][2] = {{300, 1800}, {450, 1800}, {600, 1800}, {900, 1800}};
const int kProcessed[12][2] = {{150, 900}, {150, 1800}, {300, 900}, {300, 1800}, {450, 900}, {450, 1800},
                               {600, 900}, {600, 1800}, {750, 900}, {750, 1800}, {900, 900}, {900, 1800}};
// Crosspieces use the first ten, battens and pipes all fourteen.
const int kLengths[14] = {250, 500, 750, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000};
const char16_t* const kPipeTags[14] = {u"3",  u"5",  u"8",  u"10", u"15", u"20", u"25",
                                       u"30", u"35", u"40", u"45", u"50", u"55", u"60"};
struct Range {
    const char16_t* name;
    int lo, hi;
};
const Range kSupports[15] = {{u"S10", 300, 500},       {u"S15", 400, 650},       {u"S20", 600, 1000},
                             {u"S25", 750, 1250},      {u"S30", 900, 1500},      {u"S40", 1200, 2050},
                             {u"S50", 1500, 2600},     {u"S60", 1650, 3200},     {u"S70", 2100, 3500},
                             {u"S75", 2250, 3650},     {u"S85", 2500, 3950},     {u"S90", 2600, 4100},
                             {u"補助 S30", 900, 900}, {u"補助 S40", 1200, 1200}, {u"補助 S50", 1500, 1500}};
const Range kBeams[9] = {{u"AX06-09 (600～900㎜)", 600, 900},       {u"AX09-11 (900～1,100㎜)", 900, 1100},
                         {u"AX11-14 (1,100～1,400㎜)", 1100, 1400}, {u"AX14-18 (1,400～1,800㎜)", 1400, 1800},
                         {u"AX18-25 (1,800～2,500㎜)", 1800, 2500}, {u"AX25-32 (2,500～3,200㎜)", 2500, 3200},
                         {u"AX32-39 (3,200～3,900㎜)", 3200, 3900}, {u"AX39-46 (3,900～4,600㎜)", 3900, 4600},
                         {u"AX46-53 (4,600～5,300㎜)", 4600, 5300}};
const char16_t* const kTypeNames[14] = {u"木製パネル", u"樹脂パネル", u"定尺ベニヤ", u"加工ベニヤ", u"桟木",
                                        u"木端太",     u"48.6単管",   u"50角パイプ", u"60角パイプ", u"60x30角パイプ",
                                        u"60x30角C型", u"サポート",   u"ビーム",     u"セパレータ"};
const int kSizeCounts[14] = {20, 20, 4, 12, 10, 14, 14, 14, 14, 14, 14, 15, 9, 0};

CString Millimetres(double value, int decimals) { return FormatFloatW(value, decimals, true, true) + u"㎜"; }
CString WidthByLength(const int (&wl)[2]) {
    return FormatFloatW(wl[0], 0, true, true) + u"×" + FormatFloatW(wl[1], 0, true, true) + u"㎜";
}

// The process-wide pens of the module types.
struct ModulePens {
    HPEN pens[SModule::TypeCount] = {};
    ModulePens() {
        for (int t = 0; t < SModule::TypeCount; ++t) {
            int style = PS_DOT, width = 1;
            COLORREF color = 0xFFFFFF;
            if (t == 4) color = 0x404080;
            else if (t == 5) style = PS_DASH, width = 2, color = 0x400080;
            else if (t >= 6 && t <= 10) style = PS_DASH, width = 2, color = 0x408000;
            else if (t == 11) style = PS_SOLID, width = 2, color = 0x804000;
            else if (t == 12) style = PS_DASH, width = 2, color = 0x008080;
            else if (t == 13) style = PS_SOLID;
            pens[t] = CreatePen(style, width, color);
        }
    }
    ~ModulePens() {
        for (HPEN p : pens)
            if (p) DeleteObject(reinterpret_cast<HGDIOBJ>(p));
    }
    LOGPEN Log(int t) const {
        LOGPEN lp{};
        GetObjectW(reinterpret_cast<HGDIOBJ>(pens[t]), sizeof lp, &lp);
        return lp;
    }
    void Replace(int t, int style, int width, COLORREF color) {
        HPEN old = pens[t];
        pens[t] = CreatePen(style, width, color);
        if (old) DeleteObject(reinterpret_cast<HGDIOBJ>(old));
    }
};
ModulePens& Pens() {
    static ModulePens pens;
    return pens;
}
const ModulePens& kPensAtLoad = Pens();  // made when the library is loaded
bool IsType(int t) { return t >= 0 && t < SModule::TypeCount; }

// Quantities divided up: a fraction of 1e-8 or less is dropped.
int DivideUp(int quantity, int n) { return planning::Up(static_cast<double>(quantity) / n); }

void CheckNotNegative(int n, CArchive& ar, ULONGLONG minBytes) {
    if (n < 0) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
    ar.CheckCount(static_cast<ULONGLONG>(n), minBytes);
}

// A stored batch quantity: no plan holds anywhere near this many pieces in
// one batch, and sums of such counts stay far from overflowing.
constexpr int kMaxStoredQuantity = 10'000'000;

void CheckQuantity(int quantity, CArchive& ar) {
    if (quantity < -kMaxStoredQuantity || quantity > kMaxStoredQuantity)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
}
}  // namespace

// ---------------------------------------------------------------- SModule

SModule& SModule::operator=(const SModule& o) {
    if (this != &o) {
        type = o.type;
        size = o.size;
        floorType = o.floorType;
        counts = o.counts;
    }
    return *this;
}

bool SModule::operator<(const SModule& o) const {
    if (type != o.type) return type < o.type;
    if (size != o.size) return size < o.size;
    return floorType < o.floorType;
}

bool SModule::IsValidSize(int type, int size) {
    if (!IsType(type) || size < 0) return false;
    return type == Separator || size < kSizeCounts[type];
}

SModule* SModule::Create(int type, int size, int floorType) {
    if (!IsValidSize(type, size)) return nullptr;
    return new SModule(type, size, floorType);
}

int SModule::Increment(const Count& count) {
    // The latest additions sit at the end.
    for (INT_PTR i = counts.GetSize() - 1; i >= 0; --i)
        if (counts[i].IsSamePath(count))
            return counts[i].quantity = planning::Saturate(static_cast<long long>(counts[i].quantity) + count.quantity);
    counts.Add(count);
    return count.quantity;
}

SModule& SModule::operator+=(const SModule& o) {
    if (this == &o) {
        const SModule copy(o);
        return *this += copy;
    }
    for (INT_PTR i = 0; i < o.counts.GetSize(); ++i) Increment(o.counts[i]);
    return *this;
}

SModule& SModule::operator/=(int n) {
    if (n >= 1)
        for (INT_PTR i = 0; i < counts.GetSize(); ++i) counts[i].quantity = DivideUp(counts[i].quantity, n);
    return *this;
}

void SModule::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << type << size << floorType;
        ar.WriteCount(static_cast<DWORD_PTR>(counts.GetSize()));
        for (INT_PTR i = 0; i < counts.GetSize(); ++i) {
            const Count& c = counts[i];
            ar << c.quantity;
            ar.WriteCount(static_cast<DWORD_PTR>(c.GetSize()));
            for (INT_PTR h = 0; h < c.GetSize(); ++h) ar << c[h].floorID << c[h].classify << c[h].beginDay << c[h].endDay;
            ar << c.importID << c.exportID;
        }
        return;
    }
    ar >> type >> size >> floorType;
    counts.RemoveAll();
    const DWORD_PTR n = ar.ReadCount();
    ar.CheckCount(n, 4 + 2 + 8);
    counts.SetSize(static_cast<INT_PTR>(n));
    for (DWORD_PTR i = 0; i < n; ++i) {
        Count& c = counts[static_cast<INT_PTR>(i)];
        ar >> c.quantity;
        CheckQuantity(c.quantity, ar);
        const DWORD_PTR m = ar.ReadCount();
        ar.CheckCount(m, 16);
        c.SetSize(static_cast<INT_PTR>(m));
        for (DWORD_PTR h = 0; h < m; ++h) {
            History& u = c[static_cast<INT_PTR>(h)];
            ar >> u.floorID >> u.classify >> u.beginDay >> u.endDay;
        }
        ar >> c.importID >> c.exportID;
    }
}

void SModule::SerializeOld(CArchive& ar, int version) {
    const bool old = version < 11;
    if (ar.IsStoring()) {
        if (old) ar << 0x7fffffff;
        ar << type << size << floorType;
        if (old) ar << 0;
        ar << static_cast<int>(counts.GetSize());
        for (INT_PTR i = 0; i < counts.GetSize(); ++i) {
            const Count& c = counts[i];
            ar << c.quantity << static_cast<int>(c.GetSize());
            for (INT_PTR h = 0; h < c.GetSize(); ++h) {
                ar << c[h].floorID;
                if (!old) ar << c[h].classify << c[h].beginDay << c[h].endDay;
            }
            if (old) {
                const int begin = c.GetSize() ? static_cast<int>(c[0].beginDay) : 0;
                const int end = c.GetSize() ? static_cast<int>(c.Last().endDay) : 0;
                ar << begin << end;
            }
            ar << c.importID << c.exportID;
        }
        return;
    }
    int ignored = 0, classify = 0x7fffffff, n = 0;
    if (old) ar >> ignored;
    ar >> type >> size >> floorType;
    if (old) ar >> classify;
    counts.RemoveAll();
    ar >> n;
    CheckNotNegative(n, ar, old ? 24 : 16);
    counts.SetSize(n);
    for (int i = 0; i < n; ++i) {
        Count& c = counts[i];
        int m = 0;
        ar >> c.quantity >> m;
        CheckQuantity(c.quantity, ar);
        CheckNotNegative(m, ar, old ? 4 : 16);
        c.SetSize(m);
        for (int h = 0; h < m; ++h) {
            History& u = c[h];
            ar >> u.floorID;
            if (!old) ar >> u.classify >> u.beginDay >> u.endDay;
        }
        if (old) {
            int begin = 0, end = 0;
            ar >> begin >> end;
            for (int h = 0; h < m; ++h) {
                c[h].classify = classify;
                c[h].beginDay = c[h].endDay = static_cast<UINT>(begin);
            }
        }
        ar >> c.importID >> c.exportID;
    }
}

// ---------------------------------------------------------------- catalogue

const char16_t* SModule::GetTypeName(int type) { return IsType(type) ? kTypeNames[type] : u""; }
int SModule::GetSizeCount(int type) { return IsType(type) ? kSizeCounts[type] : 0; }

const char16_t* SModule::GetRankName(int rank) {
    static const char16_t* const names[4] = {u"新品", u"良品", u"並品", u"古物"};
    return rank >= 0 && rank < 4 ? names[rank] : u"";
}
const char16_t* SModule::GetPlaceName(int place) {
    static const char16_t* const names[5] = {u"スラブ底", u"片持スラブ底", u"梁/壁底", u"", u"側面/フタ/他"};
    return place >= 0 && place < 5 ? names[place] : u"";
}
const char16_t* SModule::GetPipeMatterName(int matter) {
    return matter == 0 ? u"鋼製" : matter == 1 ? u"アルミ製" : nullptr;
}
int SModule::GetCrosspieceType(int pipeType) {
    if (pipeType == 6 || pipeType == 7) return 0;
    if (pipeType >= 8 && pipeType <= 10) return 1;
    return kNone;
}

CSize SModule::GetPanelSize(int size) { return size >= 0 && size < 20 ? CSize(600, kPanelLengths[size]) : CSize(0, 0); }
CSize SModule::GetPanelSize(int size1, int size2, int count1, int count2) {
    int length = 0;
    if (size1 != kNone) length += GetPanelSize(size1).cy * count1;
    if (size2 != kNone) length += GetPanelSize(size2).cy * count2;
    return CSize(600, length);
}
CString SModule::GetPanelSizeName(int size) {
    return size >= 0 && size < 20 ? Millimetres(kPanelLengths[size], 2) : CString();
}
CSize SModule::GetPlywoodSize(int size) {
    return size >= 0 && size < 4 ? CSize(kPlywood[size][0], kPlywood[size][1]) : CSize(0, 0);
}
CString SModule::GetPlywoodSizeName(int size) { return size >= 0 && size < 4 ? WidthByLength(kPlywood[size]) : CString(); }
CSize SModule::GetProcessedSize(int size) {
    return size >= 0 && size < 12 ? CSize(kProcessed[size][0], kProcessed[size][1]) : CSize(0, 0);
}
CString SModule::GetProcessedSizeName(int size) {
    return size >= 0 && size < 12 ? WidthByLength(kProcessed[size]) : CString();
}
int SModule::GetCrosspieceSize(int size) { return size >= 0 && size < 10 ? kLengths[size] : 0; }
CString SModule::GetCrosspieceSizeName(int size) { return size >= 0 && size < 10 ? Millimetres(kLengths[size], 0) : CString(); }
int SModule::GetBattenSize(int size) { return size >= 0 && size < 14 ? kLengths[size] : 0; }
CString SModule::GetBattenSizeName(int size) { return size >= 0 && size < 14 ? Millimetres(kLengths[size], 0) : CString(); }
int SModule::GetPipeSize(int size) { return GetBattenSize(size); }
CString SModule::GetPipeSizeName(int type, int size) {
    if (!IsPipe(type) || size < 0 || size >= 14) return CString();
    return CString(type == 6 ? u"P" : u"K") + kPipeTags[size] + u" (" + Millimetres(kLengths[size], 0) + u")";
}
CString SModule::GetSupportSizeName(int size) { return size >= 0 && size < 15 ? CString(kSupports[size].name) : CString(); }
bool SModule::GetSupportSizeRange(int size, int& minLength, int& maxLength) {
    if (size < 0 || size >= 15) return false;
    minLength = kSupports[size].lo;
    maxLength = kSupports[size].hi;
    return true;
}
CString SModule::GetBeamSizeName(int size) { return size >= 0 && size < 9 ? CString(kBeams[size].name) : CString(); }
bool SModule::GetBeamSizeRange(int size, int& minSpan, int& maxSpan) {
    if (size < 0 || size >= 9) return false;
    minSpan = kBeams[size].lo;
    maxSpan = kBeams[size].hi;
    return true;
}
CString SModule::GetSeparatorSizeName(int length) { return length < 1 ? CString(u"捨てセパ") : Millimetres(length, 0); }

CString SModule::GetSizeName(int type, int size, const SModuleOption*) {
    switch (type) {
    case 0:
    case 1: return GetPanelSizeName(size);
    case 2: return GetPlywoodSizeName(size);
    case 3: return GetProcessedSizeName(size);
    case 4: return GetCrosspieceSizeName(size);
    case 5: return GetBattenSizeName(size);
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return GetPipeSizeName(type, size);
    case 11: return GetSupportSizeName(size);
    case 12: return GetBeamSizeName(size);
    case 13: return GetSeparatorSizeName(size);
    default: return CString();
    }
}

int SModule::FindPanelSize(int length) {
    for (int i = 19; i >= 0; --i)
        if (kPanelLengths[i] == length) return i;
    return kNone;
}
int SModule::FindPanelSize(const CSize& size) {
    for (int i = 19; i >= 0; --i)
        if (size.cx == 600 && size.cy == kPanelLengths[i]) return i;
    return kNone;
}
int SModule::FindPlywoodSize(const CSize& size) {
    for (int i = 3; i >= 0; --i)
        if (size.cx == kPlywood[i][0] && size.cy == kPlywood[i][1]) return i;
    return kNone;
}
int SModule::FindProcessedSize(const CSize& piece, int plywoodSize) {
    const int last = plywoodSize == 3 ? 12 : 8;
    for (int i = 0; i < last; ++i) {
        const int w = kProcessed[i][0], l = kProcessed[i][1];
        if ((piece.cx <= w && piece.cy <= l) || (piece.cy <= w && piece.cx <= l)) return i;
    }
    return kNone;
}
int SModule::FindCrosspieceSize(double length) {
    if (length <= 0.0001) return kNone;
    for (int i = 0; i < 10; ++i)
        if (kLengths[i] + 0.0001 > length) return i;
    return kNone;
}

HPEN SModule::GetModuleLine(int type) { return IsType(type) ? Pens().pens[type] : nullptr; }
COLORREF SModule::GetModuleLineColor(int type) { return IsType(type) ? Pens().Log(type).lopnColor : 0; }
int SModule::GetModuleLineStyle(int type) { return IsType(type) ? static_cast<int>(Pens().Log(type).lopnStyle) : 0; }
int SModule::GetModuleLineWidth(int type) { return IsType(type) ? Pens().Log(type).lopnWidth.x : 0; }
void SModule::SetModuleLine(int type, int style, int width, COLORREF color) {
    if (IsType(type)) Pens().Replace(type, style, width, color);
}
void SModule::SetModuleLineColor(int type, COLORREF color) {
    if (!IsType(type)) return;
    const LOGPEN lp = Pens().Log(type);
    if (lp.lopnColor != color) Pens().Replace(type, static_cast<int>(lp.lopnStyle), lp.lopnWidth.x, color);
}
void SModule::SetModuleLineStyle(int type, int style) {
    if (!IsType(type)) return;
    const LOGPEN lp = Pens().Log(type);
    if (static_cast<int>(lp.lopnStyle) != style) Pens().Replace(type, style, lp.lopnWidth.x, lp.lopnColor);
}
void SModule::SetModuleLineWidth(int type, int width) {
    if (!IsType(type)) return;
    const LOGPEN lp = Pens().Log(type);
    if (lp.lopnWidth.x != width) Pens().Replace(type, static_cast<int>(lp.lopnStyle), width, lp.lopnColor);
}

// ---------------------------------------------------------------- SModuleList

SModuleList& SModuleList::operator=(const SModuleList& o) {
    if (this == &o) return *this;
    RemoveAll();
    m_pOwner = o.m_pOwner;
    for (INT_PTR i = 0; i < o.GetSize(); ++i) CArray<SModule*, SModule*>::Add(new SModule(*o.GetData()[i]));
    return *this;
}

bool SModuleList::AddModule(SModule* module) {
    if (!module) return false;
    try {
        SSPArray<SModule>::Add(module);
    } catch (...) {
        delete module;
        throw;
    }
    return true;
}

SModule* SModuleList::GetModule(int type, int size, int floorType) {
    if (SModule* m = GetModuleParmanent(type, size, floorType)) return m;
    SModule* m = SModule::Create(type, size, floorType);
    return AddModule(m) ? m : nullptr;
}

SModule* SModuleList::GetModuleParmanent(int type, int size, int floorType) const {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        SModule* m = const_cast<SModuleList*>(this)->GetData()[i];
        if (m->GetType() == type && m->GetSize() == size && m->GetFloorType() == floorType) return m;
    }
    return nullptr;
}

int SModuleList::GetModule(SPArray<SModule>& result, int type, int size, int floorType) const {
    const int any = SModule::kNone;
    result.RemoveAll();
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        SModule* m = const_cast<SModuleList*>(this)->GetData()[i];
        if ((type == any || m->GetType() == type) && (size == any || m->GetSize() == size) &&
            (floorType == any || m->GetFloorType() == floorType))
            result.Add(m);
    }
    return static_cast<int>(result.GetSize());
}

int SModuleList::GetExistSizeIndexs(SArray<int>& result, int type) const {
    result.RemoveAll();
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const SModule* m = (*this)[i];
        if (m->GetType() == type && result.Find(m->GetSize()) == SModule::kNone) result.Add(m->GetSize());
    }
    std::sort(result.GetData(), result.GetData() + result.GetSize());
    return static_cast<int>(result.GetSize());
}

void SModuleList::Append(const SModuleList& other) {
    if (this == &other) {
        const SModuleList copy(other);
        Append(copy);
        return;
    }
    const INT_PTR n = other.GetSize();
    for (INT_PTR i = 0, j = 0; j < n; ++i) {
        const SModule& theirs = *other[j];
        if (i >= GetSize() || theirs < *(*this)[i]) {
            AddModule(new SModule(theirs));
            ++j;
        } else if (theirs == *(*this)[i]) {
            *GetData()[i] += theirs;
            ++j;
        }
    }
}

void SModuleList::RemoveAll() {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete GetData()[i];
    CArray<SModule*, SModule*>::RemoveAll();
}

void SModuleList::RemoveAt(int index, int count) {
    for (int i = index; i < index + count; ++i) delete GetData()[i];
    CArray<SModule*, SModule*>::RemoveAt(index, count);
}

SModuleList& SModuleList::operator/=(int n) {
    for (INT_PTR i = 0; i < GetSize(); ++i) *GetData()[i] /= n;
    return *this;
}

void SModuleList::Serialize(CArchive& ar, int) {
    if (ar.IsStoring()) {
        ar << static_cast<int>(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i) GetData()[i]->Serialize(ar);
        return;
    }
    RemoveAll();
    int n = 0;
    ar >> n;
    CheckNotNegative(n, ar, 14);
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<SModule> m(SModule::Create(0, 0, 0));
        m->Serialize(ar);  // read whole before the list owns it
        CArray<SModule*, SModule*>::Add(m.get());
        m.release();
    }
}

void SModuleList::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << 11 << static_cast<int>(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i) GetData()[i]->SerializeOld(ar, 11);
        return;
    }
    RemoveAll();
    int version = 0, n = 0;
    ar >> version >> n;
    CheckNotNegative(n, ar, 16);
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<SModule> m(SModule::Create(0, 0, 0));
        m->SerializeOld(ar, version);
        CArray<SModule*, SModule*>::Add(m.get());
        m.release();
    }
}
