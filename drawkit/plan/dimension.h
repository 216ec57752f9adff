// The common base of the plan's dimensions: a chain of measured points with
// one text per segment and one for the total, their placement offsets, the
// text size and the total's settings. Derived dimensions supply the geometry,
// the measured values and the default (placeholder) texts.
#pragma once

#include <functional>

#include "drawkit/plan/object.h"

class SDxfDimension;
class SDxfDimStyle;

// Handle IDs shared by every dimension (low 20 bits of a pick ID).
constexpr DWORD kDimTextHandle = 0x80000;  // + j: placement handle of text j
constexpr DWORD kDimLineStart = 0xC0000;
constexpr DWORD kDimLineEnd = 0xC0001;
constexpr DWORD kDimLine = 0xD0000;
constexpr DWORD kDimTotalLine = 0xD0001;
constexpr DWORD kDimIndexMask = 0xFFFFF;

class SPlanDimension : public SPlanObject {
    DECLARE_SERIAL(SPlanDimension)
public:
    enum Flags : DWORD { kShowTotal = 1 };

    SPlanDimension();
    SPlanDimension(DWORD lineTypeID, SPlanColor color);
    SPlanDimension(const SPlanDimension& other);
    ~SPlanDimension() override;
    SPlanDimension& operator=(const SPlanDimension& other) {
        operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    void Serialize(CArchive& ar) override;
    void Draw(HDC dc, SPlanView& view, bool selected) override;
    void DrawWithOpenGL(SPlanView& view, bool selected) override;
    // A copy of text (id & 0xFFFFF); empty for an index that is not a text.
    CString GetText(DWORD id) const override;
    // Trims the text; refuses an index past the texts and a text holding a
    // line feed, carriage return or tab.
    bool SetText(DWORD id, const CString& text) override;
    void Update() override;
    void Copy(const SPlanObject* other) override;
    SPlanObject& operator=(const SPlanObject& other) override;
    // Text height, total offset and text offsets follow the scale ratio so
    // that they keep their size on paper.
    void AdjustScale(double ratio) override;

    // The measured total over the whole chain.
    virtual double GetTotal() const { return 0.0; }
    // The placeholder text of a new segment (empty here).
    virtual CString GetDefaultText() const { return CString(); }
    // Straightens the chain's lines (nothing here).
    virtual void FixLines() {}

    bool IsShowTotal() const { return (m_nFlags & kShowTotal) != 0; }
    void SetShowTotal(bool on);
    // Resizes the chain, keeping the total's text and offset last.
    void SetSize(int n);
    // Inserts point before index (1 <= index <= n - 1); the split segment's
    // text and offset go back to the defaults.
    bool InsertAt(int index, const LPoint2d& point);
    // Removes a point; false below three points, CInvalidArgException for an
    // index outside the chain.
    bool RemoveAt(int index);

    // The fill behind changed texts, contrasting with the text colour and
    // with the view's background.
    static COLORREF ChangedTextBrushColor(COLORREF text, COLORREF back);

    static GPoint2d DefaultTextOffset() { return GPoint2d(0.0, -0.4); }

    int GetSize() const { return static_cast<int>(m_Points.GetSize()); }
    const LPoints2d& GetPoints() const { return m_Points; }
    const GPoints2d& GetTextOffsets() const { return m_TextOffsets; }
    const SArray<CString>& GetTexts() const { return m_Texts; }
    double GetTextHeight() const { return m_dTextHeight; }
    void SetTextHeight(double h) { m_dTextHeight = h; }
    double GetWidthFactor() const { return m_dWidthFactor; }
    double GetTotalOffset() const { return m_dTotalOffset; }
    void SetTotalOffset(double d) { m_dTotalOffset = d; }
    double GetRatio() const { return m_dRatio; }
    DWORD GetStyleID() const { return m_nStyleID; }
    void SetStyleID(DWORD id) { m_nStyleID = id; }
    void SetWidthFactor(double w) { m_dWidthFactor = w; }
    DWORD GetFlags() const { return m_nFlags; }
    DWORD GetFocusPointID() const override { return m_nFocusPointID; }
    bool SetFocusPointID(DWORD id) override {
        m_nFocusPointID = id;
        return true;
    }

protected:
    // The DXF parts shared by the dimensions. Export: the override of text
    // j (the placeholder written as "<>" when the text differs from the
    // default), the text height at the text scale and the measurement ratio
    // when the layer scale s differs from it.
    void SetDxfTexts(SDxfDimension& dim, int j, const char16_t* placeholder, double textScale, double s) const;
    // Import: measurement ratio, text height at the layer scale s, width
    // factor of the style's text style, text 0 from the override, colour and
    // line type.
    void TakeDxfSettings(const SDxfDimension& dim, const SDxfDimStyle& style, const char16_t* placeholder, double s);
    // Import: text 0's offset corrected by the style's fit position and gap.
    void FitDxfTextOffset(const SDxfDimStyle& style, double s);

    void CopyFields(const SPlanDimension& other);
    // Inserts point after the point or segment that id names, referred to
    // the parent's base point nearest to it, and focuses it; false when no
    // segment follows there.
    bool AddChainPoint(DWORD id, const GPoint2d& point);
    // A copy of this dimension under the same parent, not added to it and
    // with no object ID yet (the parent gives a fresh one).
    SPlanDimension* CopyInParent() const;
    // Text height, total offset and flags (the total hidden) for a piece
    // that taking apart makes.
    void CopyPieceSettings(SPlanDimension& piece) const;
    // Appends the clipped pieces: a copy holding the clipped points (global)
    // when every foot is inside, else one piece per run of points whose own
    // or a neighbour's foot is inside. makePiece(first, last) gives a piece
    // under the same parent, sized and with its line set; the points, texts
    // and offsets are filled here. False when no foot is inside.
    bool AppendClipped(const SArray<BYTE>& inside, const GPoints2d& clipped, SPArray<SPlanObject>& out,
                       const std::function<SPlanDimension*(int, int)>& makePiece) const;

    LPoints2d m_Points;
    GPoints2d m_TextOffsets;
    SArray<CString> m_Texts;
    double m_dTextHeight = 2.0;
    double m_dWidthFactor = 1.0;
    DWORD m_nFocusPointID = 0;
    DWORD m_nFlags = 0;
    double m_dTotalOffset = -5.0;
    double m_dRatio = 1.0;
    DWORD m_nStyleID = kPlanNoID;
};
