// The slab classes kept only for older documents: a record without
// geometry and fixed answers.
#include "material/slab/type23slab.h"

#include "material/kit/parentbase.h"
#include "material/kit/pickids.h"

IMPLEMENT_SERIAL(SType2Slab, SSlab, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SType3Slab, SSlab, VERSIONABLE_SCHEMA | 10)

SBareSlab::SBareSlab() { m_Arc.axis = GVector2d(1.0, 0.0); }

SBareSlab::~SBareSlab() = default;

void SBareSlab::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        return;
    }
    DWORD version = 0;  // any version holds nothing more
    ar >> version;
}

SArray<DWORD> SBareSlab::GetMenuIDs(DWORD) const {
    SArray<DWORD> ids;
    kit::AddRangeIDs(ids, kit::kMenuLine, 5);
    ids.Add(kit::kMenuCancel);
    ids.Add(32842);
    ids.Add(32843);
    return ids;
}

DWORD SBareSlab::New(const GPoint3d& p) {
    m_dwFixPointID = SSlab::New(p);
    return m_dwFixPointID;
}

bool SBareSlab::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    m_Angle += kit::ParentBase(*this, oldParent).angle - kit::ParentBase(*this, newParent).angle;
    return Touch();
}

bool SBareSlab::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    return Touch();
}

bool SBareSlab::SetAngle(const SRadian& angle, const GPoint3d&) {
    m_Angle = angle - GetBase().angle;
    return Touch();
}

bool SBareSlab::SetTopHeight(double h) {
    m_TopHeight.GlobalTo(h, GetBase());
    return Touch();
}
