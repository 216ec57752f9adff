#include "material/lists/schedule.h"

void kivScheduleName::Serialize(CArchive& ar, int /*version*/) {
    kivlists::SerializeIDName(ar, m_dwID, m_strName);
}
