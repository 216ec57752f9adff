// Outlines of straight and arc edges (open and closed polylines, lines,
// circles, arcs and rectangles), stored relative to the parent's base points
// and edited through point IDs.
#pragma once

#include "drawkit/plan/object.h"
#include "object/lframe2d.h"

// Point IDs of outlines.
constexpr DWORD kPolyPassPoint = 0x40000;
constexpr DWORD kPolyCenter = 0x80000;
constexpr DWORD kPolyHandle = 0xC0000;

class SPlanPolyline : public SPlanObject {
    DECLARE_SERIAL(SPlanPolyline)
public:
    SPlanPolyline();
    SPlanPolyline(DWORD lineTypeID, SPlanColor color);
    SPlanPolyline(const GFrame2d& frame, DWORD lineTypeID, SPlanColor color);
    SPlanPolyline(const SPlanPolyline& other);
    SPlanPolyline& operator=(const SPlanPolyline& other) {
        operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    void Serialize(CArchive& ar) override;
    bool IsHit(const CRect& rect, const SPlanView& view) const override;
    bool IsHit(const GPoint2d& point, const SPlanView& view) const override;
    bool IsEnableAddPoint(DWORD) const override { return true; }
    bool IsEnableRemovePoint(DWORD id) const override { return id < kPolyPassPoint; }
    SArray<DWORD> GetIDs(int kind) const override;
    SRadian GetAngle() const override;
    DWORD GetFocusPointID() const override { return m_nFocusPointID; }
    GPoint2d GetPoint(DWORD id) const override;
    GFrame2d GetLine(DWORD id) const override;
    CString GetText(DWORD) const override { return CString(); }
    SRectangle GetTextRect(DWORD) const override { return SRectangle(); }
    GPoints2d GetFixBasePoints(DWORD id) const override;
    GPoints2d GetFixCenterPoints(DWORD id) const override;
    SArray<SRadian> GetFixAngles(DWORD id) const override;
    GPoints2d GetHitPoints() const override;
    void GetObjectRect(SRectangle& rect, bool sheet) const override;
    bool ChangeBase(const GBase& oldBase, const GBase& newBase) override;
    bool SetAngle(const SRadian& angle, const GPoint2d& centre) override;
    bool SetReverse(const SRadian& axis, const GPoint2d& point) override;
    bool SetFocusPointID(DWORD id) override {
        m_nFocusPointID = id;
        return true;
    }
    DWORD New(const GPoint2d& point, const SRadian& angle) override;
    bool SetPoint(DWORD id, const GPoint2d& point) override;
    bool SetText(DWORD, const CString&) override { return false; }
    bool MoveBy(const GPoint2d& offset) override;
    DWORD AddPoint(DWORD id, const GPoint2d& point) override;
    DWORD RemovePoint(DWORD id, const GPoint2d& point) override;
    SPArray<SPlanObject> TakeObjectApart() override;
    void Update() override;
    void MakeDxfData(SDxfObjects* objects) override;
    bool MakeDrawkit(const SDxfObject* entity) override;
    bool Clipping(SRectangle rect, SPArray<SPlanObject>& out) override;
    void Copy(const SPlanObject* other) override;
    SPlanObject& operator=(const SPlanObject& other) override;

    virtual int GetMode() const { return m_nMode; }
    virtual bool IsCircle(DWORD id) const;
    virtual bool IsLoop() const { return m_Frame.IsLoop(); }
    virtual double GetRadius(DWORD id) const;
    virtual bool SetMode(int mode);
    virtual DWORD SetCircle(DWORD id, const GPoint2d* pass);
    virtual void SetLoop(bool closed);
    virtual void SetRadius(DWORD id, double radius);

    // Joins the open polylines of objects that share first's parent, line
    // type and colour into longer polylines (mode 2), new and without parent;
    // objects comes back holding the polylines consumed. With hatch set only
    // closed chains count, and they become hatchings (outlines inside one
    // another joined into one hatching with holes).
    static SPArray<SPlanObject> UnionPolyline(SPArray<SPlanObject>& objects, SPlanPolyline* first,
                                              const SRadian& angle, bool hatch);
    // A new hatching of this closed outline without parent; null for an open
    // outline or a hatching.
    SPlanObject* MakeHatching() const;

    const LFrame2d& GetFrame() const { return m_Frame; }
    LFrame2d& GetFrame() { return m_Frame; }
    // The outline in plan coordinates.
    GFrame2d GetGlobalFrame() const { return m_Frame.ToGlobal(GetParentBase()); }
    // A closed frame of one vertex that carries an arc.
    bool IsFullCircle() const;

protected:
    // The outline in sheet coordinates (plan coordinates times the layer scale).
    GFrame2d GetSheetFrame() const;
    // Mode-derived focus after loading or a mode change.
    void FocusFromMode();

    int m_nMode = 2;
    DWORD m_nFocusPointID = 0;
    LFrame2d m_Frame;
};

// A creation variant: a closed square edited through its bounding rectangle.
class SPlanRectangle : public SPlanPolyline {
public:
    SPlanRectangle();
    SPlanRectangle(DWORD lineTypeID, SPlanColor color);
    SPlanRectangle(const SRectangle& rect, DWORD lineTypeID, SPlanColor color);
    DWORD New(const GPoint2d& point, const SRadian& angle) override;
};
