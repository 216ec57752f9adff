#include "drawkit/plan/tiledata.h"

#include "platform/core/exceptions.h"

namespace {

bool InTile(double v) { return v > 0.0 && v <= 5000.0; }

}  // namespace

SPlanTileData::SPlanTileData(const SPlanTileData& other) { *this = other; }

SPlanTileData& SPlanTileData::operator=(const SPlanTileData& other) {
    m_dwEnable = other.m_dwEnable;
    m_dTileWidth = other.m_dTileWidth;
    m_dTileHeight = other.m_dTileHeight;
    m_dLeft = other.m_dLeft;
    m_dTop = other.m_dTop;
    m_dRight = other.m_dRight;
    m_dBottom = other.m_dBottom;
    m_dJointH = other.m_dJointH;
    m_dJointV = other.m_dJointV;
    m_dSealingH = other.m_dSealingH;
    if (this != &other) m_SealingPos = other.m_SealingPos;
    return *this;
}

bool SPlanTileData::IsEmptySealingPos(int column) const {
    for (int i = 0; i < GetSealingSize(); ++i)
        if (m_SealingPos[i] == column) return false;
    return true;
}

bool SPlanTileData::SetTileWidth(double v) {
    if (!InTile(v)) return false;
    m_dTileWidth = v;
    return true;
}

bool SPlanTileData::SetTileHeight(double v) {
    if (!InTile(v)) return false;
    m_dTileHeight = v;
    return true;
}

bool SPlanTileData::SetTileLeft(double v) {
    if (!IsEnableTileLeft() || !InTile(v)) return false;
    m_dLeft = v;
    return true;
}

bool SPlanTileData::SetTileTop(double v) {
    if (!IsEnableTileTop() || !InTile(v)) return false;
    m_dTop = v;
    return true;
}

bool SPlanTileData::SetTileRight(double v) {
    if (!IsEnableTileRight() || !InTile(v)) return false;
    m_dRight = v;
    return true;
}

bool SPlanTileData::SetTileBottom(double v) {
    if (!IsEnableTileBottom() || !InTile(v)) return false;
    m_dBottom = v;
    return true;
}

bool SPlanTileData::SetJointH(double v) {
    if (!(v >= 0.0 && v <= 100.0)) return false;
    m_dJointH = v;
    return true;
}

bool SPlanTileData::SetJointV(double v) {
    if (!(v >= 0.0 && v <= 100.0)) return false;
    m_dJointV = v;
    return true;
}

bool SPlanTileData::SetSealingH(double v) {
    if (!(v >= 1.0 && v <= 100.0)) return false;
    m_dSealingH = v;
    return true;
}

bool SPlanTileData::SetSealingSize(int n) {
    if (n < 0) return false;
    const int old = GetSealingSize();
    m_SealingPos.SetSize(n);
    for (int i = old; i < n; ++i) m_SealingPos[i] = 0;
    return true;
}

void SPlanTileData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(10) << m_dwEnable << m_dTileWidth << m_dTileHeight << m_dLeft << m_dTop << m_dRight << m_dBottom
           << m_dJointH << m_dJointV << m_dSealingH << int32_t(GetSealingSize());
        for (int i = 0; i < GetSealingSize(); ++i) ar << int32_t(m_SealingPos[i]);
        return;
    }
    int32_t version = 0;
    int32_t count = 0;
    ar >> version >> m_dwEnable >> m_dTileWidth >> m_dTileHeight >> m_dLeft >> m_dTop >> m_dRight >> m_dBottom >>
        m_dJointH >> m_dJointV >> m_dSealingH >> count;
    if (count < 0) ar.ThrowArchive(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(count), sizeof(int32_t));
    m_SealingPos.SetSize(count);
    for (int i = 0; i < count; ++i) {
        int32_t v = 0;
        ar >> v;
        m_SealingPos[i] = v;
    }
}
