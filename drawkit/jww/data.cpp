#include "drawkit/jww/data.h"

#include <cstring>
#include <list>

#include "morv/text.h"
#include "platform/core/exceptions.h"

namespace {
constexpr char kSignature[8] = {'J', 'w', 'w', 'D', 'a', 't', 'a', '.'};

// One archive direction for the many plain values of the header.
class Io {
public:
    explicit Io(CArchive& ar) : m_ar(ar), m_store(ar.IsStoring()) {}
    template <class T>
    Io& operator()(T& v) {
        if (m_store)
            m_ar << v;
        else
            m_ar >> v;
        return *this;
    }
    Io& operator()(GPoint2d& p) { return (*this)(p.x)(p.y); }
    template <class T, size_t N>
    Io& operator()(T (&a)[N]) {
        for (T& v : a) (*this)(v);
        return *this;
    }
    // Read and thrown away; written as zero.
    template <class T>
    Io& Drop() {
        T v{};
        return (*this)(v);
    }

private:
    CArchive& m_ar;
    bool m_store;
};
}  // namespace

// ---- records ------------------------------------------------------------------

void SJwwLayer::Serialize(CArchive& ar, int) { Io{ar}(m_nState)(m_nValue); }

void SJwwGroup::Serialize(CArchive& ar, int version) {
    Io{ar}(m_nState)(m_nValue)(m_dScale)(m_nValue2);
    for (SJwwLayer& l : m_layers) l.Serialize(ar, version);
}

void SJwwPenInfo::SerializeDisp(CArchive& ar, int) { Io{ar}(m_nColor)(m_nDispValue); }
void SJwwPenInfo::SerializePrint(CArchive& ar, int) { Io{ar}(m_nPrintValue)(m_nPrintWidth)(m_dPrintValue); }

void SJwwSxfPenInfo::SerializePrint(CArchive& ar, int version) {
    JwwSerializeText(ar, m_strName);
    SJwwPenInfo::SerializePrint(ar, version);
}

void SJwwLineStyle::Serialize(CArchive& ar, int) { Io{ar}(m_nPattern)(m_nBits)(m_nValue)(m_nPitch); }
void SJwwRandomLine::Serialize(CArchive& ar, int) { Io{ar}(m_values); }

void SJwwSxfLineStyle::SerializeUDLType(CArchive& ar, int) {
    JwwSerializeText(ar, m_strName);
    Io{ar}(m_nSegments)(m_dSegments);
}

void SJwwTextStyle::Serialize(CArchive& ar, int) { Io{ar}(m_dValues)(m_nValue); }

void SJwwMark::Serialize(CArchive& ar, int version) {
    Io io(ar);
    io(m_dValue)(m_pt);
    if (static_cast<DWORD>(version) >= 300) io(m_nValue);
}

const char* SJwwBitmap::FormatOfName(const CStringW& name) {
    const int dot = name.ReverseFind(u'.');
    if (dot < 0) return "bmp";
    const CStringW ext = name.Mid(dot);
    if (ext == u".jpg" || ext == u".jpeg") return "jpeg";
    if (ext == u".png") return "png";
    if (ext == u".gif") return "gif";
    return "bmp";
}

void SJwwBitmap::Serialize(CArchive& ar, int) {
    JwwSerializeText(ar, m_strName);
    if (ar.IsStoring()) {
        ar << static_cast<ULONGLONG>(m_image.size());
        if (!m_image.empty()) ar.Write(m_image.data(), static_cast<UINT>(m_image.size()));
        return;
    }
    ULONGLONG size;
    ar >> size;
    m_image.clear();
    if (size == 0) return;
    if (size > 0x7FFFFFFFu) ar.ThrowArchive(CArchiveException::endOfFile);
    ar.CheckCount(size, 1);
    m_image.resize(static_cast<size_t>(size));
    ar.EnsureRead(m_image.data(), static_cast<UINT>(size));
}

// ---- drawing ------------------------------------------------------------------

SJwwData::SJwwData() {
    // Line styles 0 and 1 are never stored; style 1 is the solid style.
    // The rest keep the record defaults until a file gives them.
}

void SJwwData::DeleteAll(SPArray<SJwwObject>& list) {
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) delete list[i];
    list.RemoveAll();
}

SJwwData::~SJwwData() {
    DeleteAll(m_objects);
    DeleteAll(m_blocks);
    for (INT_PTR i = m_bitmaps.GetSize() - 1; i >= 0; --i) delete m_bitmaps[i];
    m_bitmaps.RemoveAll();
}

SJwwBlock* SJwwData::GetBlock(UINT number) const {
    for (INT_PTR i = 0; i < m_blocks.GetSize(); ++i) {
        auto* b = static_cast<SJwwBlock*>(const_cast<SJwwObject*>(m_blocks[i]));
        if (b != nullptr && b->m_nNumber == number) return b;
    }
    return nullptr;
}

namespace {
void ReadObjectList(CArchive& ar, SJwwData* data, SPArray<SJwwObject>& list, int version, bool blocks) {
    const DWORD_PTR n = ar.ReadCount();
    ar.CheckCount(n, 2);  // every record starts with a WORD tag
    list.SetSize(static_cast<INT_PTR>(n));
    for (DWORD_PTR i = 0; i < n; ++i) {
        SJwwObject*& slot = list[static_cast<INT_PTR>(i)];
        SJwwObject::ReadObject(slot, data, ar, version);
        if (blocks && !slot->IsKindOf(RUNTIME_CLASS(SJwwBlock))) ar.ThrowArchive(CArchiveException::badClass);
    }
}

void WriteObjectList(CArchive& ar, SPArray<SJwwObject>& list, int version) {
    ar.WriteCount(static_cast<DWORD_PTR>(list.GetSize()));
    for (INT_PTR i = 0; i < list.GetSize(); ++i) SJwwObject::WriteObject(list[i], ar, version);
}
}  // namespace

void SJwwData::Serialize(CArchive& ar) {
    Io io(ar);
    const bool store = ar.IsStoring();
    if (store) {
        ar.Write(kSignature, 8);
    } else {
        char sig[8];
        ar.EnsureRead(sig, 8);
        if (std::memcmp(sig, kSignature, 8) != 0) ar.ThrowArchive(CArchiveException::badIndex);
    }
    io(m_nVersion);
    const DWORD v = m_nVersion;
    const int version = static_cast<int>(v);
    io(m_strMemo)(m_nPaper)(m_nValue);
    for (SJwwGroup& g : m_groups) g.Serialize(ar, version);  // step 6
    for (int i = 0; i < 14; ++i) io.Drop<DWORD>();              // 7
    io(m_nHead8);                                               // 8
    io.Drop<DWORD>();                                           // 9
    io(m_nHead10a)(m_ptHead10a)(m_dHead10a)(m_nHead10b)(m_dHead10b)(m_ptHead10b);
    for (SJwwGroup& g : m_groups)                               // 11
        for (SJwwLayer& l : g.m_layers) JwwSerializeText(ar, l.m_strName);
    for (SJwwGroup& g : m_groups) JwwSerializeText(ar, g.m_strName);  // 12
    io(m_dHead13)(m_nHead13)(m_dHead13b);                       // 13
    if (v >= 300) io(m_dHead14);                                // 14
    io(m_nHead15)(m_dHead15a)(m_ptHead15a)(m_dHead15b)(m_ptHead15b);
    const int marks = v >= 300 ? 8 : 4;                         // 16
    for (int i = 0; i < marks; ++i) m_marks[i].Serialize(ar, version);
    if (v >= 300) {                                             // 17
        io.Drop<double>().Drop<double>().Drop<double>().Drop<DWORD>().Drop<double>().Drop<double>();
        io(m_dHead17)(m_nHead17);
    }
    io(m_dHead18);                                              // 18
    for (SJwwPenInfo& p : m_pens) p.SerializeDisp(ar, version); // 19
    for (SJwwPenInfo& p : m_pens) p.SerializePrint(ar, version);
    for (int i = 2; i <= 9; ++i) m_lineStyles[i].Serialize(ar, version);  // 20
    for (SJwwRandomLine& r : m_randomLines) r.Serialize(ar, version);     // 21
    for (int i = 10; i <= 13; ++i) m_lineStyles[i].Serialize(ar, version);  // 22
    io(m_nHead23);                                              // 23
    if (v >= 223) io(m_nHead24)(m_dHead24);                     // 24
    if (v >= 225) io(m_dHead25a)(m_ptHead25)(m_dHead25b);       // 25
    if (v >= 230) io(m_nHead26);                                // 26
    if (v >= 420) {                                             // 27
        for (SJwwSxfPenInfo& p : m_sxfPens) p.SerializeDisp(ar, version);
        for (SJwwSxfPenInfo& p : m_sxfPens) p.SerializePrint(ar, version);
        for (SJwwSxfLineStyle& s : m_sxfLineStyles) s.Serialize(ar, version);
        for (SJwwSxfLineStyle& s : m_sxfLineStyles) s.SerializeUDLType(ar, version);
    }
    for (SJwwTextStyle& t : m_textStyles) t.Serialize(ar, version);  // 28
    io(m_dHead29a)(m_nHead29a)(m_dHead29b)(m_nHead29b)(m_dHead29c);  // 29

    if (store) {
        WriteObjectList(ar, m_objects, version);                // 30
        WriteObjectList(ar, m_blocks, version);                 // 31
        if (v >= 700) {                                         // 32
            ar << static_cast<int>(m_bitmaps.GetSize());
            for (INT_PTR i = 0; i < m_bitmaps.GetSize(); ++i) m_bitmaps[i]->Serialize(ar, version);
        }
        return;
    }
    DeleteAll(m_objects);
    DeleteAll(m_blocks);
    ReadObjectList(ar, this, m_objects, version, false);
    ReadObjectList(ar, this, m_blocks, version, true);
    if (v >= 700) {
        int n;
        ar >> n;
        if (n < 0) ar.ThrowArchive(CArchiveException::badIndex);
        ar.CheckCount(static_cast<ULONGLONG>(n), 9);  // a name length and the size at least
        for (int i = 0; i < n; ++i) {
            auto* bmp = new SJwwBitmap();
            m_bitmaps.Add(bmp);
            bmp->Serialize(ar, version);
        }
    }
}

// ---- dense areas --------------------------------------------------------------

int SJwwData::GetLayoutRect(SArray<SRect2d>& rects) const {
    struct Cluster {
        SRect2d rect;
        int count;
    };
    constexpr double eps = 0.0001;
    auto overlaps = [](const SRect2d& a, const SRect2d& b) {
        return b.right + eps >= a.left && a.right >= b.left - eps && b.bottom + eps >= a.top && a.bottom >= b.top - eps;
    };
    std::list<Cluster> clusters;
    for (INT_PTR i = 0; i < m_objects.GetSize(); ++i) {
        if (m_objects[i] == nullptr) continue;
        SRect2d r = m_objects[i]->GetObjectRect();
        if (r.IsRectNull()) continue;
        int count = 1;
        for (;;) {
            auto it = clusters.begin();
            while (it != clusters.end() && !overlaps(it->rect, r)) ++it;
            if (it == clusters.end()) break;
            r = it->rect | r;
            count += it->count;
            clusters.erase(it);
        }
        clusters.push_back({r, count});
    }
    for (;;) {
        auto best = clusters.end();
        for (auto it = clusters.begin(); it != clusters.end(); ++it)
            if (best == clusters.end() || it->count > best->count) best = it;
        if (best == clusters.end() || best->count < 100) break;
        rects.Add(best->rect);
        clusters.erase(best);
    }
    return static_cast<int>(rects.GetSize());
}
