// SNormalWall: the ordinary wall. It stands on an outline (LWallFrame) whose
// points carry their own top and bottom levels, open or closed, with edges
// that may be arcs in plan or along the top or bottom, and it takes its
// thickness from its wall schedule row. Beside the concrete body it can carry
// three earthwork solids (excavation, leveling concrete, broken stone) on
// floors that are not ordinary storeys, switched by the option bits from 16
// up of the flag word.
#pragma once

#include "material/wall/wall.h"
#include "material/wall/wallframe.h"

class SNormalWall : public SWall {
    DECLARE_SERIAL(SNormalWall)

public:
    static constexpr DWORD kRecordVersion = 14;
    // The earthwork sub-options a new or older wall starts with (bits 17 to 20).
    static constexpr DWORD kDefaultEarthOptions = 0x1E0000u;
    // The earthwork settings' part index of walls.
    static constexpr int kEarthPart = 6;

    SNormalWall();
    ~SNormalWall() override;
    SNormalWall(const SNormalWall&) = delete;
    // Same-class copy through the virtual assignment: the outline and the
    // wall members are copied, the solids stay the element's own.
    SNormalWall& operator=(const SNormalWall& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- the outline ----
    LWallFrame& GetFrame() { return m_Frame; }
    const LWallFrame& GetFrame() const { return m_Frame; }
    // The outline in global plan terms (arcs set up through their ends).
    void GetShape(GFrame2d& out) const { m_Frame.ToGlobal(out, GetBase()); }
    // The bottom line of the whole outline in space.
    void GetShape(GFrame3d& out) const { out = m_Frame.GetBottomLine(GetBase()); }
    // Segments: the point count, less one for an open outline.
    int GetSegmentCount() const { return m_Frame.GetLineSize(); }

    // ---- earthwork options ----
    bool IsEarthWork() const;
    bool IsExtraExcavated() const;
    bool IsSlopeExcavated() const;
    bool IsBrokenStone() const;
    bool IsLevelingConcrete() const;
    void SetEarthWork(bool on) { SetEarthOption(0, on, true); }
    void SetExcavateExtra(bool on) { SetEarthOption(1, on, false); }
    void SetExcavateSlope(bool on) { SetEarthOption(2, on, false); }
    void SetBrokenStone(bool on) { SetEarthOption(3, on, true); }
    void SetLevelingConcrete(bool on) { SetEarthOption(4, on, true); }

    // ---- record ----
    // The common record, u32 version 14, i32 base position, the outline,
    // f64 extra left, f64 extra right, byte base parts code; older versions
    // are read with their defaults.
    void Serialize(CArchive& ar) override;

    // ---- overrides ----
    bool IsUpdate() const override;
    bool IsMakeObject(int kind) const override;
    SArray<DWORD> GetListIDs() const override;
    CStringW GetText(DWORD) const override { return CStringW(); }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    // The lowest global top (bottom) level over the outline's points.
    double GetTopHeight() const override;
    double GetBottomHeight() const override;
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(); }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    bool SetText(DWORD, const CStringW&) override { return MarkUpdated(); }
    bool SetSlopeType(int) override { return MarkUpdated(); }
    bool SetSlopeAngle(const SRadian&) override { return MarkUpdated(); }
    bool SetSlopeValue(double) override { return MarkUpdated(); }
    SObject* GetObjectW(int kind) override;
    const SObject* GetObjectW(int kind) const override;
    SMaterial& operator=(const SMaterial& o) override;
    bool CanExplodeMaterial() const override { return m_Frame.GetSize() > 2 || m_Frame.IsLoop(); }
    bool CanTrimMaterial() const override { return !m_Frame.IsLoop(); }
    GFrame2d GetWallFrame() const override { return m_Frame.GetLine(GetBase()); }
    bool IsLoop() const override { return m_Frame.IsLoop(); }

protected:
    bool MarkUpdated() {
        SetUpdate(true);
        return true;
    }
    // Option k (0 earthwork, 1 extra and 2 slope excavation, 3 broken stone,
    // 4 leveling concrete): nothing when the bit already has the value;
    // refile re-files the solids in the container before marking updated.
    void SetEarthOption(int k, bool on, bool refile);

public:
    // Members in the order of the original layout.
    LWallFrame m_Frame;
    SObject* m_pExcavationObject = nullptr;    // owned, solid kind 1
    SObject* m_pLevelingObject = nullptr;      // owned, solid kind 2
    SObject* m_pBrokenStoneObject = nullptr;   // owned, solid kind 3
};
