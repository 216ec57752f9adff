#include "jobbook/estimation/extractdata.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

#include "jobbook/estimation/archivetext.h"
#include "object/partstable.h"

using estimation::LoadText;
using estimation::StoreText;

namespace {

constexpr DWORD kStoredVersion = 10;
constexpr int kAnyCode = 0x7fffffff;
constexpr BYTE kAny = SMoldReportCondition::kAny;
// The table holds item numbers as bytes.
constexpr int kLastTableItem = 255;

// Four-bit any of the older packed condition.
constexpr DWORD kOldAnyNibble = 15;

// A code of the older numbering to today's through the table's converter;
// any stays any, and a result that no longer fits a byte keeps the byte.
template <class Convert>
BYTE OldToCurrent(DWORD stored, Convert convert) {
    const BYTE b = static_cast<BYTE>(stored & 0xffu);
    if (b == kAny) return kAny;
    const int code = convert(int(b), 0);
    return code >= 0 && code < kAny ? static_cast<BYTE>(code) : b;
}

template <class Convert>
DWORD CurrentToOld(BYTE b, Convert convert) {
    return b == kAny ? DWORD(kAny) : DWORD(convert(int(b), 0)) & 0xffu;
}

DWORD PackNibble(BYTE b) { return b == kAny ? kOldAnyNibble : DWORD(b & 0x0f); }
BYTE UnpackNibble(DWORD n) { return n == kOldAnyNibble ? kAny : static_cast<BYTE>(n); }

}  // namespace

// ---- SMoldReportCondition -----------------------------------------------

SMoldReportCondition::SMoldReportCondition(int p, int c, int f, int t)
    : parts(ToByte(p)), cast(ToByte(c)), form(ToByte(f)), face(ToByte(t)) {}

// ---- SMoldReportExtractItem ---------------------------------------------

SMoldReportExtractItem::SMoldReportExtractItem(CStringW name, bool bracket, bool exclude)
    : m_strName(name.Trim()), m_dwFlags((bracket ? kBracket : 0) | (exclude ? kExclude : 0)) {}

int SMoldReportExtractItem::Add(int parts, int cast, int form, int face) {
    return static_cast<int>(SArray<SMoldReportCondition>::Add(SMoldReportCondition(parts, cast, form, face)));
}

void SMoldReportExtractItem::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring()) {
        StoreText(ar, m_strName);
        ar << m_dwFlags;
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            const SMoldReportCondition& c = (*this)[i];
            ar << c.parts << c.cast << c.form << c.face;
        }
    } else {
        LoadText(ar, m_strName);
        ar >> m_dwFlags;
        const DWORD_PTR count = ar.ReadCount();
        ar.CheckCount(count, 4);
        SetSize(static_cast<INT_PTR>(count));
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            SMoldReportCondition& c = (*this)[i];
            ar >> c.parts >> c.cast >> c.form >> c.face;
        }
    }
}

void SMoldReportExtractItem::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kStoredVersion;
        StoreText(ar, m_strName);
        ar << m_dwFlags << static_cast<DWORD>(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            const SMoldReportCondition& c = (*this)[i];
            const DWORD packed = CurrentToOld(c.parts, SPartsList::To) | CurrentToOld(c.cast, SCastList::To) << 8 |
                                 PackNibble(c.form) << 16 | PackNibble(c.face) << 20;
            ar << packed;
        }
    } else {
        DWORD version = 0, count = 0;
        ar >> version;
        LoadText(ar, m_strName);
        ar >> m_dwFlags >> count;
        ar.CheckCount(count, 4);
        SetSize(static_cast<INT_PTR>(count));
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            DWORD packed = 0;
            ar >> packed;
            SMoldReportCondition& c = (*this)[i];
            c.parts = OldToCurrent(packed, SPartsList::From);
            c.cast = OldToCurrent(packed >> 8, SCastList::From);
            c.form = UnpackNibble((packed >> 16) & 0x0f);
            c.face = UnpackNibble((packed >> 20) & 0x0f);
        }
        AddOldImpliedConditions();
    }
}

// Older files had no separate groove faces, deck parts or precast parts:
// a groove, deck or precast formwork kind stood for them. Each such
// condition gains the conditions that say the same today, right after it.
void SMoldReportExtractItem::AddOldImpliedConditions() {
    for (INT_PTR i = 0; i < GetSize();) {
        const SMoldReportCondition c = (*this)[i];
        SArray<SMoldReportCondition> added;
        switch (c.cast) {
        case 13:  // groove
            added.Add(SMoldReportCondition(c.parts, kAny, c.form, 6));
            break;
        case 15:  // deck
            added.Add(SMoldReportCondition(17, kAny, c.form, c.face));
            break;
        case 14: {  // precast: the precast counterpart of the part
            int precast = -1;
            switch (c.parts) {
            case 1: precast = 10; break;
            case 2: precast = 11; break;
            case 3: precast = 12; break;
            case 5: precast = 13; break;
            case 6: precast = 14; break;
            case 9: precast = 15; break;
            default: break;
            }
            if (precast >= 0) {
                added.Add(SMoldReportCondition(precast, kAny, c.form, c.face));
            } else {
                for (int p = 10; p <= 15; ++p) added.Add(SMoldReportCondition(p, kAny, c.form, c.face));
            }
            break;
        }
        default:
            break;
        }
        for (INT_PTR k = 0; k < added.GetSize(); ++k) InsertAt(i + 1 + k, added[k]);
        i += 1 + added.GetSize();
    }
}

// ---- SMoldReportExtractData ---------------------------------------------

SMoldReportExtractData::SMoldReportExtractData() { Setup(); }

SMoldReportExtractData::SMoldReportExtractData(const SMoldReportExtractData& o)
    : SArray<SMoldReportExtractItem>(o), STemplateBase() {}

SMoldReportExtractData& SMoldReportExtractData::operator=(const SMoldReportExtractData& o) {
    if (this != &o) {
        m_table = o.m_table;
        SArray<SMoldReportExtractItem>::operator=(o);
    }
    return *this;
}

int SMoldReportExtractData::Add(const CStringW& name, bool bracket, bool exclude) {
    if (GetSize() >= kMaxItems) return kAnyCode;
    return static_cast<int>(
        SArray<SMoldReportExtractItem>::Add(SMoldReportExtractItem(name, bracket, exclude)));
}

bool SMoldReportExtractData::CopyTo(int from, int to) {
    const int n = static_cast<int>(GetSize());
    if (from < 0 || from >= n || to < 0 || to >= n) return false;
    const SMoldReportExtractItem copy = (*this)[from];
    InsertAt(to, copy);
    return true;
}

bool SMoldReportExtractData::MoveTo(int from, int to) {
    const int n = static_cast<int>(GetSize());
    if (from < 0 || from >= n || to < 0 || to >= n) return false;
    if (to == from || to == from + 1) return true;
    const SMoldReportExtractItem item = (*this)[from];
    RemoveAt(from);
    InsertAt(to > from ? to - 1 : to, item);
    return true;
}

namespace {

// Keeps the tables of the lists built most recently, so that reports with
// the same conditions (above all the default list) share one table.
class TableCache {
public:
    static constexpr size_t kKept = 4;

    template <class Table, class Make>
    std::shared_ptr<const Table> Find(std::vector<uint32_t> key, Make make) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (size_t i = 0; i < m_entries.size(); ++i)
                if (m_entries[i].key == key) {
                    std::rotate(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(i),
                                m_entries.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                    return std::static_pointer_cast<const Table>(m_entries.front().table);
                }
        }
        std::shared_ptr<const Table> table = make();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_entries.size() == kKept) m_entries.pop_back();
        m_entries.insert(m_entries.begin(), Entry{std::move(key), table});
        return table;
    }

private:
    struct Entry {
        std::vector<uint32_t> key;
        std::shared_ptr<const void> table;
    };
    std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

TableCache& Tables() {
    static TableCache cache;
    return cache;
}

}  // namespace

std::vector<uint32_t> SMoldReportExtractData::TableKey() const {
    std::vector<uint32_t> key;
    const int last = std::min(static_cast<int>(GetSize()) - 1, kLastTableItem);
    for (int i = 1; i <= last; ++i) {
        const SMoldReportExtractItem& item = (*this)[i];
        key.push_back((item.IsBracket() ? 1u : 0u) | (item.IsExcluded() ? 2u : 0u) |
                      static_cast<uint32_t>(item.GetSize()) << 2);
        for (INT_PTR k = 0; k < item.GetSize(); ++k) {
            const SMoldReportCondition& c = item[k];
            key.push_back(uint32_t(c.parts) | uint32_t(c.cast) << 8 | uint32_t(c.form) << 16 | uint32_t(c.face) << 24);
        }
    }
    return key;
}

void SMoldReportExtractData::Setup() {
    static const std::shared_ptr<const Table> kNoFaces = std::make_shared<const Table>();
    if (GetSize() <= 1) {  // the total alone takes no face
        m_table = kNoFaces;
        return;
    }
    m_table = Tables().Find<Table>(TableKey(), [this] { return Build(*this); });
}

std::shared_ptr<const SMoldReportExtractData::Table> SMoldReportExtractData::Build(
    const SMoldReportExtractData& items) {
    // Walks the conditions item by item in order and applies each to the
    // cells it matches; a cell sees its matches in the same order as a walk
    // of every condition for every cell would give it.
    using Bits = std::array<uint64_t, 4>;
    auto table = std::make_shared<Table>();
    std::vector<BYTE>& main = table->main;
    main.assign(kCells, 0);
    table->brackets.assign(1, std::vector<BYTE>());
    table->bracketOf.assign(kCells, 0);
    std::vector<Bits> bracket(kCells, Bits{});
    const int last = std::min(static_cast<int>(items.GetSize()) - 1, kLastTableItem);
    auto range = [](BYTE code, int size, int& lo, int& hi) {
        if (code == kAny) {
            lo = 0;
            hi = size - 1;
        } else {
            lo = hi = code;  // a code outside the table matches no cell
        }
        return code == kAny || code < size;
    };
    for (int i = 1; i <= last; ++i) {
        const SMoldReportExtractItem& item = items[i];
        const bool isBracket = item.IsBracket(), isExcluded = item.IsExcluded();
        for (INT_PTR k = 0; k < item.GetSize(); ++k) {
            const SMoldReportCondition& c = item[k];
            int p0, p1, c0, c1, f0, f1, t0, t1;
            if (!range(c.parts, kParts, p0, p1) || !range(c.cast, kCasts, c0, c1) ||
                !range(c.form, kForms, f0, f1) || !range(c.face, kFaces, t0, t1))
                continue;
            for (int p = p0; p <= p1; ++p)
                for (int cs = c0; cs <= c1; ++cs)
                    for (int f = f0; f <= f1; ++f)
                        for (int t = t0; t <= t1; ++t) {
                            const int cell = CellIndex(p, cs, f, t);
                            if (isBracket)
                                bracket[cell][i >> 6] |= uint64_t(1) << (i & 63);
                            else
                                main[cell] = static_cast<BYTE>(i);
                            if (isExcluded) main[cell] = 0;
                        }
        }
    }
    // Distinct bracket lists, shared between the cells that have them.
    std::map<Bits, uint32_t> known;
    for (int cell = 0; cell < kCells; ++cell) {
        const Bits& b = bracket[cell];
        if ((b[0] | b[1] | b[2] | b[3]) == 0) continue;
        auto [it, fresh] = known.emplace(b, static_cast<uint32_t>(table->brackets.size()));
        if (fresh) {
            std::vector<BYTE> list;
            for (int i = 0; i < 256; ++i)
                if (b[i >> 6] >> (i & 63) & 1) list.push_back(static_cast<BYTE>(i));
            table->brackets.push_back(std::move(list));
        }
        table->bracketOf[cell] = it->second;
    }
    return table;
}

SArray<int> SMoldReportExtractData::GetIndex(int parts, int cast, int form, int face) const {
    SArray<int> result;
    // A copy whose table is not built yet, or a list that takes no face.
    if (!m_table || m_table->main.empty()) return result;
    const int cell = CellIndex(parts, cast, form, face);
    if (cell < 0 || cell >= kCells) return result;
    const Table& t = *m_table;
    if (t.main[cell] != 0) result.Add(t.main[cell]);
    for (BYTE i : t.brackets[t.bracketOf[cell]]) result.Add(i);
    return result;
}

namespace {

// The default items, with conditions, in place of the list's.
void FillDefault(SMoldReportExtractData& list) {
    using Item = SMoldReportExtractItem;
    constexpr int kParts = SMoldReportExtractData::kParts;
    struct Default {
        const char16_t* name;
        bool bracket, exclude;
    };
    static const Default items[] = {
        {u"全体", false, false},           {u"普通", false, false},
        {u"打放", false, false},           {u"化粧", false, false},
        {u"本実", false, false},           {u"リブ打放", false, false},
        {u"特殊型枠", false, false},       {u"タイル下", false, false},
        {u"殺し型枠", false, false},       {u"片面型枠", false, false},
        {u"片面打放型枠", false, false},   {u"片面化粧型枠", false, false},
        {u"PC", false, false},             {u"デッキ", false, false},
        {u"梁底", false, false},           {u"曲面", false, false},
        {u"曲面(化粧)", false, false},     {u"円柱", false, false},
        {u"円柱(化粧)", false, false},     {u"屋根蓋", false, false},
        {u"曲屋根", false, false},         {u"曲蓋", false, false},
        {u"階段蓋", false, false},         {u"円すい形", false, false},
        {u"球形", false, false},           {u"ねじれ面", false, false},
        {u"螺旋階段登り", false, false},   {u"ミゾ", false, false},
        {u"ラス型枠", false, false},       {u"鋼製型枠", false, false},
        {u"山留面", true, true},           {u"山留面(曲面)", true, true},
        {u"簡易山留", true, true},         {u"簡易山留(曲面)", true, true},
        {u"断熱打込み", true, false},      {u"スラブ断熱打込み", true, false},
        {u"壁断熱打込み", true, false},    {u"木毛板打込み", true, false},
        {u"スラブ木毛板打込み", true, false}, {u"壁木毛板打込み", true, false},
        {u"複合板打込み", true, false},    {u"スラブ複合板打込み", true, false},
        {u"壁複合板打込み", true, false},
    };
    constexpr int A = kAnyCode;
    struct Cond {
        int item, parts, cast, form, face;
    };
    static const Cond conds[] = {
        {1, A, A, A, A},   {2, A, 1, 0, A},   {3, A, 2, 0, A},   {4, A, 3, 0, A},   {5, A, 4, 0, A},
        {6, A, 5, 0, A},   {7, A, 6, 0, A},   {8, A, 7, 0, A},   {9, A, 8, 0, A},   {10, A, 9, 0, A},
        {11, A, 10, 0, A}, {12, A, 14, 0, A}, {12, 12, A, 0, A}, {13, A, 15, 0, A}, {13, 17, A, 0, A},
        {14, A, 16, 0, A}, {15, A, A, 1, A},  {16, A, 2, 1, A},  {17, 1, A, 1, A},  {18, 1, 2, 1, A},
        {19, 3, A, 0, 0},  {20, 3, A, 1, 1},  {21, 3, A, 1, 0},  {22, 6, A, 0, 3},  {23, A, A, 2, A},
        {24, A, A, 3, A},  {25, A, A, 4, A},  {26, 6, A, 4, 1},  {27, A, 13, A, A}, {27, A, A, A, 6},
        {28, A, 17, A, A}, {29, A, 18, A, A}, {30, A, 11, A, A}, {31, A, 11, 1, A}, {32, A, 12, 0, A},
        {33, A, 12, 1, A},
    };
    list.RemoveAll();
    for (const Default& d : items) list.SArray<Item>::Add(Item(d.name, d.bracket, d.exclude));
    for (const Cond& c : conds) list[c.item].Add(c.parts, c.cast, c.form, c.face);
    // The built-in-material items: a general, a slab and a wall group per kind.
    const int kinds[] = {19, 20, 21};
    for (int g = 0; g < 3; ++g) {
        const int k = kinds[g];
        Item& general = list[34 + 3 * g];
        for (int p = 0; p < kParts; ++p) {
            if (p == 3)
                general.Add(3, k, A, 0);
            else if (p == 0 || p == 4 || (p >= 6 && p <= 9) || p >= 16)
                general.Add(p, k, A, A);
        }
        Item& slab = list[35 + 3 * g];
        slab.Add(3, k, A, 1);
        slab.Add(3, k, A, 2);
        Item& wall = list[36 + 3 * g];
        wall.Add(1, k, A, A);
        wall.Add(2, k, A, A);
        wall.Add(5, k, A, A);
    }
}

}  // namespace

void SMoldReportExtractData::SetupDefault() {
    // Every report starts from the default list (a loaded one replaces it):
    // the list is made once and assigned, table and all (built in place, as
    // a copy made by construction leaves the table out).
    static const std::unique_ptr<const SMoldReportExtractData> kDefault = [] {
        auto list = std::make_unique<SMoldReportExtractData>();
        FillDefault(*list);
        list->Setup();
        return std::unique_ptr<const SMoldReportExtractData>(std::move(list));
    }();
    *this = *kDefault;
}

void SMoldReportExtractData::ReadItems(CArchive& ar, DWORD_PTR count, int version) {
    ar.CheckCount(count, 7);  // name length, flags and condition count at least
    SetSize(static_cast<INT_PTR>(count));
    for (INT_PTR i = 0; i < GetSize(); ++i) (*this)[i].Serialize(ar, version);
    Setup();
}

void SMoldReportExtractData::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i) (*this)[i].Serialize(ar, version);
    } else {
        ReadItems(ar, ar.ReadCount(), version);
    }
}

void SMoldReportExtractData::OnSaveTemplate(CArchive& ar) {
    ar << kStoredVersion;
    Serialize(ar, static_cast<int>(kStoredVersion));
}

void SMoldReportExtractData::OnLoadTemplate(CArchive& ar) {
    DWORD version = 0;
    ar >> version;
    ReadItems(ar, ar.ReadCount(), static_cast<int>(version));
}

void SMoldReportExtractData::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kStoredVersion << static_cast<DWORD>(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i) (*this)[i].SerializeOld(ar);
    } else {
        DWORD version = 0;
        int32_t count = 0;
        ar >> version >> count;
        if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        ar.CheckCount(static_cast<ULONGLONG>(count), 13);
        SetSize(count);
        for (INT_PTR i = 0; i < GetSize(); ++i) (*this)[i].SerializeOld(ar);
        AddOldItems();
        Setup();
    }
}

// Formwork kinds that older files lacked get their items, each before the
// first item that begins with the kind they used to be counted under.
void SMoldReportExtractData::AddOldItems() {
    constexpr int A = kAnyCode;
    static const struct {
        const char16_t* name;
        int cast, form, before;
    } added[] = {
        {u"本実", 3, 0, 4},       {u"片面型枠", 8, 0, 14}, {u"片面打放型枠", 9, 0, 14},
        {u"片面化粧型枠", 10, 0, 14}, {u"ラス型枠", 17, A, 11}, {u"鋼製型枠", 18, A, 11},
    };
    for (const auto& a : added) {
        if (GetSize() >= kMaxItems) break;  // a full list takes no more items
        SMoldReportExtractItem item(a.name, false, false);
        item.Add(A, a.cast, a.form, A);
        INT_PTR at = GetSize();
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            const SMoldReportExtractItem& x = (*this)[i];
            if (x.GetSize() > 0 && x[0].cast == a.before) {
                at = i;
                break;
            }
        }
        InsertAt(at, item);
    }
}
