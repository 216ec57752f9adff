#include "jobbook/planning/panelinfo.h"

#include <algorithm>
#include <climits>

#include "jobbook/planning/module.h"

namespace {
constexpr int kNone = 0x7fffffff;
bool IsSize(int size) { return size >= 0 && size < 20; }
}  // namespace

int SWoodenPanelInfo::Content::GetHeight() const {
    // Stored counts may be anything: the sum is kept inside int.
    long long h = static_cast<long long>(SModule::GetPanelSize(sizeA).cy) * countA;
    if (sizeB != kNone) h += static_cast<long long>(SModule::GetPanelSize(sizeB).cy) * countB;
    return static_cast<int>(std::clamp<long long>(h, INT_MIN, INT_MAX));
}

bool SWoodenPanelInfo::Content::operator<(const Content& o) const {
    const int h = GetHeight(), oh = o.GetHeight();
    return h != oh ? h < oh : id < o.id;
}

SWoodenPanelInfo& SWoodenPanelInfo::operator=(const SWoodenPanelInfo& o) {
    if (this == &o) return *this;
    RemoveContents();
    m_nUsable = o.m_nUsable;
    m_nBlankMin = o.m_nBlankMin;
    m_nBlankMax = o.m_nBlankMax;
    m_nNextID = o.m_nNextID;
    for (INT_PTR i = 0; i < o.m_contents.GetSize(); ++i)
        m_contents.CArray<Content*, Content*>::Add(new Content(*o.m_contents[i]));
    return *this;
}

bool SWoodenPanelInfo::operator==(const SWoodenPanelInfo& o) const {
    if (m_contents.GetSize() != o.m_contents.GetSize()) return false;
    for (INT_PTR i = 0; i < m_contents.GetSize(); ++i)
        if (*m_contents[i] != *o.m_contents[i]) return false;
    return m_nUsable == o.m_nUsable && m_nBlankMin == o.m_nBlankMin && m_nBlankMax == o.m_nBlankMax;
}

void SWoodenPanelInfo::RemoveContents() {
    for (INT_PTR i = 0; i < m_contents.GetSize(); ++i) delete m_contents.GetData()[i];
    m_contents.RemoveAll();
}

void SWoodenPanelInfo::Initialize() {
    RemoveContents();
    m_nUsable = 0;
    m_nNextID = 0;
    m_nBlankMin = 50;
    m_nBlankMax = 600;
    for (int size : {0, 1, 2, 3, 15, 17}) UsePanel(size, true);
    const DWORD a = AddPanelSize(3, 1);
    SetPanelSize1(a, 0, 1);
    AddPanelSize(3, 2);
    const DWORD b = AddPanelSize(3, 2);
    SetPanelSize1(b, 0, 1);
    AddPanelSize(3, 3);
}

void SWoodenPanelInfo::UsePanel(int size, bool use) {
    if (!IsSize(size) || IsPanelUsed(size) == use) return;
    if (use) {
        m_contents.Add(new Content{static_cast<DWORD>(m_nNextID++), Fixed | Vertical | Horizontal, size, kNone, 1, 0});
        m_nUsable |= 1u << size;
        return;
    }
    for (INT_PTR i = m_contents.GetSize() - 1; i >= 0; --i) {
        Content* c = m_contents.GetData()[i];
        if (c->sizeA == size || c->sizeB == size) {
            delete c;
            m_contents.RemoveAt(i);
        }
    }
    m_nUsable &= ~(1u << size);
}

bool SWoodenPanelInfo::IsPanelUsed(const CSize& size) const {
    const int index = SModule::FindPanelSize(size);
    return index != kNone && IsPanelUsed(index);
}

DWORD SWoodenPanelInfo::AddPanelSize(int size, int count) {
    if (!IsPanelUsed(size)) return kNone;
    const DWORD id = static_cast<DWORD>(m_nNextID++);
    m_contents.Add(new Content{id, Vertical, size, kNone, count, 0});
    return id;
}

SWoodenPanelInfo::Content* SWoodenPanelInfo::GetContent(DWORD id) const {
    for (INT_PTR i = m_contents.GetSize() - 1; i >= 0; --i)
        if (m_contents[i]->id == id) return const_cast<SWoodenPanelInfo*>(this)->m_contents.GetData()[i];
    return nullptr;
}

bool SWoodenPanelInfo::RemovePanelSize(DWORD id) {
    for (INT_PTR i = 0; i < m_contents.GetSize(); ++i) {
        Content* c = m_contents.GetData()[i];
        if (c->id != id) continue;
        if (c->flags & Fixed) return false;
        delete c;
        m_contents.RemoveAt(i);
        return true;
    }
    return false;
}

bool SWoodenPanelInfo::SetPanelSize(DWORD id, int sizeA, int countA, int sizeB, int countB) {
    if (!IsSize(sizeA) || countA < 1) return false;
    if (sizeB != kNone && (!IsSize(sizeB) || countB < 1 || sizeB == sizeA)) return false;
    Content* c = GetContent(id);
    if (!c || (c->flags & Fixed)) return false;
    c->sizeA = sizeA;
    c->countA = countA;
    c->sizeB = sizeB;
    c->countB = sizeB == kNone ? 0 : countB;
    Resort();
    return true;
}

bool SWoodenPanelInfo::SetPanelSize0(DWORD id, int size, int count) {
    Content* c = GetContent(id);
    if (!IsSize(size) || count < 1 || !c || size == c->sizeB) return false;
    c->sizeA = size;
    c->countA = count;
    Resort();
    return true;
}

bool SWoodenPanelInfo::SetPanelSize1(DWORD id, int size, int count) {
    Content* c = GetContent(id);
    if (!c || (size != kNone && (!IsSize(size) || count < 1 || size == c->sizeA))) return false;
    c->sizeB = size;
    c->countB = size == kNone ? 0 : count;
    Resort();
    return true;
}

bool SWoodenPanelInfo::UseHorizontal(DWORD id, bool use) {
    Content* c = GetContent(id);
    if (!c || !(c->flags & Fixed)) return false;
    if (use)
        c->flags |= Horizontal;
    else if (c->flags & Vertical)
        c->flags &= ~Horizontal;
    else
        return false;
    return true;
}

bool SWoodenPanelInfo::UseVertical(DWORD id, bool use) {
    Content* c = GetContent(id);
    if (!c || !(c->flags & Fixed)) return false;
    if (use)
        c->flags |= Vertical;
    else if (c->flags & Horizontal)
        c->flags &= ~Vertical;
    else
        return false;
    return true;
}

bool SWoodenPanelInfo::IsHorizontalUsed(DWORD id) const {
    const Content* c = GetContent(id);
    return c && (c->flags & Fixed) && (c->flags & Horizontal);
}
bool SWoodenPanelInfo::IsVerticalUsed(DWORD id) const {
    const Content* c = GetContent(id);
    return c && (c->flags & Vertical);
}
bool SWoodenPanelInfo::IsFixed(DWORD id) const {
    const Content* c = GetContent(id);
    return c && (c->flags & Fixed);
}

bool SWoodenPanelInfo::IsHorizontalSizeUsed(int size) const {
    for (INT_PTR i = m_contents.GetSize() - 1; i >= 0; --i) {
        const Content* c = m_contents[i];
        if ((c->flags & Fixed) && c->sizeA == size && c->sizeB == kNone) return (c->flags & Horizontal) != 0;
    }
    return false;
}

int SWoodenPanelInfo::GetPanelIDs(SArray<unsigned long>& ids) const {
    ids.RemoveAll();
    for (INT_PTR i = 0; i < m_contents.GetSize(); ++i) ids.Add(m_contents[i]->id);
    return static_cast<int>(ids.GetSize());
}

bool SWoodenPanelInfo::GetPanelSize(DWORD id, int& sizeA, int& countA, int& sizeB, int& countB) const {
    const Content* c = GetContent(id);
    if (!c) return false;
    sizeA = c->sizeA;
    countA = c->countA;
    sizeB = c->sizeB;
    countB = c->countB;
    return true;
}

int SWoodenPanelInfo::GetPanelHeight(DWORD id) const {
    const Content* c = GetContent(id);
    return c ? c->GetHeight() : 0;
}

DWORD SWoodenPanelInfo::GetPanelID(const CSize& size) const {
    for (INT_PTR i = m_contents.GetSize() - 1; i >= 0; --i)
        if (m_contents[i]->GetHeight() == size.cy) return m_contents[i]->id;
    return kNone;
}

CString SWoodenPanelInfo::GetPanelSizeText(DWORD id) const {
    const Content* c = GetContent(id);
    if (!c) return CString();
    CString text;
    text.Format(u"%s×%d", SModule::GetPanelSizeName(c->sizeA).GetString(), c->countA);
    if (c->sizeB != kNone) text.AppendFormat(u", %s×%d", SModule::GetPanelSizeName(c->sizeB).GetString(), c->countB);
    return text;
}

bool SWoodenPanelInfo::SetBlankRange(int minBlank, int maxBlank) {
    if (minBlank < 0 || maxBlank < minBlank) return false;
    m_nBlankMin = minBlank;
    m_nBlankMax = maxBlank;
    return true;
}

DWORD SWoodenPanelInfo::GetNearlyPanelType(double height, bool cover) const {
    const INT_PTR n = m_contents.GetSize();
    if (!cover) {
        for (INT_PTR i = n - 1; i >= 0; --i) {
            const double d = height - m_contents[i]->GetHeight();
            if (d >= m_nBlankMin - 0.0001 && d <= m_nBlankMax + 0.0001) return m_contents[i]->id;
        }
        return kNone;
    }
    for (INT_PTR i = 0; i < n; ++i) {
        const double h = m_contents[i]->GetHeight();
        const double over = h - height;
        if (over >= -0.0001 && over <= m_nBlankMax + 0.0001 && h > 0 && height / h >= 0.7499) return m_contents[i]->id;
    }
    return kNone;
}

void SWoodenPanelInfo::Content::WriteData(CArchive& ar) const {
    ar << id << flags << sizeA << countA << sizeB << countB;
}
void SWoodenPanelInfo::Content::ReadData(CArchive& ar, int) {
    ar >> id >> flags >> sizeA >> countA >> sizeB >> countB;
}

void SWoodenPanelInfo::WriteContents(CArchive& ar) const {
    ar << static_cast<int>(m_contents.GetSize());
    for (INT_PTR i = 0; i < m_contents.GetSize(); ++i) m_contents[i]->WriteData(ar);
}

void SWoodenPanelInfo::ReadContents(CArchive& ar, int version, int n) {
    RemoveContents();
    if (n < 0) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
    ar.CheckCount(static_cast<ULONGLONG>(n), 24);
    for (int i = 0; i < n; ++i) {
        auto* c = new Content;
        m_contents.CArray<Content*, Content*>::Add(c);  // owned before it is read
        c->ReadData(ar, version);
    }
}

void SWoodenPanelInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << 10 << m_nUsable << m_nBlankMin << m_nBlankMax << m_nNextID;
        WriteContents(ar);
        return;
    }
    int version = 0, n = 0;
    RemoveContents();
    ar >> version >> m_nUsable >> m_nBlankMin >> m_nBlankMax >> m_nNextID >> n;
    ReadContents(ar, version, n);
}
