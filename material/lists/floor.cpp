#include "material/lists/floor.h"

#include <cmath>

#include "material/lists/list.h"

IMPLEMENT_DYNAMIC(kivFloor, CObject)
IMPLEMENT_DYNAMIC(SFloor, CObject)

namespace {
constexpr double kLevelTol = 0.0001;
bool Near(double a, double b) { return std::fabs(a - b) <= kLevelTol; }
}  // namespace

// ---- kivFloor ---------------------------------------------------------------------

bool kivFloor::SetHeight(double h) {
    if (h < -kLevelTol) return false;
    if (std::fabs(GetHeight() - h) <= kLevelTol) return true;
    if (m_nType == kOrdinary || m_nType == kSL)
        m_dTop = m_dBottom + h;
    else if (m_nType == kFoundation)
        m_dBottom = m_dTop - h;
    else
        return false;
    Update();
    return true;
}

bool kivFloor::SetLevel(double l) {
    const double h = GetHeight();
    if (m_nType == kOrdinary || m_nType == kSL) {
        if (std::fabs(m_dBottom - l) > kLevelTol) {
            m_dBottom = l;
            m_dTop = l + h;
            Update();
        }
    } else if (m_nType == kFoundation) {
        if (std::fabs(m_dTop - l) > kLevelTol) {
            m_dTop = l;
            m_dBottom = l - h;
            Update();
        }
    } else {
        return false;
    }
    return true;
}

void kivFloor::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_dwParentID << m_dwID;
        kivlists::StoreText(ar, m_strName);
        ar << m_nType << m_dTop << m_dBottom << m_dExcavationGL;
    } else {
        ar >> m_dwParentID >> m_dwID;
        kivlists::LoadText(ar, m_strName);
        ar >> m_nType >> m_dTop >> m_dBottom >> m_dExcavationGL;
        m_dwFlag = 0;
    }
}

void kivFloor::SerializeOld(CArchive& ar) {
    DWORD version = 0;
    ar >> version >> m_dwParentID >> m_dwID;
    kivlists::LoadText(ar, m_strName);
    ar >> m_nType >> m_dTop >> m_dBottom;
    m_dExcavationGL = 0.0;
    if (version >= 11) ar >> m_dExcavationGL;
    if (m_dwParentID == 0xFFFFFFFFu) m_dwParentID = kNoListID;
    m_dwFlag = 0;
}

// ---- SFloor: life ---------------------------------------------------------------

SFloor::SFloor(const SFloor& o)
    : SPArray<kivFloor>(), m_dwNextID(o.m_dwNextID), m_Angle(o.m_Angle), m_Origin(o.m_Origin), m_nMode(o.m_nMode) {
    CopyRows(o);
}

SFloor& SFloor::operator=(const SFloor& o) {
    if (this == &o) return *this;
    DeleteRows();
    CopyRows(o);
    m_dwNextID = o.m_dwNextID;
    m_Angle = o.m_Angle;
    m_Origin = o.m_Origin;
    m_nMode = o.m_nMode;
    return *this;
}

SFloor::~SFloor() { DeleteRows(); }

void SFloor::DeleteRows() {
    for (int i = 0; i < GetSize(); ++i) delete GetAt(i);
    RemoveAll();
}

void SFloor::CopyRows(const SFloor& o) {
    SetSize(o.GetSize());
    for (int i = 0; i < o.GetSize(); ++i) ElementAt(i) = new kivFloor(*o.GetAt(i));
}

void SFloor::Initialize() {
    DeleteRows();
    m_Angle = SRadian();
    m_Origin = GPoint2d();
    m_dwNextID = 0;
    m_bUpdate = false;
}

// ---- lookups ------------------------------------------------------------------------

int SFloor::IndexOf(DWORD id) const {
    for (int i = GetSize() - 1; i >= 0; --i)
        if (GetAt(i)->m_dwID == id) return i;
    return -1;
}

bool SFloor::Find(int& index, DWORD id) const {
    const int i = IndexOf(id);
    if (i < 0) return false;
    index = i;
    return true;
}

bool SFloor::Find(DWORD& id, const CStringW& name) const {
    const DWORD found = kivlists::FindKept(name, false, [this](const CStringW& held) {
        for (int i = GetSize() - 1; i >= 0; --i)
            if (GetAt(i)->m_strName == held) return GetAt(i)->m_dwID;
        return kNoListID;
    });
    if (found == kNoListID) return false;
    id = found;
    return true;
}

DWORD SFloor::Find(const CStringW& name) const {
    DWORD id = kNoListID;
    Find(id, name);
    return id;
}

bool SFloor::IsEmpty(DWORD id) const { return IndexOf(id) < 0; }
bool SFloor::IsEmpty(const CStringW& name) const { return Find(name) == kNoListID; }

kivFloor* SFloor::GetData(DWORD id) {
    const int i = IndexOf(id);
    return i < 0 ? nullptr : GetAt(i);
}

const kivFloor* SFloor::GetData(DWORD id) const {
    const int i = IndexOf(id);
    return i < 0 ? nullptr : GetAt(i);
}

CStringW SFloor::GetName(DWORD id) const {
    const kivFloor* f = GetData(id);
    return f ? f->m_strName : CStringW();
}
int SFloor::GetType(DWORD id) const {
    const kivFloor* f = GetData(id);
    return f ? f->m_nType : 0;
}
double SFloor::GetTop(DWORD id) const {
    const kivFloor* f = GetData(id);
    return f ? f->m_dTop : 0.0;
}
double SFloor::GetBottom(DWORD id) const {
    const kivFloor* f = GetData(id);
    return f ? f->m_dBottom : 0.0;
}
double SFloor::GetExcavationGL(DWORD id) const {
    const kivFloor* f = GetData(id);
    return f ? f->m_dExcavationGL : 0.0;
}
double SFloor::GetHeight(DWORD id) const {
    const kivFloor* f = GetData(id);
    return f ? f->GetHeight() : 0.0;
}
DWORD SFloor::Parent(DWORD id) const {
    const kivFloor* f = GetData(id);
    return f ? f->m_dwParentID : kNoListID;
}

int SFloor::GetIDs(SArray<DWORD>& ids, int type) const {
    ids.RemoveAll();
    for (int i = 0; i < GetSize(); ++i)
        if (type == 4 || GetAt(i)->m_nType == type) ids.Add(GetAt(i)->m_dwID);
    return static_cast<int>(ids.GetSize());
}

int SFloor::ChildCount(int k) const {
    const DWORD id = GetAt(k)->m_dwID;
    int n = 0;
    while (k + 1 + n < GetSize() && GetAt(k + 1 + n)->m_dwParentID == id) ++n;
    return n;
}

SArray<DWORD> SFloor::Child(DWORD id) const {
    SArray<DWORD> out;
    const int k = IndexOf(id);
    if (k < 0) return out;
    for (int i = 1, n = ChildCount(k); i <= n; ++i) out.Add(GetAt(k + i)->m_dwID);
    return out;
}

SArray<DWORD> SFloor::Child(DWORD id, int type) const {
    SArray<DWORD> out;
    const int k = IndexOf(id);
    if (k < 0) return out;
    for (int i = 1, n = ChildCount(k); i <= n; ++i)
        if (GetAt(k + i)->m_nType == type) out.Add(GetAt(k + i)->m_dwID);
    return out;
}

bool SFloor::HaveChild(DWORD id) const {
    const int k = IndexOf(id);
    return k >= 0 && ChildCount(k) > 0;
}

bool SFloor::HaveChild(DWORD id, int type) const { return Child(id, type).GetSize() > 0; }

DWORD SFloor::UpperFloor(DWORD id) const {
    const int k = IndexOf(id);
    if (k < 0) return kNoListID;
    if (GetAt(k)->m_nType == kivFloor::kOrdinary) {
        for (int i = k - 1; i >= 0; --i)
            if (GetAt(i)->m_nType == kivFloor::kOrdinary) return GetAt(i)->m_dwID;
        return kNoListID;
    }
    if (k > 0 && GetAt(k - 1)->m_nType != kivFloor::kOrdinary) return GetAt(k - 1)->m_dwID;
    return kNoListID;
}

DWORD SFloor::UnderFloor(DWORD id) const {
    const int k = IndexOf(id);
    if (k < 0) return kNoListID;
    const int type = GetAt(k)->m_nType;
    if (type == kivFloor::kOrdinary) {
        for (int i = k + 1; i < GetSize(); ++i)
            if (GetAt(i)->m_nType == kivFloor::kOrdinary) return GetAt(i)->m_dwID;
        return kNoListID;
    }
    if (type == kivFloor::kSL && k + 1 < GetSize() && GetAt(k + 1)->m_nType != kivFloor::kOrdinary)
        return GetAt(k + 1)->m_dwID;
    return kNoListID;
}

int SFloor::Ranking(DWORD id) const {
    const int i = IndexOf(id);
    if (i < 0) return -1;
    switch (GetAt(i)->m_nType) {
        case kivFloor::kOrdinary: return 0x2000000 - i;
        case kivFloor::kSL: return 0x3000000 - i;
        case kivFloor::kFoundation: return 0x1000000 - i;
        default: return i;
    }
}

const char16_t* SFloor::GetTypeName(int type) {
    switch (type) {
        case 0: return u"一般階";
        case 1: return u"ＳＬ階";
        case 2: return u"基礎階";
        default: return nullptr;
    }
}

GBase SFloor::GetBase(DWORD id) const {
    GBase base(m_Angle, 1.0);
    if (id == kNoListID) {
        base[0] = GPoint3d(m_Origin.x, m_Origin.y, 0.0);
        return base;
    }
    if (const kivFloor* f = GetData(id)) {
        base[0] = GPoint3d(m_Origin.x, m_Origin.y, f->m_dBottom);
        base[1] = GPoint3d(m_Origin.x, m_Origin.y, f->m_dTop);
    }
    return base;
}

bool SFloor::SetMode(int mode) {
    if (mode != 0 && mode != 1) return false;
    if (mode != m_nMode) {
        m_nMode = mode;
        m_bUpdate = true;
    }
    return true;
}

// ---- adding and copying ---------------------------------------------------------

DWORD SFloor::Add(const CStringW& given, int type, DWORD floorID) {
    const CStringW name = kivlists::KeptText(given);
    if (name.IsEmpty() || !m_pList) return kNoListID;
    CStringW newName(name);
    if (!IsEmpty(newName)) {
        bool found = false;
        for (int n = 1; n <= 10 && !found; ++n) {
            newName.Format(u"%s(%d)", name.GetString(), n);
            found = IsEmpty(newName);
        }
        if (!found) return kNoListID;
    }
    auto* row = new kivFloor;
    int at = 0;
    if (type == kivFloor::kOrdinary) {
        at = std::max(IndexOf(floorID), 0);
        while (at < GetSize() && GetAt(at)->m_nType != kivFloor::kOrdinary) ++at;
        const double level = at < GetSize() ? GetAt(at)->m_dTop : 0.0;
        row->m_dTop = row->m_dBottom = level;
    } else if (type == kivFloor::kSL || type == kivFloor::kFoundation) {
        int k = IndexOf(floorID);
        if (k < 0) {
            delete row;
            return kNoListID;
        }
        if (GetAt(k)->m_nType != kivFloor::kOrdinary) k = IndexOf(GetAt(k)->m_dwParentID);
        if (k < 0) {  // a hanging floor whose storey is gone
            delete row;
            return kNoListID;
        }
        const kivFloor* parent = GetAt(k);
        row->m_dwParentID = parent->m_dwID;
        row->m_dTop = row->m_dBottom = parent->m_dBottom;
        at = k + 1;
        while (at < GetSize() && GetAt(at)->m_dwParentID == parent->m_dwID && GetAt(at)->m_nType <= type) ++at;
    } else {
        delete row;
        return kNoListID;
    }
    row->m_dwID = m_dwNextID;
    row->m_strName = newName;
    row->m_nType = type;
    row->Update();
    InsertAt(at, row);
    m_bUpdate = true;
    m_pList->AddFloor(row->m_dwID);
    return m_dwNextID++;
}

DWORD SFloor::AddCopy(DWORD sourceID, DWORD positionID) {
    const kivFloor* source = GetData(sourceID);
    if (!source) return kNoListID;
    CStringW name;
    name.Format(u"%s_copy", source->m_strName.GetString());
    for (int n = 1; !IsEmpty(name); ++n) name.Format(u"%s_copy%d", source->m_strName.GetString(), n);
    const DWORD id = Add(name, source->m_nType, positionID);
    if (id == kNoListID) return kNoListID;
    if (!CopyTo(sourceID, id)) {
        // Take the half-made floor out again, with its rows in the schedules.
        const int k = IndexOf(id);
        m_pList->RemoveFloor(id);
        delete GetAt(k);
        RemoveAt(k);
        return kNoListID;
    }
    return id;
}

bool SFloor::CopyTo(DWORD sourceID, DWORD targetID) {
    if (sourceID == targetID || !m_pList) return false;
    const kivFloor* s = GetData(sourceID);
    kivFloor* d = GetData(targetID);
    if (!s || !d || s->m_nType != d->m_nType) return false;
    m_pList->CopyTo(sourceID, targetID);
    d->m_dTop = d->m_dBottom + s->GetHeight();
    d->Update();
    return true;
}

bool SFloor::SetName(DWORD id, const CStringW& given) {
    const CStringW name = kivlists::KeptText(given);
    kivFloor* f = GetData(id);
    if (name.IsEmpty() || !f) return false;
    if (f->m_strName == name) return true;
    if (!IsEmpty(name)) return false;
    f->m_strName = name;
    m_bUpdate = true;
    return true;
}

// ---- levels ---------------------------------------------------------------------------

void SFloor::SetGroupLevel(int k, double l) {
    GetAt(k)->SetLevel(l);
    for (int i = 1, n = ChildCount(k); i <= n; ++i) GetAt(k + i)->SetLevel(l);
}

void SFloor::FollowUp(int k, double oldTop, double newTop) {
    for (int i = k - 1; i >= 0; --i) {
        kivFloor* f = GetAt(i);
        if (f->m_nType != kivFloor::kOrdinary || !Near(f->m_dBottom, oldTop)) continue;
        const double itsOldTop = f->m_dTop;
        SetGroupLevel(i, newTop);
        oldTop = itsOldTop;
        newTop = f->m_dTop;
    }
}

bool SFloor::SetHeight(DWORD id, double h) {
    if (h < -kLevelTol) return false;
    const int k = IndexOf(id);
    if (k < 0) return false;
    kivFloor* f = GetAt(k);
    if (f->m_nType == kivFloor::kOrdinary) {
        if (m_nMode == 0) {
            double level = f->m_dBottom + h;
            for (int i = k - 1; i >= 0; --i) {
                kivFloor* g = GetAt(i);
                g->SetLevel(level);
                if (g->m_nType == kivFloor::kOrdinary) level = g->m_dTop;
            }
        } else {
            FollowUp(k, f->m_dTop, f->m_dBottom + h);
        }
    }
    f->SetHeight(h);
    return true;
}

bool SFloor::SetTop(DWORD id, double l) { return SetHeight(id, l - GetBottom(id)); }

int SFloor::LowestStorey() const {
    for (int i = GetSize() - 1; i >= 0; --i)
        if (GetAt(i)->m_nType == kivFloor::kOrdinary) return i;
    return -1;
}

bool SFloor::SetBottom(DWORD id, double l) {
    const int k = IndexOf(id);
    if (k < 0 || GetAt(k)->m_nType != kivFloor::kOrdinary) return false;
    if (m_nMode == 0) {
        double level = l;
        for (int i = k + 1; i < GetSize(); ++i)
            if (GetAt(i)->m_nType == kivFloor::kOrdinary) level -= GetAt(i)->GetHeight();
        for (int i = GetSize() - 1; i >= 0; --i) {
            kivFloor* g = GetAt(i);
            g->SetLevel(level);
            if (g->m_nType == kivFloor::kOrdinary) level = g->m_dTop;
        }
    } else {
        const double oldTop = GetAt(k)->m_dTop;
        SetGroupLevel(k, l);
        FollowUp(k, oldTop, GetAt(k)->m_dTop);
    }
    return true;
}

bool SFloor::SetExcavationGL(DWORD id, double l) {
    kivFloor* f = GetData(id);
    if (!f || f->m_nType == kivFloor::kOrdinary) return false;
    f->m_dExcavationGL = l;
    f->Update();
    return true;
}

// ---- moving ---------------------------------------------------------------------------

bool SFloor::MoveTo(DWORD id, DWORD targetID) {
    if (id == targetID) return false;
    const int k = IndexOf(id);
    if (k < 0) return false;
    const int t = targetID == kNoListID ? -1 : IndexOf(targetID);
    if (targetID != kNoListID && t < 0) return false;
    kivFloor* f = GetAt(k);

    if (f->m_nType == kivFloor::kOrdinary) {
        if (t >= 0 && GetAt(t)->m_nType != kivFloor::kOrdinary) return false;
        const int count = 1 + ChildCount(k);
        const int dest = t < 0 ? 0 : t + 1 + ChildCount(t);
        if (dest == k) return true;
        const int lowest = LowestStorey();
        const double lowestBottom = GetAt(lowest)->m_dBottom;
        MoveBlock(k, count, dest);
        if (m_nMode == 0) SetBottom(GetAt(LowestStorey())->m_dwID, lowestBottom);
        m_bUpdate = true;
        return true;
    }
    if (t < 0) return false;
    if (f->m_nType != kivFloor::kSL && f->m_nType != kivFloor::kFoundation) {
        m_bUpdate = true;
        return true;
    }
    kivFloor* target = GetAt(t);
    if (target->m_nType == kivFloor::kOrdinary) {
        f->m_dwParentID = target->m_dwID;
        f->SetLevel(target->m_dBottom);
        int dest = t + 1;
        while (dest < GetSize() && GetAt(dest)->m_dwParentID == target->m_dwID &&
               (GetAt(dest)->m_nType < f->m_nType || dest == k))
            ++dest;
        MoveBlock(k, 1, dest);
    } else if (target->m_nType == f->m_nType) {
        const kivFloor* parent = GetData(target->m_dwParentID);
        f->m_dwParentID = target->m_dwParentID;
        if (parent) f->SetLevel(parent->m_dBottom);
        MoveBlock(k, 1, t + 1);
    } else {
        return false;
    }
    m_bUpdate = true;
    return true;
}

// Moves count rows from k to stand before the row that stood at dest.
void SFloor::MoveBlock(int k, int count, int dest) {
    if (dest >= k && dest <= k + count) return;
    SPArray<kivFloor>::MoveTo(k, dest, count);
}

// ---- deleting and update state ----------------------------------------------------------

bool SFloor::Delete(DWORD id) {
    const int k = IndexOf(id);
    if (k < 0) return false;
    GetAt(k)->m_dwFlag |= kivFloor::kDeleted | kivFloor::kUpdated;
    for (int i = k + 1; i < GetSize(); ++i)
        if (GetAt(i)->m_dwParentID == id) GetAt(i)->m_dwFlag |= kivFloor::kDeleted | kivFloor::kUpdated;
    m_bUpdate = true;
    return true;
}

bool SFloor::CancelDelete(DWORD id) {
    const int k = IndexOf(id);
    if (k < 0) return false;
    GetAt(k)->m_dwFlag &= ~static_cast<DWORD>(kivFloor::kDeleted);
    for (int i = k + 1; i < GetSize(); ++i)
        if (GetAt(i)->m_dwParentID == id) GetAt(i)->m_dwFlag &= ~static_cast<DWORD>(kivFloor::kDeleted);
    return true;
}

bool SFloor::IsDelete(DWORD id) const {
    const kivFloor* f = GetData(id);
    return f && f->IsDelete();
}

bool SFloor::IsUpdate() const {
    if (m_bUpdate) return true;
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i)->IsUpdate()) return true;
    return false;
}

void SFloor::Remove() {
    for (int i = GetSize() - 1; i >= 0; --i) {
        kivFloor* f = GetAt(i);
        if (!f->IsDelete() || ChildCount(i) > 0) continue;
        if (m_pList) m_pList->RemoveFloor(f->m_dwID);
        delete f;
        RemoveAt(i);
    }
}

void SFloor::ReleaseUpdate() {
    for (int i = 0; i < GetSize(); ++i) GetAt(i)->m_dwFlag = 0;
    m_bUpdate = false;
}

// ---- record -------------------------------------------------------------------------------

void SFloor::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << DWORD(11) << m_dwNextID << m_Origin.x << m_Origin.y << m_Angle.GetRadian() << m_nMode;
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (int i = 0; i < GetSize(); ++i) GetAt(i)->Serialize(ar);
        return;
    }
    DeleteRows();
    DWORD version = 0;
    double angle = 0.0;
    ar >> version >> m_dwNextID >> m_Origin.x >> m_Origin.y >> angle;
    m_Angle.SetRadian(angle);
    // A row holds at least its ids, name length, type and levels.
    constexpr ULONGLONG kRowBytes = 4 + 4 + 1 + 4 + 8 + 8;
    if (version >= 11) {
        ar >> m_nMode;
        const int n = kivlists::LoadCount(ar, kRowBytes + 8);
        for (int i = 0; i < n; ++i) {
            auto* row = new kivFloor;
            SPArray<kivFloor>::Add(row);
            row->Serialize(ar);
        }
    } else {
        const int n = kivlists::LoadPlainCount(ar, kRowBytes + 4);
        for (int i = 0; i < n; ++i) {
            auto* row = new kivFloor;
            SPArray<kivFloor>::Add(row);
            row->SerializeOld(ar);
        }
        // Mode 1 when any storey does not sit on the storey below it.
        m_nMode = 0;
        const kivFloor* above = nullptr;
        for (int i = 0; i < GetSize(); ++i) {
            const kivFloor* f = GetAt(i);
            if (f->m_nType != kivFloor::kOrdinary) continue;
            if (above && !Near(f->m_dTop, above->m_dBottom)) m_nMode = 1;
            above = f;
        }
    }
    ReleaseUpdate();
}
