// The plan object base (SPlanObject), its drawing cache (SPlanDrawData) and the
// object container (SPlanObjects) from which documents, layers and groups derive.
#pragma once

#include "drawkit/plan/color.h"
#include "morv/containers.h"
#include "object/angle.h"
#include "object/base.h"
#include "object/gframe2d.h"
#include "object/points.h"
#include "object/rect.h"
#include "platform/core/archive.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"

class SPlanObjects;
class SPlanLayer;
class SPlanLineType;
class SDrawkit;
class SPlanView;
class SPlanStyle;
class SPlanArchive;
class SDxfObjects;
class SDxfObject;

// Schema of every stored plan class.
constexpr UINT kPlanSchema = VERSIONABLE_SCHEMA | 10;
// "None" for object, line-type, style and pick IDs.
constexpr DWORD kPlanNoID = 0x7fffffff;
// Pick ID kinds (the bits above the low 20).
constexpr DWORD kPlanHandleKind = 0;
constexpr DWORD kPlanSegmentKind = 0x100000;
constexpr DWORD kPlanTextKind = 0x200000;

// The drawing's texts (names, comments, faces, the texts of dimensions and
// text objects) are stored in code page 932, a mark the code page holds under
// another code point as its own ("1F〜2F" as "1F～2F"), and every other
// character it lacks as the DXF writer writes it, \U+XXXX ("für" as
// "f\U+00FCr"), read back as the character; a backslash of the text that
// would read as such an escape is stored \U+005C. Every text is taken whole,
// a NUL inside included, and a text the code page holds keeps its bytes.
CStringA PlanTextToStore(const CString& text);
CString PlanTextFromStore(const CStringA& stored);
// The text as a store and reopen give it back: what the drawing holds, so
// that memory equals the reopened drawing.
CString PlanKeptText(const CString& text);

// The prepared drawing primitives of one object, in sheet millimetres.
class SPlanDrawData {
public:
    SRectangle rect;
    GPoints2d outline;
    SPlanColor lineColor;
    SArray<GPoints2d> lines;
    SPlanColor pointColor;
    double pointRadius = 0.0;
    GPoints2d points;
    SPlanColor textColor;
    const SPlanStyle* textStyle = nullptr;
    double textHeight = 0.0;
    double textWidth = 0.0;
    GPoints2d textPositions;
    SArray<SRectangle> textRects;
    SArray<CString> texts;
    SArray<GPoints2d> textOutlines;

    // Clears every list and the text and point sizes; the bounds stay.
    void Empty();
};

class SPlanObject : public CObject {
    DECLARE_SERIAL(SPlanObject)
public:
    SPlanObject();
    SPlanObject(DWORD lineTypeID, SPlanColor color);
    SPlanObject(const SPlanObject& other);
    explicit SPlanObject(const SPlanObject* other);
    ~SPlanObject() override;

    bool operator==(const SPlanObject& o) const { return m_nObjectID == o.m_nObjectID; }
    bool operator!=(const SPlanObject& o) const { return m_nObjectID != o.m_nObjectID; }

    void Serialize(CArchive& ar) override;

    virtual DWORD GetLayerID() const;
    virtual DWORD GetLineTypeID() const { return m_nLineTypeID; }
    virtual SPlanColor GetColor() const { return m_Color; }
    virtual DWORD GetShowLineTypeID() const;
    // The line type the object is drawn in, as DXF drawings resolve their
    // markers: the shown one, where that is named as the by-layer marker
    // the line type of the object's layer, as the by-block marker that of
    // the group it stands in; continuous (a solid line type of no document)
    // for a by-block one outside any group or a layer of a marker. Null
    // for a line type the document does not hold. The second form resolves
    // a line type the object holds beside its own.
    const SPlanLineType* GetDrawnLineType() const { return GetDrawnLineType(m_nLineTypeID); }
    const SPlanLineType* GetDrawnLineType(DWORD lineTypeID) const;
    virtual bool SetLayer(DWORD) { return true; }
    virtual bool SetLineType(DWORD id) {
        m_nLineTypeID = id;
        return true;
    }
    virtual bool SetColor(SPlanColor c) {
        m_Color = c;
        return true;
    }
    // Draws the drawing cache.
    virtual void Draw(HDC dc, SPlanView& view, bool selected);
    virtual void DrawWithOpenGL(SPlanView& view, bool selected);
    virtual bool IsHit(const CRect& rect, const SPlanView& view) const;
    virtual bool IsHit(const GPoint2d& point, const SPlanView& view) const;
    virtual bool IsEnableAddPoint(DWORD) const { return false; }
    virtual bool IsEnableRemovePoint(DWORD) const { return false; }
    virtual GBase GetThisBase() const { return GBase(); }
    virtual SArray<DWORD> GetIDs(int) const { return SArray<DWORD>(); }
    virtual SRadian GetAngle() const { return SRadian(); }
    virtual DWORD GetFocusPointID() const { return kPlanNoID; }
    virtual GPoint2d GetPoint(DWORD) const { return GPoint2d(); }
    virtual GFrame2d GetLine(DWORD) const { return GFrame2d(); }
    virtual CString GetText(DWORD) const { return CString(); }
    virtual SRectangle GetTextRect(DWORD) const { return SRectangle(); }
    virtual GPoints2d GetFixBasePoints(DWORD) const { return GPoints2d(); }
    virtual GPoints2d GetFixCenterPoints(DWORD) const { return GPoints2d(); }
    virtual SArray<SRadian> GetFixAngles(DWORD id) const;
    virtual GPoints2d GetHitPoints() const { return GPoints2d(); }
    virtual void GetObjectRect(SRectangle&, bool) const {}
    virtual bool ChangeBase(const GBase&, const GBase&) { return false; }
    virtual bool SetAngle(const SRadian&, const GPoint2d&) { return false; }
    virtual bool SetReverse(const SRadian&, const GPoint2d&) { return false; }
    virtual bool SetFocusPointID(DWORD) { return false; }
    virtual DWORD New(const GPoint2d&, const SRadian&) { return kPlanNoID; }
    virtual bool SetPoint(DWORD, const GPoint2d&) { return false; }
    virtual bool SetText(DWORD, const CString&) { return false; }
    virtual bool MoveBy(const GPoint2d&) { return false; }
    virtual DWORD AddPoint(DWORD, const GPoint2d&) { return kPlanNoID; }
    virtual DWORD RemovePoint(DWORD, const GPoint2d&) { return kPlanNoID; }
    // New objects owned by the caller.
    virtual SPArray<SPlanObject> TakeObjectApart() { return SPArray<SPlanObject>(); }
    virtual void Update();
    virtual const SPlanLayer* GetLayer() const;
    virtual SPlanLayer* GetLayer();
    virtual const SDrawkit* GetDrawkit() const;
    virtual SDrawkit* GetDrawkit();
    // Compact record of the transfer archive.
    virtual bool Write(SPlanArchive& ar);
    virtual bool Read(SPlanArchive& ar);
    virtual void MakeDxfData(SDxfObjects*) {}
    virtual bool MakeDrawkit(const SDxfObject*) { return false; }
    virtual bool Clipping(SRectangle, SPArray<SPlanObject>&) { return false; }
    // Copies everything including the object ID.
    virtual void Copy(const SPlanObject* other);
    // Copies everything but the object ID.
    virtual SPlanObject& operator=(const SPlanObject& other);
    // Keeps annotation sizes on paper when the document scale changes by
    // ratio (texts scale their heights); nothing for plain geometry.
    virtual void AdjustScale(double) {}

    DWORD GetObjectID() const { return m_nObjectID; }
    const SPlanObjects* GetParent() const { return m_pParent; }
    SPlanObjects* GetParent() { return m_pParent; }
    // Re-refers the geometry from the old parent's base to the new one's.
    void SetParent(SPlanObjects* parent);
    SPlanColor GetShowColor() const;
    const SPlanDrawData* GetDrawData() const { return m_pDrawData; }
    SPlanDrawData* GetDrawData() { return m_pDrawData; }

    // The scale of the layer (or group, or document) that holds the object;
    // 1.0 for a free object.
    double GetLayerScale() const;

protected:
    // The base record alone (used by derived Serialize).
    void SerializeBase(CArchive& ar);
    // The base of the parent's children (empty without parent).
    GBase GetParentBase() const;

    DWORD m_nLineTypeID = kPlanNoID;
    SPlanColor m_Color;
    SPlanObjects* m_pParent = nullptr;
    SPlanDrawData* m_pDrawData = nullptr;
    DWORD m_nObjectID = kPlanNoID;

    friend class SPlanObjects;
    friend class SDrawkit;
};

class SPlanObjects : public SPlanObject {
    DECLARE_SERIAL(SPlanObjects)
public:
    SPlanObjects();
    SPlanObjects(DWORD lineTypeID, SPlanColor color);
    SPlanObjects(const SPlanObjects& other);
    ~SPlanObjects() override;
    SPlanObjects& operator=(const SPlanObjects& other) {
        operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    void Serialize(CArchive& ar) override;
    void Draw(HDC dc, SPlanView& view, bool selected) override;
    void DrawWithOpenGL(SPlanView& view, bool selected) override;
    void GetObjectRect(SRectangle& rect, bool sheet) const override;
    void Update() override;
    void MakeDxfData(SDxfObjects* objects) override;
    void Copy(const SPlanObject* other) override;
    SPlanObject& operator=(const SPlanObject& other) override;

    virtual double GetScale() const;
    virtual DWORD Add(SPlanObject* object);

    int GetSize() const { return static_cast<int>(m_Children.GetSize()); }
    SPlanObject* operator[](int index);
    const SPlanObject* operator[](int index) const;
    SPlanObject* operator[](DWORD id);
    const SPlanObject* operator[](DWORD id) const;
    bool GetObjectW(SPlanObject*& out, DWORD id, bool deep) const;
    bool Find(int& index, DWORD id) const;
    int GetChild(SPArray<SPlanObject>& out, bool deep) const;
    SArray<DWORD> GetChildIDs(bool deep) const;
    int GetChildIDs(SArray<DWORD>& out, bool deep) const;
    bool MoveTo(DWORD id, DWORD before);
    void RemoveAll();
    void RemoveAt(int index);
    bool RemoveAt(DWORD id);
    bool UsedLineType(DWORD id) const;
    bool UsedStyle(DWORD) const { return true; }

protected:
    // The container part of a copy: children of the source's classes filled
    // with Copy (keepIDs) or numbered anew and filled with operator=.
    void CopyChildren(const SPlanObjects& source, bool keepIDs);
    // The next ID of the document holding this container (none outside one).
    DWORD NextObjectID();
    // The container record (base record, version, children).
    void SerializeContainer(CArchive& ar);

    SPArray<SPlanObject> m_Children;

    friend class SDrawkit;
};
