// The layout of one tile hatching: full tile size, cut tiles along the four
// edges, joints, and the sealing joints of the horizontal run. Plan
// millimetres throughout.
#pragma once

#include "platform/core/archive.h"
#include "morv/containers.h"
#include "platform/core/types.h"

class SPlanTileData {
public:
    enum : DWORD { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };

    SPlanTileData() = default;
    SPlanTileData(const SPlanTileData& other);
    SPlanTileData& operator=(const SPlanTileData& other);

    double GetTileWidth() const { return m_dTileWidth; }
    double GetTileHeight() const { return m_dTileHeight; }
    double GetTileLeft() const { return m_dLeft; }
    double GetTileTop() const { return m_dTop; }
    double GetTileRight() const { return m_dRight; }
    double GetTileBottom() const { return m_dBottom; }
    double GetJointH() const { return m_dJointH; }
    double GetJointV() const { return m_dJointV; }
    double GetSealingH() const { return m_dSealingH; }
    int GetSealingSize() const { return static_cast<int>(m_SealingPos.GetSize()); }
    int GetSealingPos(int i) const { return m_SealingPos[i]; }
    void SetSealingPos(int i, int column) { m_SealingPos[i] = column; }
    bool IsEmptySealingPos(int column) const;
    DWORD GetEnableFlags() const { return m_dwEnable; }

    bool IsEnableTileLeft() const { return (m_dwEnable & kLeft) != 0; }
    bool IsEnableTileTop() const { return (m_dwEnable & kTop) != 0; }
    bool IsEnableTileRight() const { return (m_dwEnable & kRight) != 0; }
    bool IsEnableTileBottom() const { return (m_dwEnable & kBottom) != 0; }
    void SetEnableTileLeft(bool on) { SetFlag(kLeft, on); }
    void SetEnableTileTop(bool on) { SetFlag(kTop, on); }
    void SetEnableTileRight(bool on) { SetFlag(kRight, on); }
    void SetEnableTileBottom(bool on) { SetFlag(kBottom, on); }

    // Each refuses a value out of its limits (and an edge whose flag is
    // clear) and then changes nothing.
    bool SetTileWidth(double v);
    bool SetTileHeight(double v);
    bool SetTileLeft(double v);
    bool SetTileTop(double v);
    bool SetTileRight(double v);
    bool SetTileBottom(double v);
    bool SetJointH(double v);
    bool SetJointV(double v);
    bool SetSealingH(double v);
    bool SetSealingSize(int n);

    void Serialize(CArchive& ar);

private:
    void SetFlag(DWORD bit, bool on) { m_dwEnable = on ? (m_dwEnable | bit) : (m_dwEnable & ~bit); }

    DWORD m_dwEnable = 0;
    double m_dTileWidth = 95.0;
    double m_dTileHeight = 45.0;
    double m_dLeft = 45.0;
    double m_dTop = 45.0;
    double m_dRight = 45.0;
    double m_dBottom = 45.0;
    double m_dJointH = 5.0;
    double m_dJointV = 5.0;
    double m_dSealingH = 15.0;
    SArray<int> m_SealingPos;
};
