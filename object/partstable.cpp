#include "object/partstable.h"

#include "morv/text.h"
#include "platform/core/archive.h"

#include <climits>
#include <iterator>

namespace {

const char16_t kEmpty[] = u"";

// Index = base parts code 0..27 (0 has no name).
const char16_t* const kBasePartsNames[] = {
    kEmpty,          u"通り芯",   u"ベース",     u"PC柱",   u"柱",       u"PC梁",
    u"梁",           u"PC小梁",   u"小梁",       u"デッキ・PCスラブ", u"段差",
    u"スラブ",       u"耐圧版",   u"PC壁",       u"壁",     u"PC階段",   u"階段",
    u"PC雑",         u"雑",       u"建具",       u"溝",     u"グループ", u"仕上げ",
    u"スパン",       u"敷地",     u"根切",       u"埋め戻し", u"アンダーレイ",
};

// Current base parts code (index 0..27) in the version 1 and version 0 numberings.
const int kBasePartsToV1[] = {0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 16, 6, 7, 8, 8, 9, 9, 10, 10, 11, 12, 13, 14, 17, 18, 19, 20, 0};
const int kBasePartsToV0[] = {0, 1, 2, 3, 3, 4, 4, 4, 4, 5, 15, 5, 6, 7, 7, 8, 8, 9, 9, 10, 11, 12, 13, 16, 17, 18, 19, 0};
// Older numberings back to the current codes.
const int kBasePartsFromV1[] = {0, 1, 2, 4, 6, 8, 11, 12, 14, 16, 18, 19, 20, 21, 22, 22, 10, 23, 24, 25, 26};
const int kBasePartsFromV0[] = {0, 1, 2, 4, 6, 11, 12, 14, 16, 18, 19, 20, 21, 22, 22, 10, 23, 24, 25, 26};

const char16_t* const kCastNames[] = {
    u"普通",     u"打放",         u"化粧",         u"本実",     u"リブ打放", u"特殊型枠",
    u"タイル下", u"殺し型枠",     u"片面型枠",     u"片面打放型枠", u"片面化粧型枠",
    u"山留面",   u"簡易山留",     u"ミゾ",         u"PC",       u"デッキ",   u"梁底",
    u"ラス型枠", u"鋼製型枠",     u"断熱打込",     u"木毛板打込", u"複合版打込",
};
const int kCastToV0[] = {0, 1, 2, 2, 3, 4, 5, 6, 0, 1, 2, 7, 8, 9, 10, 11, 12, 0, 0, 13, 14, 15};
const int kCastFromV0[] = {0, 1, 2, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 19, 20, 21};

const char16_t* const kFormNames[] = {u"平面", u"曲面", u"円すい面", u"球面", u"螺旋(ねじれ)面"};

const char16_t* const kPartsNames[] = {
    u"ベース", u"柱",     u"梁",         u"スラブ",     u"耐圧版",   u"壁",
    u"階段",   u"バルコニー", u"廊下",   u"雑",         u"PC柱",     u"PC梁",
    u"PCスラブ", u"PC壁", u"PC階段",     u"PC雑",       u"勾配スラブ", u"デッキスラブ",
    u"立上り壁A", u"立上り壁B", u"パラペット", u"ハト小屋", u"機械基礎",
};

const COLORREF kDefaultColors[] = {
    RGB(0, 32, 32),     RGB(192, 192, 192), RGB(255, 128, 192), RGB(128, 128, 192), RGB(128, 192, 255),
    RGB(224, 192, 0),   RGB(255, 255, 0),   RGB(224, 192, 128), RGB(255, 255, 128), RGB(192, 128, 64),
    RGB(255, 0, 128),   RGB(255, 128, 64),  RGB(255, 64, 64),   RGB(0, 128, 0),     RGB(0, 192, 0),
    RGB(255, 160, 0),   RGB(255, 192, 64),  RGB(64, 64, 192),   RGB(64, 64, 255),   RGB(128, 255, 128),
    RGB(255, 64, 0),    RGB(64, 192, 128),  RGB(128, 64, 255),  RGB(255, 128, 128), RGB(255, 64, 64),
    RGB(0, 64, 255),    RGB(0, 160, 64),    RGB(0, 0, 0),
};

static_assert(std::size(kBasePartsNames) == 28 && std::size(kBasePartsToV1) == 28 && std::size(kBasePartsToV0) == 28);
static_assert(std::size(kBasePartsFromV1) == 21 && std::size(kBasePartsFromV0) == 20);
static_assert(std::size(kCastNames) == 22 && std::size(kCastToV0) == 22 && std::size(kCastFromV0) == 16);
static_assert(std::size(kPartsNames) == SPartsList::kBuiltIn && std::size(kDefaultColors) == SPartsColor::kCount);

// Entry `code` of a table, or `fallback` when the code lies outside it.
template <class T, size_t N>
T Lookup(const T (&table)[N], int code, T fallback)
{
    return code >= 0 && code < static_cast<int>(N) ? table[code] : fallback;
}

// A name is stored as narrow code page 932 text; a name stored wide is
// accepted on loading.
void StoreName(CArchive& ar, const CStringW& name)
{
    CStringA narrow;
    UnicodeToMBSC(narrow, name.GetString());
    ar << narrow;
}

void LoadName(CArchive& ar, CStringW& name)
{
    // Most codes have no name: an empty one needs no conversion.
    if (ar.SkipEmptyString()) {
        name.Empty();
        return;
    }
    CStringA narrow;
    ar >> narrow;
    name.Empty();
    if (!narrow.IsEmpty())
        MBSCToUnicode(name, narrow.GetString());
}

// Slot i of the version 0 parts list holds code i below 10 and i + 13 above.
int PartsCodeOfOldSlot(int slot) { return slot < 10 ? slot : slot + 13; }

} // namespace

// ---- SBaseParts ---------------------------------------------------------------

const char16_t* SBaseParts::GetName(int code)
{
    return code == 0 ? kEmpty : Lookup(kBasePartsNames, code, kEmpty);
}

int SBaseParts::From(int code, int version)
{
    if (version == 0 && code >= 0 && code < static_cast<int>(std::size(kBasePartsFromV0)))
        return kBasePartsFromV0[code];
    if (version == 0 || version == 1)
        return Lookup(kBasePartsFromV1, code, code);
    return code;
}

int SBaseParts::To(int code, int version)
{
    if (version != 0 && version != 1)
        return code;
    if (code < 0 || code > 26)
        return 0;
    return version == 1 ? kBasePartsToV1[code] : kBasePartsToV0[code];
}

// ---- SCastList ------------------------------------------------------------------

const char16_t* SCastList::GetName(int code) { return Lookup(kCastNames, code, kEmpty); }

int SCastList::From(int code, int version) { return version == 0 ? Lookup(kCastFromV0, code, code) : code; }

int SCastList::To(int code, int version) { return version == 0 ? Lookup(kCastToV0, code, code) : code; }

// ---- SFormList ------------------------------------------------------------------

const char16_t* SFormList::GetName(int code) { return Lookup(kFormNames, code, kEmpty); }

// ---- SPartsList ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(SPartsList, CObject)

SPartsList::SPartsList()
{
    SetSize(kCount);
    for (int i = 0; i < kBuiltIn; ++i)
        (*this)[i] = kPartsNames[i];
}

SPartsList::SPartsList(const SPartsList& other) : SArray<CStringW>(other) {}

const SPartsList& SPartsList::operator=(const SPartsList& other)
{
    SArray<CStringW>::operator=(other);
    return *this;
}

int SPartsList::Find(CStringW name) const
{
    for (int i = 0; i < GetSize(); ++i)
        if ((*this)[i] == name)
            return i;
    return 0x7fffffff;
}

const char16_t* SPartsList::GetName(int code) { return Lookup(kPartsNames, code, kEmpty); }

int SPartsList::BasePartsToParts(int baseParts)
{
    switch (baseParts) {
    case 3: return 10;
    case 4: return 1;
    case 5: return 11;
    case 6: return 2;
    case 8: return 2;
    case 9: return 12;
    case 10: return 3;
    case 11: return 3;
    case 12: return 4;
    case 13: return 13;
    case 14: return 5;
    case 15: return 14;
    case 16: return 6;
    case 17: return 15;
    case 18: return 9;
    case 25: return 9;
    default: return 0;
    }
}

int SPartsList::From(int code, int version)
{
    if (version != 0)
        return code;
    // A code too large to move is no code of the older numbering (a damaged
    // record); it is kept as read rather than overflowing.
    return code >= 10 && code <= INT_MAX - 13 ? code + 13 : code;
}

int SPartsList::To(int code, int version)
{
    if (version != 0)
        return code;
    if (code < 10)
        return code;
    return code <= 22 ? 9 : code - 13;
}

void SPartsList::Serialize(CArchive& ar, int version)
{
    if (GetSize() < kCount)
        SetSize(kCount);
    if (version != 0) {
        for (int i = 0; i < kCount; ++i) {
            if (ar.IsStoring())
                StoreName(ar, (*this)[i]);
            else
                LoadName(ar, (*this)[i]);
        }
        return;
    }
    const int kOldCount = 100;
    if (ar.IsStoring()) {
        ar << int32_t(10) << int32_t(kOldCount);
        for (int slot = 0; slot < kOldCount; ++slot)
            StoreName(ar, (*this)[PartsCodeOfOldSlot(slot)]);
    } else {
        int32_t unused = 0, count = 0;
        ar >> unused >> count;
        for (int slot = 0; slot < count && slot < kOldCount; ++slot)
            LoadName(ar, (*this)[PartsCodeOfOldSlot(slot)]);
    }
}

// ---- SPartsColor ----------------------------------------------------------------

SPartsColor::SPartsColor() { Initialize(); }

SPartsColor::SPartsColor(const SPartsColor& other) : SArray<DWORD>(other) {}

SPartsColor& SPartsColor::operator=(const SPartsColor& other)
{
    SArray<DWORD>::operator=(other);
    return *this;
}

void SPartsColor::Initialize()
{
    SetSize(kCount);
    for (int i = 0; i < kCount; ++i)
        (*this)[i] = kDefaultColors[i];
}

void SPartsColor::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int32_t(10);
        ar.WriteCount(GetSize());
        for (int i = 0; i < GetSize(); ++i)
            ar << (*this)[i];
    } else {
        int32_t unused = 0;
        ar >> unused;
        const auto count = ar.ReadCount();
        ar.CheckCount(count, sizeof(DWORD));
        if (count > static_cast<DWORD_PTR>(INT_MAX)) AfxThrowMemoryException();
        SetSize(static_cast<int>(count));
        for (int i = 0; i < GetSize(); ++i)
            ar >> (*this)[i];
    }
}
