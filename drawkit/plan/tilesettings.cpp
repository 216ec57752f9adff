#include "drawkit/plan/tilesettings.h"

bool SPlanTileSettings::operator==(const SPlanTileSettings& o) const {
    return m_dwEnable == o.m_dwEnable && m_TileLeft == o.m_TileLeft && m_TileTop == o.m_TileTop &&
           m_TileRight == o.m_TileRight && m_TileBottom == o.m_TileBottom && m_JointH == o.m_JointH &&
           m_JointV == o.m_JointV && m_SealingH == o.m_SealingH && m_SealingInterval == o.m_SealingInterval &&
           m_dStepH == o.m_dStepH && m_dStepV == o.m_dStepV;
}

void SPlanTileSettings::Serialize(CArchive& ar) {
    _Range* ranges[] = {&m_TileLeft, &m_TileTop, &m_TileRight, &m_TileBottom,
                        &m_JointH,   &m_JointV,  &m_SealingH,  &m_SealingInterval};
    if (ar.IsStoring()) {
        ar << int32_t(10) << m_dwEnable;
        for (_Range* r : ranges) ar << r->min << r->max;
        ar << m_dStepH << m_dStepV;
    } else {
        int32_t version = 0;
        ar >> version >> m_dwEnable;
        for (_Range* r : ranges) ar >> r->min >> r->max;
        ar >> m_dStepH >> m_dStepV;
    }
}
