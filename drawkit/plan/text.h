// A text placed on a plan: one or more lines in a text style at a height,
// angle and anchor, optionally with a leader from an arrow point to an
// underline; date and time placeholders are filled in when it is laid out.
#pragma once

#include "drawkit/plan/object.h"

class SPlanStyle;

// Point ID of a text's arrow point; 0..8 are the anchor points of its block.
constexpr DWORD kTextArrowPoint = 0x100;

class SPlanText : public SPlanObject {
    DECLARE_SERIAL(SPlanText)
public:
    SPlanText();
    SPlanText(DWORD lineTypeID, SPlanColor color);
    SPlanText(const CString& text, const GPoint2d& point, double height, int anchor, const SRadian& angle,
              DWORD lineTypeID, SPlanColor color);
    SPlanText(const SPlanText& other);
    ~SPlanText() override;
    SPlanText& operator=(const SPlanText& other) {
        operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    void Serialize(CArchive& ar) override;
    void Draw(HDC dc, SPlanView& view, bool selected) override;
    bool IsHit(const GPoint2d& point, const SPlanView& view) const override;
    SArray<DWORD> GetIDs(int kind) const override;
    SRadian GetAngle() const override;
    DWORD GetFocusPointID() const override { return m_nFocusPointID; }
    GPoint2d GetPoint(DWORD id) const override;
    CString GetText(DWORD) const override { return m_strText; }
    SRectangle GetTextRect(DWORD id) const override;
    GPoints2d GetFixBasePoints(DWORD id) const override;
    GPoints2d GetHitPoints() const override;
    void GetObjectRect(SRectangle& rect, bool sheet) const override;
    bool ChangeBase(const GBase& oldBase, const GBase& newBase) override;
    bool SetAngle(const SRadian& angle, const GPoint2d& centre) override;
    bool SetReverse(const SRadian& angle, const GPoint2d& point) override;
    bool SetFocusPointID(DWORD id) override;
    DWORD New(const GPoint2d& point, const SRadian& angle) override;
    bool SetPoint(DWORD id, const GPoint2d& point) override;
    bool SetText(DWORD, const CString& text) override { return SetText(text); }
    bool MoveBy(const GPoint2d& offset) override;
    SPArray<SPlanObject> TakeObjectApart() override;
    void Update() override;
    bool Clipping(SRectangle rect, SPArray<SPlanObject>& out) override;
    // One MTEXT of the display lines, and two LINEs for the leader of an
    // arrow point; nothing for an empty text.
    void MakeDxfData(SDxfObjects* objects) override;
    // From a DXF TEXT or MTEXT entity; false for any other entity.
    bool MakeDrawkit(const SDxfObject* entity) override;
    void Copy(const SPlanObject* other) override;
    SPlanObject& operator=(const SPlanObject& other) override;
    void AdjustScale(double ratio) override { m_dHeight *= ratio; }

    bool SetText(const CString& text) {
        m_strText = PlanKeptText(text);
        return true;
    }
    // The display lines: cut at line feeds, placeholders filled in.
    SArray<CString> ConvertText() const;
    int ConvertText(SArray<CString>& lines) const;

    bool IsShowArrow() const { return m_pArrow != nullptr; }
    void SetShowArrow(bool show);
    double GetHeight() const { return m_dHeight; }
    void SetHeight(double height) { m_dHeight = height; }
    double GetWidthFactor() const { return m_dWidth; }
    int GetAnchor() const { return m_nAnchor; }
    const LPoint2d& GetPosition() const { return m_Position; }
    DWORD GetStyleID() const { return m_nStyleID; }
    // Assigned by whoever creates the text (import, translation).
    void SetStyleID(DWORD id) { m_nStyleID = id; }
    void SetWidthFactor(double w) { m_dWidth = w; }

private:
    struct Layout {
        SArray<CString> lines;
        GPoints2d positions;
        SArray<SRectangle> lineRects;
        SRectangle block;
        bool laidOut = false;
    };
    const SPlanStyle* GetStyle() const;
    SRadian GlobalAngle(const GBase& base) const { return m_Angle + base.angle; }
    GVector2d Direction(const GBase& base) const;
    // The block in paper coordinates: from the drawing cache, else laid out
    // afresh (an empty rectangle at the origin without a style).
    SRectangle GetBlock() const;
    Layout LayOut() const;
    // The underline's ends below the block, near end first.
    void GetUnderline(const SRectangle& block, GPoint2d& nearEnd, GPoint2d& farEnd) const;
    GPoints2d GetLeader(const SRectangle& block) const;
    void CopyFields(const SPlanText& other);

    CString m_strText;
    LPoint2d m_Position;
    SRadian m_Angle;
    double m_dHeight = 2.0;
    double m_dWidth = 1.0;
    int m_nAnchor = 8;
    DWORD m_nFocusPointID = 8;
    LPoint2d* m_pArrow = nullptr;
    DWORD m_nStyleID = kPlanNoID;
};
