// A closed outline filled with a regular layout of tiles: full tiles, cut
// tiles along the edges, joints between them and wider sealing joints at
// chosen columns. The layout is measured in the outline's bounding rectangle
// taken along the outline's own angle; every tile is clipped to the outline.
#pragma once

#include "drawkit/plan/polyline.h"
#include "drawkit/plan/tiledata.h"

class SLines2d;

// Handle IDs of the sealing joints: kTileSealingHandle + j.
constexpr DWORD kTileSealingHandle = 0xD0000;

class SPlanTileHatching : public SPlanPolyline {
    DECLARE_SERIAL(SPlanTileHatching)
public:
    SPlanTileHatching() : SPlanTileHatching(kPlanNoID, SPlanColor::ByParent) {}
    SPlanTileHatching(DWORD lineTypeID, SPlanColor color);
    SPlanTileHatching(const GFrame2d& frame, DWORD lineTypeID, SPlanColor color);
    SPlanTileHatching(const SPlanTileHatching& other);
    SPlanTileHatching& operator=(const SPlanTileHatching& other) {
        operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    void Serialize(CArchive& ar) override;
    // Paints the tile lines of the drawing cache (and the outline when
    // selected); the outline's own dashes are not drawn.
    void Draw(HDC dc, SPlanView& view, bool selected) override;
    void DrawWithOpenGL(SPlanView&, bool) override {}
    bool IsHit(const CRect& rect, const SPlanView& view) const override { return SPlanPolyline::IsHit(rect, view); }
    // Hit anywhere inside the outline.
    bool IsHit(const GPoint2d& point, const SPlanView& view) const override;
    SArray<DWORD> GetIDs(int kind) const override;
    GPoint2d GetPoint(DWORD id) const override;
    GPoints2d GetHitPoints() const override;
    // A 1000 by 1000 square hanging below and right of point, turned to angle.
    DWORD New(const GPoint2d& point, const SRadian& angle) override;
    // Sealing handles snap their joint to the nearest column boundary between
    // the neighbouring joints; other IDs edit the outline.
    bool SetPoint(DWORD id, const GPoint2d& point) override;
    // One closed polyline per visible tile piece, added to the parent.
    SPArray<SPlanObject> TakeObjectApart() override;
    void Update() override;
    void MakeDxfData(SDxfObjects*) override {}
    bool MakeDrawkit(const SDxfObject*) override { return false; }
    bool Clipping(SRectangle, SPArray<SPlanObject>&) override { return false; }
    void Copy(const SPlanObject* other) override;
    SPlanObject& operator=(const SPlanObject& other) override;
    bool IsLoop() const override { return true; }
    void SetLoop(bool) override {}

    const SPlanTileData& GetTileData() const { return m_TileData; }
    // Takes d and spreads its sealing joints evenly over this width (as many
    // as fit, at most d's count).
    bool SetTileData(const SPlanTileData& d);

    double GetHatchingWidth() const;
    double GetHatchingHeight() const;
    // Full-tile columns between the left and right edge positions.
    int GetTileHSize() const;
    // Full-tile columns between sealing joints i - 1 and i (0 <= i <= count);
    // -1 for an index that names no stretch.
    int GetTileHSize(int i) const;
    // Full rows between the bottom and top edge positions.
    int GetTileVSize() const;
    double GetTileTotalWidth() const;
    double GetTileTotalHeight() const;

    // One column or row of the layout: start and size along its axis.
    struct Span {
        double start;
        double size;
    };
    // The columns (left to right) and rows (bottom to top) of the layout for
    // a rectangle of width w and height h. False, with both lists empty, for
    // a layout too large to walk (damaged numbers).
    bool GetLayout(double w, double h, SArray<Span>& columns, SArray<Span>& rows) const;

protected:
    // The layout frame: the outline's rectangle along its angle, corner 0 and
    // the unit directions of width and height.
    struct Frame {
        SRectangle rect;
        GPoint2d origin;
        GPoint2d u;
        GPoint2d v;
        double width = 0.0;
        double height = 0.0;
    };
    static Frame MakeFrame(const SRectangle& rect);
    // From the drawing cache once Update ran, else from the outline.
    Frame GetCachedFrame() const;
    // The outline in plan coordinates, closed.
    GFrame2d GetClosedGlobalFrame() const;
    // The outline as a counter-clockwise loop of segments.
    static void MakeOutlineLoop(const GFrame2d& g, SLines2d& loop);
    // The clipped pieces of every tile, tile by tile in layout order; f
    // receives each non-empty piece list.
    template <class F>
    void ForEachClippedTile(const Frame& frame, const SLines2d& loop, F&& f) const;
    // Full-tile columns for a width w.
    int TileHSize(double w) const;

    SPlanTileData m_TileData;
};
