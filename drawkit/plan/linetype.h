// Plan line types: a dash pattern in sheet millimetres that turns a polyline
// into the dashes that are drawn.
#pragma once

#include "drawkit/plan/object.h"

class SPlanView;

// One pattern element: a positive length is a dash, zero or negative a gap.
class kivPlanLineType {
public:
    kivPlanLineType() = default;
    kivPlanLineType(double l) : length(l) {}
    kivPlanLineType(const kivPlanLineType&) = default;
    virtual ~kivPlanLineType() = default;
    virtual kivPlanLineType& operator=(const kivPlanLineType& o) {
        length = o.length;
        return *this;
    }
    bool operator==(const kivPlanLineType& o) const { return length == o.length; }
    bool operator!=(const kivPlanLineType& o) const { return length != o.length; }

    double length = 0.0;
};

class SPlanLineType : public SPlanObject {
    DECLARE_SERIAL(SPlanLineType)
public:
    enum Type { kSolid = 0, kDotted = 1, kDashDot = 2, kDashDoubleDot = 3, kCustom = 4 };

    SPlanLineType();
    SPlanLineType(const SPlanLineType& other);
    explicit SPlanLineType(const SPlanLineType* other);
    SPlanLineType(const CString& name, int type, double length, const CString& comment);
    SPlanLineType& operator=(const SPlanLineType& other) {
        operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    void Serialize(CArchive& ar) override;
    DWORD GetLayerID() const override { return kPlanNoID; }
    DWORD GetLineTypeID() const override { return m_nObjectID; }
    bool SetColor(SPlanColor) override { return false; }
    void Copy(const SPlanObject* other) override;
    SPlanObject& operator=(const SPlanObject& other) override;
    // An LTYPE entry added to the table passed.
    void MakeDxfData(SDxfObjects* table) override;
    // A custom pattern from an LTYPE entry, scaled to sheet millimetres.
    bool MakeDrawkit(const SDxfObject* entry) override;
    virtual bool SetLayerID(DWORD) { return false; }
    virtual bool SetLineTypeID(DWORD) { return false; }

    CString GetName() const { return m_strName; }
    bool SetName(const CString& name);
    // Named as the by-layer or the by-block marker of DXF drawings (in any
    // case): what is drawn in it takes the line type of its layer, or of
    // the group it stands in (SPlanObject::GetDrawnLineType).
    bool IsByLayer() const;
    bool IsByBlock() const;
    CString GetComment() const;
    bool SetComment(const CString& comment);
    int GetType() const { return m_nType; }
    bool SetType(int type);
    int GetSize() const { return static_cast<int>(m_Pattern.GetSize()); }
    bool SetSize(int n);
    double& operator[](int i) { return m_Pattern[i].length; }
    double operator[](int i) const { return m_Pattern[i].length; }
    double GetLength() const;
    bool SetLength(double length);
    bool Setup(int type, double length);
    // Normalises the pattern so that it starts and ends in half a dash.
    void Setup();
    static CString GetTypeName(int type);
    int GetSimpleLineType() const;

    SArray<GPoints2d> GetDrawLines(const GPoints2d& points) const;
    void GetDrawLines(SArray<GPoints2d>& out, const GPoints2d& points) const;

    // Draws a polyline in sheet coordinates with the pattern through the view.
    void DrawLine(HDC dc, const GPoints2d& points, const SPlanView& view) const;
    // Incremental drawing: the pattern continues from one LineTo to the next.
    // The state is shared by all line types of the process (one thread at a
    // time); MoveTo resets it. With connect set, a gap at the start of a
    // segment is drawn as part of the following dash and the segment ends
    // in a line.
    void MoveTo(HDC dc, const GPoint2d& point, const SPlanView& view) const;
    void LineTo(HDC dc, const GPoint2d& point, const SPlanView& view, bool connect) const;

private:
    CString m_strName;
    CString m_strComment;
    int m_nType = kSolid;
    SArray<kivPlanLineType> m_Pattern;
};
