// SNormalStaircase: the straight staircase, one flight from a start point S
// at its foot to an end point E at its head, its plan outline given by two
// width points on the start line and two on the end line. "Left" and
// "right" are seen walking up from S to E; the element's angle direction is
// the right-hand normal of the run.
#pragma once

#include "material/stair/staircase.h"
#include "object/circle.h"

class SNormalStaircase : public SStaircase {
    DECLARE_SERIAL(SNormalStaircase)

public:
    static constexpr DWORD kRecordVersion = 11;
    static constexpr double kMinWidth = 500.0;  // each end keeps a wider outline than this

    SNormalStaircase() = default;
    ~SNormalStaircase() override;
    SNormalStaircase(const SNormalStaircase&) = delete;
    SNormalStaircase& operator=(const SNormalStaircase& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- placing ----
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    bool NewDirect(const GPoint3d& start, const GPoint3d& end, double left, double right, double stairWidth,
                   int steps, double noseLength);

    // ---- world points ----
    GPoint3d GetStart() const;
    GPoint3d GetEnd() const;
    GPoint2d GetStartLeft() const;
    GPoint2d GetStartRight() const;
    GPoint2d GetEndLeft() const;
    GPoint2d GetEndRight() const;
    // Signed offsets of the width points from S (start) or E (end) along the
    // angle direction; negative on the left.
    double GetStartLeftWidth() const;
    double GetStartRightWidth() const;
    double GetEndLeftWidth() const;
    double GetEndRightWidth() const;
    bool SetStartLeftWidth(double w);
    bool SetStartRightWidth(double w);
    bool SetEndLeftWidth(double w);
    bool SetEndRightWidth(double w);

    // ---- overrides ----
    void Serialize(CArchive& ar) override;
    SArray<DWORD> GetIDs(int viewType, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override;
    DWORD GetParentPointID(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD id) const override;
    double GetTopHeight() const override { return GetEnd().z; }
    double GetBottomHeight() const override { return GetStart().z; }
    double GetRadius(DWORD) const override { return 0.0; }
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    using SMaterial::MakeObject;
    void MakeObject(SObject* solid, int kind, int flag) override;
    void PostUpdate() override;
    bool IsEnabledUpdateParent(const GBase& base) const override;
    void PostUpdateParent(const GBase& base) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD id, const SView& view) override;
    bool SetText(DWORD id, const CStringW& text) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double h) override;
    bool SetRadius(DWORD, double) override { return false; }
    bool SetRatio(DWORD, double) override { return false; }
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) override;
    DWORD SelectLine(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    using SMaterial::MoveMaterial;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    bool SetStairWidth(double w) override;
    bool SetSteps(int n) override;
    bool SetNoseLength(double l) override;

    // Members in the order of the original layout.
    LPoint3d m_Start;
    LPoint3d m_End;
    LPoint2d m_StartLeft;
    LPoint2d m_StartRight;
    LPoint2d m_EndLeft;
    LPoint2d m_EndRight;
    LCircle2d* m_pLeftArc = nullptr;   // owned, optional
    LCircle2d* m_pRightArc = nullptr;  // owned, optional

    // The unit run direction d (S to E in plan) and its right-hand normal n.
    struct Run {
        double dx = 0.0, dy = 1.0;
        double nx = 1.0, ny = 0.0;
        double length = 0.0;  // horizontal distance S to E
    };
    static Run RunOf(const GPoint3d& s, const GPoint3d& e);
    // The flight measured along the run: steps x stair width + nose length.
    double FlightLength() const { return GetSteps() * GetStairWidth() + GetNoseLength(); }

private:
    // The angle direction (cos, sin) of the element angle plus the base angle.
    void AngleDirection(double& ux, double& uy) const;
    // Sets the element angle so that its direction is (x, y).
    void SetAngleDirection(double x, double y);
    // Places the four width points on the lines through S and E along the
    // direction (x, y) at the offsets given.
    void PlaceWidths(double nx, double ny, double sl, double sr, double el, double er);
    bool SetWidth(LPoint2d& point, const GPoint3d& from, double w, double otherOffset, bool left);
    bool MoveEnd(bool start, const GPoint3d& p);
    bool FlightFits(double steps, double width, double nose) const;
    // The solids (normalstaircase_solid.cpp).
    struct Flight;
    void MakeBody(SObject* solid, const Flight& f, int type) const;
    void MakeLayer(SObject* solid, const Flight& f, int kind, int type) const;
    void MakeExcavation(SObject* solid, const Flight& f, int type) const;
};
