// The straight chained dimension: measured points projected onto a dimension
// line from A to B, one text per segment and an optional total on a second
// line beside it.
#pragma once

#include "drawkit/plan/dimension.h"

class SPlanStrDim : public SPlanDimension {
    DECLARE_SERIAL(SPlanStrDim)
public:
    SPlanStrDim() : SPlanStrDim(kPlanNoID, SPlanColor(0)) {}
    SPlanStrDim(DWORD lineTypeID, SPlanColor color);
    // A two-point dimension: line a to b, points p1 and p2, all without base
    // points.
    SPlanStrDim(const GPoint2d& a, const GPoint2d& b, const GPoint2d& p1, const GPoint2d& p2, DWORD lineTypeID,
                SPlanColor color);
    SPlanStrDim(const SPlanStrDim& other);
    SPlanStrDim& operator=(const SPlanStrDim& other) {
        operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    void Serialize(CArchive& ar) override;
    bool IsHit(const CRect& rect, const SPlanView& view) const override;
    bool IsHit(const GPoint2d& point, const SPlanView& view) const override;
    bool IsEnableAddPoint(DWORD) const override { return true; }
    bool IsEnableRemovePoint(DWORD id) const override;
    SArray<DWORD> GetIDs(int kind) const override;
    // Direction of the dimension line from +X, [0, 2pi).
    SRadian GetAngle() const override;
    GPoint2d GetPoint(DWORD id) const override;
    GFrame2d GetLine(DWORD id) const override;
    SRectangle GetTextRect(DWORD id) const override;
    GPoints2d GetFixBasePoints(DWORD id) const override;
    GPoints2d GetFixCenterPoints(DWORD id) const override;
    GPoints2d GetHitPoints() const override;
    void GetObjectRect(SRectangle& rect, bool sheet) const override;
    bool ChangeBase(const GBase& oldBase, const GBase& newBase) override;
    bool SetAngle(const SRadian& angle, const GPoint2d& centre) override;
    bool SetReverse(const SRadian& axis, const GPoint2d& point) override;
    DWORD New(const GPoint2d& point, const SRadian& angle) override;
    bool SetPoint(DWORD id, const GPoint2d& point) override;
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

    // The length of the dimension line in model units.
    double GetTotal() const override;
    CString GetDefaultText() const override { return CString(u"[D]"); }
    // Puts every point at the focused point's distance from the line (on the
    // line when no point is focused).
    void FixLines() override;

    // Text i with "[D]" replaced by the measured value of its segment (the
    // line's length for the total's slot).
    CString GetConvertText(int i) const;

    const LPoint2d& GetStart() const { return m_Start; }
    const LPoint2d& GetEnd() const { return m_End; }

protected:
    // The dimension line in model units: ends, unit direction d (zero when
    // shorter than 0.0001), right normal r and left normal l.
    struct Line {
        GPoint2d a, b;
        GPoint2d d, r, l;
        double length = 0.0;
    };
    Line GetModelLine() const;
    static Line MakeLine(const GPoint2d& a, const GPoint2d& b);
    // The global measured points.
    GPoints2d GetGlobalPoints() const;
    // Anchor of text slot j on the sheet.
    GPoint2d GetTextAnchor(const Line& line, const GPoints2d& points, int j) const;
    // Lays out text j at anchor: position and rectangle (empty without style).
    void LayoutText(const SPlanStyle* style, const CString& text, const GPoint2d& anchor, const GPoint2d& d,
                    GPoint2d& position, SRectangle& rect) const;
    int ShownTexts() const { return IsShowTotal() ? GetSize() : GetSize() - 1; }
    // Stores global points back under the parent's base, keeping base IDs.
    void StoreStart(const GPoint2d& g) { m_Start.GlobalTo(g, GetParentBase()); }
    void StoreEnd(const GPoint2d& g) { m_End.GlobalTo(g, GetParentBase()); }
    void StorePoint(int i, const GPoint2d& g) { m_Points[i].GlobalTo(g, GetParentBase()); }
    // A new dimension that shares this one's parent without being added to
    // it (its coordinates are stored under the same base).
    SPlanStrDim* NewPiece() const;
    void CopyLineFields(const SPlanStrDim& other);

    LPoint2d m_Start;
    LPoint2d m_End;
};
