// The layout of one planar region of a module shape: the panels and plywood
// laid over the face (casts), the joists, sleepers, supports, beams and
// separators under it and the material counted for it. Its geometry works in
// the coordinates of a face: with an origin O on the face, a unit vector u in
// its plane and v (normally n x u), a point p has x = (p - O)·u and
// y = (p - O)·v; rectangles in these coordinates are SRect2d (left, top,
// right, bottom as x1, y1, x2, y2). Loops keep the orientation of solid
// faces: an outline has a positive area (SLines3d::GetSpace), a hole a
// negative one.
#pragma once

#include "jobbook/planning/layoutinfo.h"
#include "jobbook/planning/module.h"
#include "jobbook/planning/separator.h"
#include "morv/containers.h"
#include "object/lines.h"
#include "object/rect.h"
#include "platform/core/afx.h"

class CDC;
class SView;
class SModuleReport;
class SModuleShape;
class SModuleData;
class SModuleOption;
class SModuleClassify;
class SBuildingData;

class SModuleLayout : public SLines3d {
    DECLARE_SERIAL(SModuleLayout)
public:
    static constexpr DWORD kNone = 0x7fffffff;

    // One piece of the form face: a wooden or resin panel, a standard
    // plywood sheet or a processed (cut) plywood piece, with the joists,
    // short pieces and separators that belong to that piece alone under the
    // frame-crosspiece rule. The base is its outline.
    class Cast : public SLines3d {
    public:
        enum : DWORD { PlywoodHorizontal = 1, JoistHorizontal = 2 };

        Cast() = default;
        // Settles the final kind: standard plywood that is not a whole sheet
        // becomes processed; processed pieces are cut into sheet-long bands
        // and get their members.
        Cast(SModuleLayout* layout, DWORD number, int kind, int size, const SLines3d& outline, bool horizontal,
             bool joistHorizontal);
        Cast(const Cast& o) : SLines3d() { *this = o; }
        Cast& operator=(const Cast& o);
        virtual ~Cast() = default;

        // The sheet frame (a, b): b along the long side of a sheet.
        void GetCastVector(GVector3d& a, GVector3d& b) const;
        void GetJoistVector(GVector3d& j, GVector3d& k) const;
        bool IsPlywoodHorizontal() const { return (flags & PlywoodHorizontal) != 0; }
        bool IsJoistHorizontal() const { return (flags & JoistHorizontal) != 0; }
        void SetPlywoodHorizontal(bool on) { flags = on ? flags | PlywoodHorizontal : flags & ~DWORD(PlywoodHorizontal); }
        void SetJoistHorizontal(bool on) { flags = on ? flags | JoistHorizontal : flags & ~DWORD(JoistHorizontal); }

        DWORD GetFloorID() const;
        int GetPlace() const;
        SModuleLayout* GetModuleLayout() const { return layout; }
        SModuleReport* GetModuleReport() const;
        SModuleData* GetModuleData() const;
        SModuleOption* GetModuleOption() const;
        SModuleShape* GetModuleShape() const;

        // The linked casts, resolved through the report and cached.
        Cast* GetUpperCast();
        Cast* GetLowerCast();
        // The first use of the piece; uses receives the number of casts from
        // it up to this one. A broken link ends the walk at the last cast
        // reached.
        Cast* GetOriginalCast(int& uses);
        // True for a cast without a lower cast; floors then lists the floors
        // of the chain, its own first.
        bool IsOriginalCast(SArray<DWORD>& floors);

        void CalcConstruction();
        bool CalcModule(SModuleList& list);
        void DrawObject(CDC* dc, const SView& view);

        void Serialize(CArchive& ar, int version);
        void SerializeOld(CArchive& ar);
        using SLines3d::Serialize;

        SModuleLayout* layout = nullptr;
        DWORD number = 0;
        int kind = 0;
        int size = 0;
        double width = 0;
        double height = 0;
        SArray<SRect2d> pieceRects;
        SArray<SLines3d> pieceLines;
        SSeparatorLines separators;
        SLines3d shortPieces;
        SLines3d joistLines;
        DWORD upperNumber = 0;
        DWORD lowerNumber = 0;
        Cast* upperCache = nullptr;
        Cast* lowerCache = nullptr;
        DWORD flags = 0;

    private:
        Cast* Resolve(DWORD number) const;
    };

    SModuleLayout();
    explicit SModuleLayout(SModuleReport* report);
    SModuleLayout(SModuleReport* report, SModuleShape* shape, const SLines3d& outline);
    SModuleLayout(const SModuleLayout& o);
    SModuleLayout(SModuleLayout&& o) : SModuleLayout(static_cast<const SModuleLayout&>(o)) {}
    SModuleLayout& operator=(const SModuleLayout& o);
    SModuleLayout& operator=(SModuleLayout&& o) { return *this = static_cast<const SModuleLayout&>(o); }
    ~SModuleLayout() override = default;

    // ---- set-up and calculation ----
    bool Setup();
    bool SetupObject();
    bool CalcConstruction();
    bool CalcModule();

    // ---- laying casts ----
    int AddModuleCast(SRect2d rect, bool horizontal, bool joistHorizontal);
    int AddModuleCast(const GPoint3d& origin, const GVector3d& u, const GVector3d& v, const SRect2d& cell, int kind,
                      int plywoodSize, bool horizontal, bool joistHorizontal, bool clip);
    int AddModuleCast(const GPoint3d& origin, const GVector3d& u, const GVector3d& v, const SRect2d& cell, int kind,
                      const int* panelTypes, const int* panelCounts, bool horizontal);
    static bool AdjustBlank(SRect2d& area, const SRect2d& rect, CSize size, bool horizontal);

    // ---- members (joists, sleepers, supports, beams, separators) ----
    // Parallel members across rect along a, each running along b over the
    // rectangle, clipped to the region; the output is left as it was when
    // the rectangle is narrower than twice the outside distance.
    void CreateJoistPipeLines(SLines3d& out, const SLines3d& region, const SRect2d& rect, const GVector3d& a,
                              const GVector3d& b, const SModuleLayoutInfo::RangeList& range, bool lowOuter,
                              bool highOuter) const;
    // Supports below the lines along d; the height most supports share.
    double CreateSupportLines(SLines3d* onStructure, SLines3d* onOther, SLines3d* toFloor, const SLines3d& lines,
                              const SModuleLayoutInfo::RangeList& range, const GVector3d& d);
    double CreateSupportLines(SLines3d* onStructure, SLines3d* onOther, SLines3d* toFloor, const GPoint3d& p,
                              const GVector3d& d);
    void AdjustmentSteelPipeLines(SLines3d& lines, SLines3d* removed, int memberType, double inner,
                                  double outer) const;
    void CreateSeparator(SSeparatorLines& out, const SLines3d& lines, const SModuleLayoutInfo::RangeList& range);
    void CreateSeparator(SSeparatorLines& out, const GPoint3d& p);
    double GetJoistHeight() const;
    double GetSleeperHeight() const;
    static double GetPlywoodHeight() { return 12.0; }

    // ---- axes and links ----
    void GetCastVector(GVector3d& u, GVector3d& v) const;
    void GetJoistVector(GVector3d& j, GVector3d& k) const;
    SModuleShape* GetModuleShape();
    SModuleShape* GetModuleShape() const;
    SModuleReport* GetModuleReport() const { return m_pReport; }
    void SetModuleReport(SModuleReport* report);
    SModuleData* GetModuleData() const;
    SModuleOption* GetModuleOption() const;
    SBuildingData* GetBuildingData() const;
    DWORD GetFloorID() const;
    int GetCastType() const;
    void GetSection(SLines3d& out) const;
    void GetShape(SLines3d& out) const;
    // What the layout rules test of this layout: the shape's face type,
    // parts code and depth, the height across and the width along the cast
    // direction, and the normal's z.
    SModuleLayoutFace GetLayoutFace() const;

    SModuleClassify* GetClassify() const { return m_pClassify; }
    // Binds the layout to a class and a rule directly (as Setup does from
    // the report's option).
    void SetLayoutInfo(SModuleClassify* classify, SModuleLayoutInfo* rule) {
        m_pClassify = classify;
        m_pLayoutInfo = rule;
    }
    // The rule in force: the one set up, else the one the report's option
    // gives now (null without either).
    SModuleLayoutInfo* FindLayoutInfo() const;
    SModuleLayoutInfo* GetLayoutInfo() const { return m_pLayoutInfo; }
    int GetNumber() const { return m_nNumber; }
    void SetNumber(int number) { m_nNumber = number; }
    DWORD GetShapeID() const { return m_dwShapeID; }
    int GetFloorType() const { return m_nFloorType; }
    void SetFloorType(int type) { m_nFloorType = type; }
    int GetPlace() const { return m_nPlace; }
    int GetClassifyIndex() const { return m_nClassify; }
    void SetClassifyIndex(int index) { m_nClassify = index; }
    double GetHeight() const { return m_dHeight; }
    double GetWidth() const { return m_dWidth; }
    const GPoint3d& GetOrigin() const { return m_ptOrigin; }
    const GVector3d& GetCastDirection() const { return m_vCast; }
    const GVector3d& GetJoistDirection() const { return m_vJoist; }
    void SetCastDirection(const GVector3d& u) { m_vCast = u; }
    void SetJoistDirection(const GVector3d& j) { m_vJoist = j; }

    SArray<Cast>& GetCasts() { return m_casts; }
    const SArray<Cast>& GetCasts() const { return m_casts; }
    SSeparatorLines& GetSeparators() { return m_separators; }
    const SSeparatorLines& GetSeparators() const { return m_separators; }
    SLines3d& GetJoistLines() { return m_joists; }
    SLines3d& GetSleeperLines() { return m_sleepers; }
    SLines3d& GetUpperSleeperLines() { return m_upperSleepers; }
    SLines3d& GetSupportLines() { return m_supports; }
    SLines3d& GetBeamLines() { return m_beams; }
    const SLines3d& GetJoistLines() const { return m_joists; }
    const SLines3d& GetSleeperLines() const { return m_sleepers; }
    const SLines3d& GetUpperSleeperLines() const { return m_upperSleepers; }
    const SLines3d& GetSupportLines() const { return m_supports; }
    const SLines3d& GetBeamLines() const { return m_beams; }
    SModuleList& GetModuleList() { return m_modules; }
    const SModuleList& GetModuleList() const { return m_modules; }

    // ---- drawing and storage ----
    void DrawObject(CDC* dc, const SView& view, SModuleLayout* other);
    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using SLines3d::Serialize;

    // ---- static geometry of face rectangles ----
    // The four lines of a rectangle wider and higher than 0.0001, oriented as
    // an outline about the normal the line set carries; otherwise none.
    static void CreateRectLines(SLines3d& lines, const SRect2d& rect, const GVector3d& u, const GVector3d& v,
                                const GPoint3d& origin);
    // The rectangle spanned by the start points; unchanged without lines.
    static void GetRect(SRect2d& rect, const SLines3d& lines, const GVector3d& u, const GVector3d& v,
                        const GPoint3d& origin);
    static double GetSpace(const SLines3d* lines) { return SLines3d::GetSpace(lines); }
    static double GetLength(const SLines3d* lines) { return SLines3d::GetLength(lines); }
    // True for closed loops forming exactly a rectangle; size receives
    // (short side, long side) rounded up to whole millimetres.
    static bool IsRectangle(const SLines3d* lines, CSize* size);
    // Tests a rectangle against the lines of a region: an obstacle to keep
    // clear of (avoid) or an area to stay in. A rectangle wholly on the wrong
    // side is emptied (true); one that the region's lines cross is shrunk
    // along u (alongU) or v from the sides they touch (true); otherwise false
    // and the rectangle is unchanged.
    static bool HitTestRectLines(SRect2d& rect, const SLines3d& lines, const GVector3d& u, const GVector3d& v,
                                 const GPoint3d& origin, bool avoid, bool alongU);
    // Cuts the outline's bounding rectangle at the points' x and y into
    // column runs of cells that meet the face, then joins columns narrower
    // than 400 with a neighbour of at least their height where the section
    // and the other rectangles allow it. Returns the number of rectangles.
    static int DivideRect(const SLines3d& outline, const SLines3d& section, const GPoint3d& origin,
                          const GVector3d& u, const GVector3d& v, const GPoints3d& points, SArray<SRect2d>& rects);
    // The edge direction whose oriented bounding rectangle is smallest (the
    // one shared by most edges among equal areas), along the longer side.
    static void GetMinimumAngle(GVector3d& direction, const SLines3d& lines, const GPoint3d& origin);
    // Whether cover, moved by an offset smaller than tolerance in world x
    // and y, covers shape; offset receives the move.
    static bool IsShapeContained(const SLines3d* cover, const SLines3d* shape, double tolerance, GPoint3d& offset);
    // Sort order of layout pointers (for qsort): floors by the construction
    // plan's begin day of each floor and place, then by floor ID; on one
    // floor by the shape's parts, base parts, face type and place, then by
    // layout number.
    static int Compare(const void* a, const void* b);

private:
    void CopyFrom(const SModuleLayout& o);
    void CreateJoistSleeperSupoprt();
    void GetOuterSides(const SLines3d& region, const GVector3d& a, bool& low, bool& high) const;
    void GetJoistAxes(GVector3d& joist, GVector3d& sleeper) const;
    void LayCastIn(const Cast& cast);

    SModuleReport* m_pReport = nullptr;
    SModuleShape* m_pShape = nullptr;
    SModuleClassify* m_pClassify = nullptr;
    SModuleLayoutInfo* m_pLayoutInfo = nullptr;
    int m_nNumber = 0;
    DWORD m_dwShapeID = 0;
    int m_nFloorType = 0;
    int m_nPlace = 0;
    int m_nClassify = 0;
    double m_dHeight = 0;
    double m_dWidth = 0;
    int m_nReserved[3] = {0, 0x7fffffff, 0};
    GPoint3d m_ptOrigin;
    SRect2d m_rcReserved[3];
    GVector3d m_vCast;
    GVector3d m_vJoist;
    SArray<Cast> m_casts;
    SSeparatorLines m_separators;
    SLines3d m_joists;
    SLines3d m_sleepers;
    SLines3d m_upperSleepers;
    SLines3d m_supports;
    SLines3d m_beams;
    SModuleList m_modules;
};
