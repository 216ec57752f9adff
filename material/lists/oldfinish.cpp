#include "material/lists/oldfinish.h"

#include <memory>

#include "material/lists/tree.h"
#include "object/partstable.h"

IMPLEMENT_DYNAMIC(kivDecoration1List1_1, CObject)
IMPLEMENT_DYNAMIC(kivDecoration1List1_2, CObject)
IMPLEMENT_DYNAMIC(kivDecoration1List2_1, CObject)
IMPLEMENT_DYNAMIC(kivDecoration1List2_2, CObject)
IMPLEMENT_DYNAMIC(kivDecoration1List3, CObject)
IMPLEMENT_DYNAMIC(SDecoration1List1_1, CObject)
IMPLEMENT_DYNAMIC(SDecoration1List1_2, CObject)
IMPLEMENT_DYNAMIC(SDecoration1List2_1, CObject)
IMPLEMENT_DYNAMIC(SDecoration1List2_2, CObject)
IMPLEMENT_DYNAMIC(SDecoration1List3, CObject)

namespace {

// Version, ID and name of a row.
DWORD LoadHead(CArchive& ar, DWORD& id, CStringW& name) {
    DWORD version = 0;
    ar >> version;
    kivlists::SerializeIDName(ar, id, name);
    return version;
}

void LoadValues(CArchive& ar, SArray<DWORD>& values) {
    const int n = kivlists::LoadPlainCount(ar, 4);
    values.SetSize(n);
    for (int i = 0; i < n; ++i) ar >> values[i];
}

// What every converted layer receives: the name, base parts mask and face
// type mask of a condition and the category (an offset from the level's top
// category) whose formwork entry gives its formwork kind.
struct OldCondition {
    const char16_t* name;
    DWORD baseParts;
    DWORD face;
    int category;  // < 0: formwork kind 0
};
const OldCondition kConditions[] = {
    {u"除外", 0, 0x60, -1},
    {u"壁側面(底面)", 0x4000, 0, 8},
    {u"柱側面(底面)", 0x10, 0x6, 9},
    {u"梁側面(底面)", 0x140, 0x6, 10},
    {u"スラブ(階段)底", 0x11C00, 0x2, 5},
    {u"スラブ(階段)側面", 0x11800, 0x4, 6},
    {u"スラブ段差", 0x400, 0x4, 12},
    {u"スラブ・柱・梁天端", 0x11D50, 0x1, 3},
    {u"階段蹴上面", 0x10000, 0x10, 13},
    {u"階段踏面", 0x10000, 0x8, 4},
    {u"雑", 0x4, 0x4, 14},
};

constexpr DWORD kOldCastLast = 15;
const DWORD kLevelTops[] = {STreeData::kCeiling, STreeData::kLevel1, STreeData::kLevel2, STreeData::kLevel3};

}  // namespace

void kivDecoration1List1_1::Serialize(CArchive& ar) {
    if (ar.IsStoring()) return;
    LoadHead(ar, m_dwID, m_strName);
    ar >> m_dwValue1 >> m_dValue >> m_dwValue2;
}

void kivDecoration1List1_2::Serialize(CArchive& ar) {
    if (ar.IsStoring()) return;
    LoadHead(ar, m_dwID, m_strName);
    ar >> m_dwValue1 >> m_dValue1 >> m_dValue2 >> m_dwValue2;
}

void kivDecoration1List2_1::Serialize(CArchive& ar) {
    if (ar.IsStoring()) return;
    const DWORD version = LoadHead(ar, m_dwID, m_strName);
    ar >> m_dwCast;
    if (version >= 11) {
        ar >> m_fValue;
    } else {
        double v = 0.0;
        ar >> v;
        m_fValue = static_cast<float>(v);
    }
    LoadValues(ar, m_Values);
}

void kivDecoration1List2_2::Serialize(CArchive& ar) {
    if (ar.IsStoring()) return;
    LoadHead(ar, m_dwID, m_strName);
    LoadValues(ar, m_Values);
}

void kivDecoration1List3::Serialize(CArchive& ar) {
    if (ar.IsStoring()) return;
    LoadHead(ar, m_dwID, m_strName);
    ar >> m_dwLevels >> m_dwCeiling;
    // A finish type has one to three levels: anything else has no meaning
    // and is refused rather than guessed at.
    if (m_dwLevels < 1 || m_dwLevels > kMaxLevels) ar.ThrowArchive(CArchiveException::badSchema);
    for (double& h : m_dHeights) ar >> h;
    LoadValues(ar, m_Categories);
}

DWORD SDecoration1List2_1::GetCast(DWORD id) const {
    for (int i = 0; i < GetSize(); ++i)
        if (GetData(i)->m_dwID == id) return GetData(i)->m_dwCast;
    return 0;
}

void SDecoration1List3::Convert(SDecorationList& target) const {
    target.Initialize();
    target.m_dwNextID = m_dwNextID;
    for (int r = 0; r < GetSize(); ++r) {
        const kivDecoration1List3& old = *GetData(r);
        auto* row = new kivDecorationList;
        row->m_pOwnerList = &target;
        row->m_dwID = old.m_dwID;
        row->m_strName = old.m_strName;
        target.Add(row);
        // Levels counted downwards: the lowest level first, the ceiling space last.
        const int levels = static_cast<int>(old.m_dwLevels);
        const int layers = levels + (old.m_dwCeiling ? 1 : 0);
        for (int i = 0; i < layers; ++i) {
            const int level = i < levels ? levels - i : 0;
            auto* layer = new kivDecorationList::Layer(row, old.m_dHeights[level]);
            row->m_Layers.Add(layer);
            for (const OldCondition& c : kConditions) {
                auto* cond = new kivDecorationList::Condition(c.name);
                cond->m_dwBaseParts = c.baseParts;
                cond->m_dwFace = c.face;
                if (c.category >= 0) {
                    const DWORD entry = old.GetCategory(kLevelTops[level] + static_cast<DWORD>(c.category));
                    // Kinds past the older numbering have no counterpart: none.
                    DWORD cast = m_pCasts ? m_pCasts->GetCast(entry) : 0;
                    if (cast > kOldCastLast) cast = 0;
                    cond->m_byCast = static_cast<BYTE>(SCastList::From(static_cast<int>(cast), 0));
                }
                layer->m_Conditions.Add(cond);
            }
        }
    }
}

void SDecoration1List3::LoadOld(CArchive& ar, SDecorationList& target) {
    auto list11 = std::make_unique<SDecoration1List1_1>();
    auto list12 = std::make_unique<SDecoration1List1_2>();
    auto list21 = std::make_unique<SDecoration1List2_1>();
    auto list22 = std::make_unique<SDecoration1List2_2>();
    auto list3 = std::make_unique<SDecoration1List3>();
    list3->Setup(list21.get(), list22.get());
    list11->Serialize(ar);
    list12->Serialize(ar);
    list21->Serialize(ar);
    list22->Serialize(ar);
    list3->Serialize(ar);
    list3->Convert(target);
}
