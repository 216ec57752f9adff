// A named bundle of plan objects that moves, turns, mirrors and scales as a
// whole. The members are stored against the nine handle points of the
// group's rectangle (corners, edge middles, centre), so that dragging a
// handle stretches the members anchored to it; one handle (the focus point)
// is the base point at which the group is inserted.
#pragma once

#include "drawkit/plan/object.h"

class SPlanText;
class SDxfInsert;
struct PlanBlockShape;

class SPlanGroup : public SPlanObjects {
    DECLARE_SERIAL(SPlanGroup)
public:
    SPlanGroup();
    SPlanGroup(DWORD lineTypeID, SPlanColor color);
    SPlanGroup(const CString& name, double scale);
    SPlanGroup(const SPlanGroup& other);
    SPlanGroup& operator=(const SPlanGroup& other) {
        operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    void Serialize(CArchive& ar) override;
    bool IsHit(const CRect& rect, const SPlanView& view) const override;
    bool IsHit(const GPoint2d& point, const SPlanView& view) const override;
    bool IsEnableAddPoint(DWORD) const override { return false; }
    bool IsEnableRemovePoint(DWORD) const override { return false; }
    GBase GetThisBase() const override;
    SArray<DWORD> GetIDs(int kind) const override;
    SRadian GetAngle() const override;
    DWORD GetFocusPointID() const override { return m_nFocusPointID; }
    GPoint2d GetPoint(DWORD id) const override;
    GFrame2d GetLine(DWORD id) const override;
    CString GetText(DWORD id) const override;
    SRectangle GetTextRect(DWORD id) const override;
    GPoints2d GetFixBasePoints(DWORD) const override { return GPoints2d(); }
    GPoints2d GetFixCenterPoints(DWORD) const override { return GPoints2d(); }
    GPoints2d GetHitPoints() const override;
    void GetObjectRect(SRectangle& rect, bool sheet) const override;
    bool ChangeBase(const GBase& oldBase, const GBase& newBase) override;
    bool SetAngle(const SRadian& angle, const GPoint2d& centre) override;
    bool SetReverse(const SRadian& axis, const GPoint2d& point) override;
    bool SetFocusPointID(DWORD id) override;
    DWORD New(const GPoint2d&, const SRadian&) override { return kPlanNoID; }
    bool SetPoint(DWORD id, const GPoint2d& point) override;
    bool SetText(DWORD id, const CString& text) override;
    bool MoveBy(const GPoint2d& offset) override;
    DWORD AddPoint(DWORD, const GPoint2d&) override { return kPlanNoID; }
    DWORD RemovePoint(DWORD, const GPoint2d&) override { return kPlanNoID; }
    void MakeDxfData(SDxfObjects* objects) override;
    bool MakeDrawkit(const SDxfObject* entity) override;
    bool Clipping(SRectangle rect, SPArray<SPlanObject>& out) override;
    void Copy(const SPlanObject* other) override;
    SPlanObject& operator=(const SPlanObject& other) override;
    double GetScale() const override;

    // Makes the objects the members, the base point at the centre of their
    // rectangle; objects without a parent join the group's parent first.
    void Group(const SPArray<SPlanObject>& objects);
    // Hands every member to the group's parent; the empty group stays.
    void Ungroup();
    // Fits the rectangle to the members keeping them where they are.
    void CalcRect();

    // The rectangle in plan coordinates, turned to the group's total angle.
    SRectangle GetRect() const;
    // The first text member (depth first) whose text equals text; null when
    // there is none.
    SPlanText* GetTextObject(const CString& text);
    // Replaces oldText by newText in every text member, also in member
    // groups; the number of replacements.
    int ReplaceTextW(const CString& oldText, const CString& newText);

    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = PlanKeptText(name); }
    // The stored scale (0: the parent's applies).
    double GetOwnScale() const { return m_dScale; }
    // True for a scale a group is drawn at: positive and finite, with a
    // finite reciprocal. An own scale that is not one means the parent's.
    static bool IsOwnScale(double scale);
    void SetOwnScale(double scale) { m_dScale = scale; }
    // The own angle, without the parent's.
    const SRadian& GetOwnAngle() const { return m_Angle; }
    const LPoint2d& GetBasePoint() const { return m_BasePoint; }
    const LPoint2d& GetCorner() const { return m_Corner; }
    const LPoint2d& GetOppositeCorner() const { return m_Opposite; }

protected:
    // Fills the group from the entities of the block that `insert` places;
    // `entity` is the entity read (the insert, or what stands for one).
    // `before`, for an insert in a block whose members are reshaped, is the
    // reshaping its own placement follows.
    bool MakeDrawkitOfBlock(const SDxfObject& entity, const SDxfInsert* insert,
                            const PlanBlockShape* before = nullptr);
    // The base of the two corners: point 0 the base point, the total angle
    // and the group's scale over the layer's.
    GBase GetInternalBase() const { return GetInternalBase(GetParentBase()); }
    GBase GetInternalBase(const GBase& parentBase) const;
    // The scale of the layer holding the group (1.0 without one).
    double GetLayerOwnScale() const;
    GPoint2d GetGlobalBasePoint() const { return m_BasePoint.ToGlobal(GetParentBase()); }
    // Places the corners on rectangle points 0 and 3 against the internal base.
    void StoreCorners(const SRectangle& rect);
    void CopyGroupFields(const SPlanGroup& other);

    CString m_strName;
    SRadian m_Angle;
    DWORD m_nFocusPointID = 8;
    LPoint2d m_BasePoint;
    LPoint2d m_Corner{0.0, 0.0, 0};
    LPoint2d m_Opposite{0.0, 0.0, 0};
    double m_dScale = 0.0;
};
