#include "material/kit/extralayer.h"

#include "material/element/materials.h"
#include "material/kit/parentbase.h"
#include "material/kit/pickids.h"
#include "material/view/view.h"
#include "platform/core/archive.h"

IMPLEMENT_DYNAMIC(SExtraLayer, SMaterial)

SExtraLayer::SExtraLayer() {
    m_pObject = new SObject;
    m_pObject->m_parts = 0;
}

SExtraLayer::~SExtraLayer() {
    delete m_pObject;
    m_pObject = nullptr;
}

void SExtraLayer::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(kRecordVersion);
    } else {
        int32_t version = 0;
        ar >> version;
    }
}

CStringW SExtraLayer::GetListName(DWORD) const {
    const CStringW name(u"\u5897\u6253");  // 増打
    if (m_dwParentID == kNone || !m_pMaterials) return name;
    const SMaterial* parent = (*m_pMaterials)[m_dwParentID];
    // A parent missing from the container names nothing more.
    if (!parent || parent == this) return name;
    CStringW s;
    s.Format(u"%s(%s)", name, parent->GetListName(parent->GetListID()));
    return s;
}

CStringW SExtraLayer::GetListSize(DWORD) const { return CStringW(u"-"); }

SArray<DWORD> SExtraLayer::GetMenuIDs(DWORD) const {
    SArray<DWORD> ids;
    for (DWORD c : {DWORD(kit::kMenuLine), DWORD(kit::kMenuVertex), DWORD(kit::kMenuAddPoint), DWORD(kit::kMenuArc),
                    DWORD(kit::kMenuArcRatio), DWORD(kit::kMenuCancel), kMenuExtra, kMenuExtraDelete})
        ids.Add(c);
    return ids;
}

GFrame3d SExtraLayer::GetLine(DWORD) const {
    GFrame3d g;
    g.SetLoop(false);
    g.SetType(0);
    return g;
}

CRect SExtraLayer::GetTextRect(DWORD id, const SView& view) const { return view.GetTextRect(GPoint3d(), GetText(id)); }

DWORD SExtraLayer::New(const GPoint3d&) {
    SetLid(false);
    SetBottom(false);
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = kNone;
    return kNone;
}

bool SExtraLayer::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

bool SExtraLayer::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = kit::ParentBase(*this, oldParent);
    const GBase to = kit::ParentBase(*this, newParent);
    m_Angle = m_Angle + (from.angle - to.angle);
    SetUpdate(true);
    return true;
}

bool SExtraLayer::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

bool SExtraLayer::SetAngle(const SRadian& angle, const GPoint3d&) {
    m_Angle = angle - GetBase().angle;
    SetUpdate(true);
    return true;
}
