// Records a drawing carries besides its geometry: a VPORT table entry, an
// MLINESTYLE object and a GROUP object of the OBJECTS section.
#pragma once

#include "drawkit/dxf/dxfobject.h"
#include "object/angle.h"
#include "object/point.h"
#include "object/vector.h"

class SDxfViewPort : public SDxfObject {
    DECLARE_SERIAL(SDxfViewPort)
public:
    SDxfViewPort() = default;
    // The extent is stored as given (not normalised).
    SDxfViewPort(const char16_t* name, const SRect2d& extent);
    SDxfViewPort(const SDxfViewPort& o);
    SDxfViewPort& operator=(const SDxfViewPort& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfViewPort& o) const { return m_name == o.m_name; }
    bool operator!=(const SDxfViewPort& o) const { return !(*this == o); }

    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;

    const CString& GetName() const { return m_name; }
    bool SetName(const char16_t* name);
    const SRect2d& GetExtent() const { return m_extent; }
    // Refused when the corners coincide within 0.0001; stored normalised.
    bool SetExtent(const GPoint2d& a, const GPoint2d& b);
    // Refused for an empty rectangle; stored normalised.
    bool SetExtent(const SRect2d& extent);

    int GetFlags() const { return m_flags; }
    const GPoint2d& GetCenter() const { return m_center; }
    const GPoint2d& GetSnapBase() const { return m_snapBase; }
    const GPoint2d& GetSnapSpacing() const { return m_snapSpacing; }
    const GPoint2d& GetGridSpacing() const { return m_gridSpacing; }
    const GVector3d& GetDirection() const { return m_direction; }
    const GPoint3d& GetTarget() const { return m_target; }
    double GetViewHeight() const { return m_height; }
    double GetAspect() const { return m_aspect; }

private:
    CString m_name;
    int m_flags = 0;
    SRect2d m_extent = SRect2d(0.0, 0.0, 1.0, 1.0);
    GPoint2d m_center;
    GPoint2d m_snapBase;
    GPoint2d m_snapSpacing = GPoint2d(10.0, 10.0);
    GPoint2d m_gridSpacing = GPoint2d(10.0, 10.0);
    GVector3d m_direction;
    GPoint3d m_target;
    // Values a new viewport is written with until set from a file.
    double m_height = 1.0;
    double m_aspect = 1.0;
    double m_lens = 50.0;
    double m_front = 0.0;
    double m_back = 0.0;
    SRadian m_snapAngle;
    SRadian m_twist;
    int m_viewMode = 0;
    int m_zoom = 100;
    int m_fastZoom = 1;
    int m_ucsIcon = 3;
    int m_snap = 0;
    int m_grid = 0;
    int m_snapStyle = 0;
    int m_snapIsoPair = 0;
};

// One line of a multiline style.
class kivDxfMlineStyle {
public:
    kivDxfMlineStyle(double offset = 0.0, const char16_t* lineType = u"", SDxfColor color = SDxfColor(256))
        : m_offset(offset), m_lineType(lineType ? lineType : u""), m_color(color) {}
    kivDxfMlineStyle(const kivDxfMlineStyle&) = default;
    kivDxfMlineStyle& operator=(const kivDxfMlineStyle&) = default;
    bool operator==(const kivDxfMlineStyle& o) const {
        return m_offset == o.m_offset && m_lineType == o.m_lineType && m_color == o.m_color;
    }
    bool operator!=(const kivDxfMlineStyle& o) const { return !(*this == o); }

    double m_offset;
    CString m_lineType;
    SDxfColor m_color;
};

class SDxfMlineStyle : public SDxfObject {
    DECLARE_SERIAL(SDxfMlineStyle)
public:
    enum : int {
        kPaint = 0x1,
        kCoupling = 0x2,
        kStartSegment = 0x10,
        kStartArcInner = 0x20,
        kStartArcOuter = 0x40,
        kEndSegment = 0x100,
        kEndArcInner = 0x200,
        kEndArcOuter = 0x400,
    };

    SDxfMlineStyle() = default;
    explicit SDxfMlineStyle(const char16_t* name);
    SDxfMlineStyle(const SDxfMlineStyle& o);
    SDxfMlineStyle& operator=(const SDxfMlineStyle& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfMlineStyle& o) const { return m_name == o.m_name; }
    bool operator!=(const SDxfMlineStyle& o) const { return !(*this == o); }

    SDxfColor GetColor() const override { return m_fill; }
    using SDxfObject::GetLineType;
    using SDxfObject::SetColor;
    using SDxfObject::SetLineType;
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;

    const CString& GetName() const { return m_name; }
    bool SetName(const char16_t* name);
    const CString& GetComment() const { return m_comment; }
    bool SetComment(const char16_t* comment);

    int GetSize() const { return static_cast<int>(m_elements.GetSize()); }
    bool SetSize(int n);
    double GetOffset(int index) const { return m_elements[index].m_offset; }
    const CString& GetLineType(int index) const { return m_elements[index].m_lineType; }
    SDxfColor GetPaintColor(int index) const { return m_elements[index].m_color; }
    bool SetOffset(int index, double offset);
    bool SetLineType(int index, const char16_t* lineType);
    bool SetColor(int index, SDxfColor color);
    bool SetPaintColor(SDxfColor color);

    const SRadian& GetStartAngle() const { return m_start; }
    const SRadian& GetEndAngle() const { return m_end; }
    bool SetStartAngle(const SRadian& a);
    bool SetEndAngle(const SRadian& a);

    int GetFlags() const { return m_flags; }
    bool IsPaint() const { return (m_flags & kPaint) != 0; }
    void SetPaint(bool on) { SetFlag(kPaint, on); }
    bool IsCoupling() const { return (m_flags & kCoupling) != 0; }
    void SetCoupling(bool on) { SetFlag(kCoupling, on); }
    bool IsStartSegment() const { return (m_flags & kStartSegment) != 0; }
    void SetStartSegment(bool on) { SetFlag(kStartSegment, on); }
    bool IsStartArcInner() const { return (m_flags & kStartArcInner) != 0; }
    void SetStartArcInner(bool on) { SetFlag(kStartArcInner, on); }
    bool IsStartArcOuter() const { return (m_flags & kStartArcOuter) != 0; }
    void SetStartArcOuter(bool on) { SetFlag(kStartArcOuter, on); }
    bool IsEndSegment() const { return (m_flags & kEndSegment) != 0; }
    void SetEndSegment(bool on) { SetFlag(kEndSegment, on); }
    bool IsEndArcInner() const { return (m_flags & kEndArcInner) != 0; }
    void SetEndArcInner(bool on) { SetFlag(kEndArcInner, on); }
    bool IsEndArcOuter() const { return (m_flags & kEndArcOuter) != 0; }
    void SetEndArcOuter(bool on) { SetFlag(kEndArcOuter, on); }

private:
    void SetFlag(int flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    bool InRange(int index) const { return index >= 0 && index < GetSize(); }

    CString m_name;
    int m_flags = 0;
    CString m_comment;
    SDxfColor m_fill = SDxfColor(256);
    SRadian m_start;
    SRadian m_end;
    SArray<kivDxfMlineStyle> m_elements;
};

class SDxfGroup : public SDxfObject {
    DECLARE_SERIAL(SDxfGroup)
public:
    enum : int { kNameless = 0x1, kSelectable = 0x2 };

    SDxfGroup() = default;
    explicit SDxfGroup(const char16_t* name);
    SDxfGroup(const SDxfGroup& o);
    SDxfGroup& operator=(const SDxfGroup& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfGroup& o) const { return m_name == o.m_name; }
    bool operator!=(const SDxfGroup& o) const { return !(*this == o); }

    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;

    const CString& GetName() const { return m_name; }
    bool SetName(const char16_t* name);
    const CString& GetComment() const { return m_comment; }
    bool SetComment(const char16_t* comment);
    bool IsNameless() const { return (m_flags & kNameless) != 0; }
    void SetNameless(bool on) { m_flags = on ? (m_flags | kNameless) : (m_flags & ~kNameless); }
    bool IsSelectable() const { return (m_flags & kSelectable) != 0; }
    void SetSelectable(bool on) { m_flags = on ? (m_flags | kSelectable) : (m_flags & ~kSelectable); }

    int AddHandle(DWORD handle) { return static_cast<int>(m_members.Add(handle)); }
    int GetSize() const { return static_cast<int>(m_members.GetSize()); }
    DWORD operator[](int index) const { return m_members[index]; }
    // Replaces the member handles (the drawing renumbers them before a write).
    void SetHandles(const SArray<DWORD>& members) { m_members = members; }

private:
    CString m_name;
    CString m_comment;
    int m_flags = 0;
    SArray<DWORD> m_members;
};
