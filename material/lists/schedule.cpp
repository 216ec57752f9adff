#include "material/lists/schedule.h"

void kivScheduleName::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring()) {
        ar << m_dwID;
        kivlists::StoreText(ar, m_strName);
    } else {
        ar >> m_dwID;
        kivlists::LoadText(ar, m_strName);
    }
}
