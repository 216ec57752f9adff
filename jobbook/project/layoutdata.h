// Drawing sheets: a paper form (SLayoutData) on which views of the building
// are placed (SLayoutObject). A frame (SLayoutFrame) is a closed outline on
// the sheet through which a section view of chosen floors is seen; it
// computes its view lines from the building's solids once per change and
// draws them clipped to its outline.
#pragma once

#include <memory>

#include "drawkit/plan/formtype.h"
#include "material/view/view.h"
#include "morv/containers.h"
#include "object/gframe2d.h"
#include "object/lines.h"
#include "object/rect.h"
#include "platform/core/afx.h"

class CDC;
class SBuildingData;
class SLayoutData;

class SLayoutObject : public CObject {
    DECLARE_SERIAL(SLayoutObject)

public:
    static constexpr DWORD kNone = 0x7fffffff;
    static constexpr int kVersion = 12;
    static constexpr double kMinScale = 0.002;
    static constexpr double kMaxScale = 1.0;

    SLayoutObject() : SLayoutObject(0.2) {}
    // The scale is taken unchecked.
    explicit SLayoutObject(double scale);
    SLayoutObject(const SLayoutObject& other) : CObject() { *this = other; }
    ~SLayoutObject() override = default;

    virtual void Draw(CDC* /*dc*/, double /*k*/) {}
    virtual SRectangle GetRect() const { return SRectangle(); }
    virtual GFrame2d GetFrame() const { return GFrame2d(); }
    virtual bool New(const SRectangle& /*rect*/) { return false; }
    virtual bool SetRect(const SRectangle& /*rect*/) { return false; }
    virtual bool SetFrame(const GFrame2d& /*frame*/) { return false; }
    virtual bool SetScale(double scale);
    virtual bool SetPosition(const GPoint3d& p);
    virtual bool SetX(const SRadian& x);
    // Parent, frame, view and scale; never the object ID.
    virtual SLayoutObject& operator=(const SLayoutObject& other);

    DWORD GetID() const { return m_dwObjectID; }
    SLayoutData* GetParent() const { return m_pParent; }
    SBuildingData* GetBuildingData() const;
    const GPoint3d& GetPosition() const { return m_View.GetPointO(); }
    double GetScale() const { return m_dScale; }
    const SView& GetView() const { return m_View; }
    const SRadian& GetX() const { return m_View.GetX(); }

    void Serialize(CArchive& ar) override;

protected:
    friend class SLayoutData;
    static bool IsScale(double s) { return s >= kMinScale && s <= kMaxScale; }

    GFrame2d m_Frame;
    SView m_View;
    double m_dScale = 0.2;
    DWORD m_dwObjectID = kNone;
    SLayoutData* m_pParent = nullptr;
};

class SLayoutFrame : public SLayoutObject {
    DECLARE_SERIAL(SLayoutFrame)

public:
    static constexpr int kFrameVersion = 10;
    enum : int {
        kViewMark = 1,
        kViewDimension = 2,
        kViewReverse = 4,
        kViewExcavation = 8,
        kViewDotted = 16,
        kViewUnderConcrete = 32,
    };

    SLayoutFrame();
    SLayoutFrame(int type, double scale, const SArray<DWORD>& floorIDs);
    // Copies like the assignment; the view lines are not shared.
    SLayoutFrame(const SLayoutFrame& other);
    ~SLayoutFrame() override = default;

    void Draw(CDC* dc, double k) override;
    SRectangle GetRect() const override;
    GFrame2d GetFrame() const override { return m_Frame; }
    bool New(const SRectangle& rect) override;
    bool SetRect(const SRectangle& rect) override;
    bool SetFrame(const GFrame2d& frame) override;
    bool SetScale(double scale) override;
    bool SetPosition(const GPoint3d& p) override;
    bool SetX(const SRadian& x) override;
    // From a frame also its type, view flags, floors and view length; the
    // own view lines stay as they are.
    SLayoutObject& operator=(const SLayoutObject& other) override;
    SLayoutFrame& operator=(const SLayoutFrame& other) {
        operator=(static_cast<const SLayoutObject&>(other));
        return *this;
    }

    const SArray<DWORD>& GetFloorIDs() const { return m_FloorIDs; }
    bool SetFloorIDs(const SArray<DWORD>& ids);
    int GetType() const { return m_nType; }
    double GetViewLength() const { return m_dViewLength; }
    bool SetViewLength(double length);

    bool IsViewMark() const { return (m_nViewFlags & kViewMark) != 0; }
    bool IsViewDimension() const { return (m_nViewFlags & kViewDimension) != 0; }
    bool IsViewReverse() const { return (m_nViewFlags & kViewReverse) != 0; }
    bool IsViewExcavation() const { return (m_nViewFlags & kViewExcavation) != 0; }
    bool IsViewDotted() const { return (m_nViewFlags & kViewDotted) != 0; }
    bool IsViewUnderConcrete() const { return (m_nViewFlags & kViewUnderConcrete) != 0; }
    void SetViewMark(bool on) { SetFlag(kViewMark, on); }
    void SetViewDimension(bool on) { SetFlag(kViewDimension, on); }
    void SetViewReverse(bool on) { SetFlag(kViewReverse, on); }
    void SetViewExcavation(bool on) { SetFlag(kViewExcavation, on); }
    void SetViewDotted(bool on) { SetFlag(kViewDotted, on); }
    void SetViewUnderConcrete(bool on) { SetFlag(kViewUnderConcrete, on); }
    int GetViewFlags() const { return m_nViewFlags; }

    void MakeViewLines();
    void UpdateViewLines();
    // Null until the lines are first made.
    const SLines2d* GetSectionLines() const { return m_pSection.get(); }
    const SLines2d* GetOtherLines() const { return m_pOther.get(); }
    const SLines2d* GetSeeThroughLines() const { return m_pSeeThrough.get(); }

    void Serialize(CArchive& ar) override;

private:
    void SetFlag(int bit, bool on) { m_nViewFlags = on ? (m_nViewFlags | bit) : (m_nViewFlags & ~bit); }
    // The view's rotations for the type, its swap of top and bottom and its
    // Z rotation from the outline's angle.
    void SetupView();

    SArray<DWORD> m_FloorIDs;
    int m_nViewFlags = 7;
    int m_nType = 1;
    double m_dViewLength = 2000.0;
    std::unique_ptr<SLines2d> m_pSection;
    std::unique_ptr<SLines2d> m_pOther;
    std::unique_ptr<SLines2d> m_pSeeThrough;
};

class SLayoutData : public CObject {
    DECLARE_SERIAL(SLayoutData)

public:
    static constexpr DWORD kNone = 0x7fffffff;
    static constexpr int kVersion = 10;

    SLayoutData();
    SLayoutData(const CStringW& name, double scale, int form);
    SLayoutData(const CStringW& name, double scale, CSize size);
    SLayoutData(const SLayoutData& other) : CObject() { *this = other; }
    ~SLayoutData() override;
    // A deep copy of the objects; the building link stays.
    SLayoutData& operator=(const SLayoutData& other);

    // Takes ownership; the object's ID.
    DWORD Add(SLayoutObject* object);
    SLayoutObject*& operator[](int index) { return m_Objects[index]; }
    const SLayoutObject* operator[](int index) const { return m_Objects[index]; }
    SLayoutObject* operator[](DWORD id);
    int Find(DWORD id) const;
    // Raises the invalid-argument error for an index outside the list.
    bool RemoveAt(int index);
    // False when no object has the ID.
    bool RemoveAt(DWORD id);

    int GetObjectSize() const { return int(m_Objects.GetSize()); }
    DWORD GetLayoutID() const { return m_dwLayoutID; }
    const CStringW& GetName() const { return m_strName; }
    double GetDefaultScale() const { return m_dDefaultScale; }
    bool SetName(const CStringW& name);
    bool SetDefaultScale(double scale);
    CSize GetFormSize() const { return m_FormType.GetSize(); }
    int GetFormType() const { return m_FormType.GetFormType(); }
    bool SetFormSize(int form) { return m_FormType.SetFormSize(form, 0); }
    bool SetFormSize(const CSize& size) { return m_FormType.SetFormSize(size); }
    CStringW GetTemplateFileName() const;

    SBuildingData* GetBuildingData() const { return m_pBuilding; }
    void SetBuildingData(SBuildingData* building) { m_pBuilding = building; }

    void Draw(CDC* dc, double k);
    void Serialize(CArchive& ar) override;

private:
    friend class SPlanningData;
    void DeleteObjects();

    SBuildingData* m_pBuilding = nullptr;
    SFormType m_FormType;
    DWORD m_dwLayoutID = kNone;
    CStringW m_strName;
    double m_dDefaultScale = 0.02;
    SPArray<SLayoutObject> m_Objects;
    DWORD m_dwNextID = 0;
};
