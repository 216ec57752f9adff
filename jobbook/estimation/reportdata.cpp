#include "jobbook/estimation/reportdata.h"

#include "material/element/material.h"
#include "morv/listname.h"
#include "jobbook/estimation/archivetext.h"
#include "object/partstable.h"
#include "object/solid.h"

IMPLEMENT_DYNAMIC(SReportData, CObject)

using estimation::LoadText;
using estimation::StoreText;

namespace {

template <class T>
int Order(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

SReportData::SReportData(const SMaterial* element, DWORD spanID)
    : m_dwMaterialID(element->GetMaterialID()),
      m_dwFloorID(element->GetFloorID()),
      m_dwSpanID(spanID),
      m_nParts(static_cast<BYTE>(element->GetParts() & 0xff)),
      m_strName(element->GetName()),
      m_strListName(element->GetListName(element->GetListID())),
      m_strListSize(element->GetListSize(element->GetListID())) {}

SReportData::SReportData(const SMaterial* element, const SObject* solid)
    : SReportData(element, solid ? solid->m_spanID : kNone) {}

int SReportData::Compare(const void* a, const void* b) {
    const SReportData* x = *static_cast<const SReportData* const*>(a);
    const SReportData* y = *static_cast<const SReportData* const*>(b);
    if (int c = Order(x->m_dwFloorID, y->m_dwFloorID)) return c;
    if (int c = Order(x->m_nParts, y->m_nParts)) return c;
    if (int c = CompareListName(x->m_strName, y->m_strName)) return c;
    return Order(x->m_dwMaterialID, y->m_dwMaterialID);
}

void SReportData::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring()) {
        ar << m_dwMaterialID << m_dwFloorID << m_dwSpanID << m_nParts;
        StoreText(ar, m_strName);
        StoreText(ar, m_strListName);
        StoreText(ar, m_strListSize);
    } else {
        ar >> m_dwMaterialID >> m_dwFloorID >> m_dwSpanID >> m_nParts;
        LoadText(ar, m_strName);
        LoadText(ar, m_strListName);
        LoadText(ar, m_strListSize);
    }
}

void SReportData::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        const BYTE parts = m_nParts == kNoParts ? kNoParts : static_cast<BYTE>(SPartsList::To(m_nParts, 0));
        ar << int32_t(10) << m_dwMaterialID << m_dwFloorID << static_cast<BYTE>(m_dwSpanID & 0xff) << parts;
        StoreText(ar, m_strName);
        StoreText(ar, m_strListName);
        StoreText(ar, m_strListSize);
    } else {
        int32_t version = 0;
        BYTE span = 0, parts = 0;
        ar >> version >> m_dwMaterialID >> m_dwFloorID >> span;
        m_dwSpanID = span;
        ar >> parts;
        m_nParts = parts;
        if (parts != kNoParts) {
            // A byte the old numbering cannot have had would wrap round into
            // a real code; it is kept as read instead.
            const int code = SPartsList::From(parts, 0);
            if (code < kNoParts) m_nParts = static_cast<BYTE>(code);
        }
        LoadText(ar, m_strName);
        LoadText(ar, m_strListName);
        LoadText(ar, m_strListSize);
    }
}
