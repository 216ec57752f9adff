// SStaircase: what the three staircases (straight, sector, spiral) share: the
// dimensions of a flight, the cast-in-place or precast code, the body and
// the three earthwork solids, the earthwork options of the flag word and the
// binding to a row of the staircase schedule.
#pragma once

#include "material/element/material.h"

class kivStaircaseList;
class CDC;
class SView;

class SStaircase : public SMaterial {
    DECLARE_SERIAL(SStaircase)

public:
    static constexpr DWORD kRecordVersion = 12;
    static constexpr int kPartIndex = 7;  // the staircase row of the earthwork settings
    static constexpr int kMinSteps = 1, kMaxSteps = 100;  // the steps of a flight

    // Earthwork option bits of the flag word; each counts only with kEarthWork.
    enum OptionBit : DWORD {
        kEarthWork = 1u << 16,
        kExtraExcavation = 1u << 17,
        kLevelingConcrete = 1u << 18,
        kInsulation = 1u << 19,
        kVapourproof = 1u << 20,
        kBrokenStone = 1u << 21,
        kSlopeExcavation = 1u << 23,
    };

    SStaircase();
    ~SStaircase() override;
    SStaircase(const SStaircase&) = delete;
    SStaircase& operator=(const SStaircase& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- dimensions ----
    virtual double GetStairWidth() const { return m_dStairWidth; }
    virtual double GetHollow() const { return m_dHollow; }
    virtual double GetNoseLength() const { return m_dNoseLength; }
    virtual int GetSteps() const { return m_nSteps; }
    virtual double GetFlatThickness() const { return m_dFlatThickness; }
    virtual double GetSlopeThickness() const { return m_dSlopeThickness; }
    virtual bool SetStairWidth(double w);
    virtual bool SetHollow(double h);
    virtual bool SetNoseLength(double l);
    virtual bool SetSteps(int n);
    virtual bool SetFlatThickness(double t);
    virtual bool SetSlopeThickness(double t);

    // 15 (precast) or 16 (cast in place); other codes are refused.
    bool SetBaseParts(int code);

    // ---- earthwork options ----
    bool IsEarthWork() const { return (m_dwFlag & kEarthWork) != 0; }
    bool IsExtraExcavated() const { return Option(kExtraExcavation); }
    bool IsLevelingConcrete() const { return Option(kLevelingConcrete); }
    bool IsInsulation() const { return Option(kInsulation); }
    bool IsVapourproof() const { return Option(kVapourproof); }
    bool IsBrokenStone() const { return Option(kBrokenStone); }
    bool IsSlopeExcavated() const { return Option(kSlopeExcavation); }
    void SetEarthWork(bool b);
    void SetExcavateExtra(bool b);
    void SetLevelingConcrete(bool b);
    void SetInsulation(bool b);
    void SetVapourproof(bool b);
    void SetBrokenStone(bool b);
    void SetExcavateSlope(bool b);

    // The schedule row of the element's list ID; null when none.
    const kivStaircaseList* GetStaircaseData() const;

    // ---- overrides ----
    void Serialize(CArchive& ar) override;
    CStringW GetListName(DWORD listID) const override;
    CStringW GetListSize(DWORD listID) const override;
    using SMaterial::GetListName;
    using SMaterial::GetListSize;
    int GetBaseParts() const override { return m_nBaseParts; }
    bool CancelDeleteList() override;
    bool IsUpdate() const override;
    bool IsMaking() const override;
    bool IsMakeObject(int kind) const override;
    SArray<DWORD> GetListIDs() const override;
    bool SetListID(DWORD id) override;
    bool SetFloorID(DWORD id) override;
    SObject* GetObjectW(int kind) override;
    const SObject* GetObjectW(int kind) const override;
    SMaterial& operator=(const SMaterial& o) override;

    // ---- editing answers the staircase kinds share ----
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(); }
    double GetSlopeValue() const override { return 0.0; }
    double GetRatio(DWORD) const override { return 0.0; }
    // Accepted without a change; the element is marked updated.
    bool SetSlopeType(int) override { return Touch(); }
    bool SetSlopeAngle(const SRadian&) override { return Touch(); }
    bool SetSlopeValue(double) override { return Touch(); }
    bool AddPoint(DWORD, const GPoint3d&) override { return Touch(); }
    bool RemovePoint(DWORD, const GPoint3d&) override { return Touch(); }
    bool SetCurve(DWORD, const GPoint3d&) override { return Touch(); }
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    // A picked point becomes the fix point of whole-element moves.
    DWORD SelectPoint(DWORD id, const GPoint3d&, bool) override {
        m_dwFixPointID = id;
        return id;
    }
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }

    // Members in the order of the original layout.
    int m_nBaseParts = 16;
    double m_dStairWidth = 250.0;
    double m_dHollow = 25.0;
    double m_dNoseLength = 0.0;
    int m_nSteps = 7;
    double m_dFlatThickness = 150.0;
    double m_dSlopeThickness = 150.0;
    SObject* m_pExcavationObject = nullptr;   // owned
    SObject* m_pLevelingObject = nullptr;     // owned
    SObject* m_pBrokenStoneObject = nullptr;  // owned

protected:
    // Face options of a newly placed flight: landings not counted; treads,
    // sides and (except on a foundation floor) the underside counted.
    void SetNewFaceFlags();
    bool Touch() {
        SetUpdate(true);
        return true;
    }
    // The head height of a flight whose head is not above its foot, raised
    // by whole steps until it is (at least 0.0001 above the foot), so that
    // one refresh settles the flight and the next finds nothing to raise.
    // A head already above the foot, or heights that are not finite, come
    // back as they are.
    static double RaisedHead(double foot, double head, double step);
    DWORD TouchID(DWORD id) {
        SetUpdate(true);
        return id;
    }
    // Levels of the element's floor (0 without schedules).
    double FloorBottom() const;
    double FloorTop() const;
    // Thicknesses of the leveling concrete and the broken stone under the
    // flight; 0 where the option is off.
    struct Layers {
        double leveling = 0.0;
        double brokenStone = 0.0;
    };
    Layers LayerThicknesses() const;
    // In plan views and mode 1, when the view shows the type labels: the
    // type name at the point, with the head and foot levels over the
    // floor's top and bottom below it when the view shows specifications.
    void DrawTypeLabel(CDC* dc, const SView& view, int mode, const GPoint3d& at, double top, double bottom) const;
    // A dimension line a-b-c-d with a thin pen and dots at b and c, in the
    // text colour.
    static void DrawDimensionLine(CDC* dc, const SView& view, const GPoint3d& a, const GPoint3d& b,
                                  const GPoint3d& c, const GPoint3d& d);

    // Sets or clears option bits and marks the element updated; with refile
    // the container first refiles the solids by the state after the change.
    void ApplyOption(DWORD bit, bool b, bool refile);

private:
    bool Option(DWORD bit) const { return (m_dwFlag & kEarthWork) && (m_dwFlag & bit); }
    template <class T>
    bool Store(T& field, T value) {
        field = value;
        SetUpdate(true);
        return true;
    }
};
