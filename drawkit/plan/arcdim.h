// The angular dimension: a chain of points measured along a circular
// dimension arc around a common centre, with extension lines from each point
// to its foot on the arc and an optional total on a second arc.
#pragma once

#include "drawkit/plan/dimension.h"
#include "object/circle.h"

class SPlanArcDim : public SPlanDimension {
    DECLARE_SERIAL(SPlanArcDim)
public:
    SPlanArcDim();
    SPlanArcDim(DWORD lineTypeID, SPlanColor color);
    SPlanArcDim(const SPlanArcDim& other);
    ~SPlanArcDim() override;
    SPlanArcDim& operator=(const SPlanArcDim& other) {
        operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    void Serialize(CArchive& ar) override;
    GBase GetThisBase() const override { return GBase(); }
    SRectangle GetTextRect(DWORD id) const override;
    GPoints2d GetHitPoints() const override;
    void GetObjectRect(SRectangle& rect, bool sheet) const override;
    bool ChangeBase(const GBase& oldBase, const GBase& newBase) override;
    void Update() override;
    void Copy(const SPlanObject* other) override;
    SPlanObject& operator=(const SPlanObject& other) override;
    bool IsEnableAddPoint(DWORD) const override { return true; }
    bool IsEnableRemovePoint(DWORD id) const override;
    SArray<DWORD> GetIDs(int kind) const override;
    SRadian GetAngle() const override;
    GPoint2d GetPoint(DWORD id) const override;
    GFrame2d GetLine(DWORD id) const override;
    GPoints2d GetFixBasePoints(DWORD id) const override;
    GPoints2d GetFixCenterPoints(DWORD id) const override;
    SArray<SRadian> GetFixAngles(DWORD id) const override;
    bool SetAngle(const SRadian& angle, const GPoint2d& pivot) override;
    bool SetReverse(const SRadian& axis, const GPoint2d& point) override;
    DWORD New(const GPoint2d& point, const SRadian& angle) override;
    bool SetPoint(DWORD id, const GPoint2d& point) override;
    bool MoveBy(const GPoint2d& offset) override;
    DWORD AddPoint(DWORD id, const GPoint2d& point) override;
    DWORD RemovePoint(DWORD id, const GPoint2d& point) override;
    // Moves every point along its ray from the centre to the focused point's
    // distance (the arc's radius without a focused point).
    void FixLines() override;
    // Pieces for the points whose feet lie in the sheet rectangle (and their
    // neighbours), extension lines cut at its border; not added to the parent.
    bool Clipping(SRectangle rect, SPArray<SPlanObject>& out) override;
    // Segments as dimensions of their own (the total apart), or for two
    // points the arc, extension lines, text and end dots; added to the parent.
    SPArray<SPlanObject> TakeObjectApart() override;
    // One angular DIMENSION with its block per segment, and one for the
    // total when it is shown.
    void MakeDxfData(SDxfObjects* objects) override;
    // From an angular DIMENSION (two lines or three points).
    bool MakeDrawkit(const SDxfObject* entity) override;

    // The angle from start to end around the stored centre, in degrees.
    double GetTotal() const override;
    CString GetDefaultText() const override { return CString(u"[A]"); }

    // Text index with "[A]" replaced by the angle of its segment (the whole
    // chain for the total's text) and "[D]" by the arc length at the first
    // point's radius.
    CString GetConvertText(int index) const;

    const LPoint2d& GetStart() const { return m_Start; }
    const LPoint2d& GetEnd() const { return m_End; }
    const LCircle2d& GetArc() const { return m_Arc; }

protected:
    // The arc and the feet of the points on the sheet.
    struct SheetArc {
        GPoint2d centre;
        double radius = 0.0;
        bool ccw = true;
        GPoints2d feet;
    };
    SheetArc GetSheetArc() const;
    // Anchor and direction of text j on the sheet.
    void GetTextAnchor(const SheetArc& arc, int j, GPoint2d& anchor, GVector2d& direction) const;
    void CopyArcFields(const SPlanArcDim& other);
    // Position of the placement handle of text k, and its frame.
    void GetTextHandle(int k, GPoint2d& anchor, GVector2d& t, GVector2d& v) const;
    // Sets a point, an end or the pass point on global copies; false when
    // the result is not a valid dimension.
    bool SetGeometryPoint(DWORD j, const GPoint2d& point);
    // A new dimension that shares this one's parent without being added to it.
    SPlanArcDim* NewPiece() const;

    LPoint2d m_Start;
    LPoint2d m_End;
    LCircle2d m_Arc;
};
