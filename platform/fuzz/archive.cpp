// Reads arbitrary bytes as an archive of a few storable classes: a node that
// refers to other objects, a record of strings, numbers, arrays and a map, and
// a versionable leaf. Nothing may crash or leak, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <set>

#include "platform/core/afx.h"

namespace {

// Every object made while reading, so that all of them can be freed once
// whatever the stream's references look like.
std::set<CObject*>& Live() {
    static std::set<CObject*> s;
    return s;
}

class FuzzBase : public CObject {
    DECLARE_DYNAMIC(FuzzBase)
public:
    FuzzBase() { Live().insert(this); }
    ~FuzzBase() override { Live().erase(this); }
};
IMPLEMENT_DYNAMIC(FuzzBase, CObject)

class FuzzLeaf : public FuzzBase {
    DECLARE_SERIAL(FuzzLeaf)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) return;
        UINT schema = ar.GetObjectSchema();
        ar >> m_value;
        if (schema >= 2) ar >> m_name;
    }
    int m_value = 0;
    CStringA m_name;
};
IMPLEMENT_SERIAL(FuzzLeaf, FuzzBase, VERSIONABLE_SCHEMA | 2)

class FuzzRecord : public FuzzBase {
    DECLARE_SERIAL(FuzzRecord)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) return;
        BYTE b;
        WORD w;
        LONGLONG ll;
        double d;
        bool flag;
        ar >> b >> w >> ll >> d >> flag >> m_wide >> m_narrow;
        m_values.Serialize(ar);
        m_names.Serialize(ar);
        m_bytes.Serialize(ar);
        m_map.Serialize(ar);
        m_list.Serialize(ar);
        COleDateTime t;
        CTime c;
        ar >> t >> c;
    }
    CStringW m_wide;
    CStringA m_narrow;
    CArray<double, double> m_values;
    CStringArray m_names;
    CByteArray m_bytes;
    CMap<DWORD, DWORD, CStringW, const CStringW&> m_map;
    CStringList m_list;
};
IMPLEMENT_SERIAL(FuzzRecord, FuzzBase, 1)

class FuzzNode : public FuzzBase {
    DECLARE_SERIAL(FuzzNode)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) return;
        ar >> m_first;  // typed: only FuzzLeaf or derived
        m_children.Serialize(ar);
        DWORD n = 0;
        ar >> n;
        if (n & 1) {
            // The custom read path: create, map, then read the body.
            CObject* p = ar.ReadClassAndCreate(RUNTIME_CLASS(FuzzBase));
            if (p) {
                ar.MapObject(p);
                p->Serialize(ar);
            }
        }
    }
    FuzzLeaf* m_first = nullptr;
    CObArray m_children;  // not owned: the harness frees everything
};
IMPLEMENT_SERIAL(FuzzNode, FuzzBase, VERSIONABLE_SCHEMA | 1)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    try {
        CArchive ar(&file, CArchive::load);
        for (int i = 0; i < 64 && ar.HasMoreData(); ++i) {
            CObject* p = ar.ReadObject(RUNTIME_CLASS(FuzzBase));
            (void)p;
        }
    } catch (CException&) {
    }
    while (!Live().empty()) delete *Live().begin();
    return 0;
}
