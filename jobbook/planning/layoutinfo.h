// Layout rules: trees of nodes that narrow the faces they apply to by face
// type, parts code and upper limits on breadth, length, member depth and
// gradient, and say which sheet materials and members a face gets and at
// what spacing. A face takes the deepest node whose conditions it meets.
#pragma once

#include "morv/containers.h"
#include "platform/core/afx.h"

class SModuleOption;
class SModuleLayout;

// What a layout shows of its face to the rule trees.
struct SModuleLayoutFace {
    int faceType = 0x7fffffff;
    int parts = 0x7fffffff;
    double breadth = 0;  // across the cast direction
    double length = 0;   // along the cast direction
    double depth = 0;    // of the member behind the face
    double normalZ = 1;  // z of the face's unit normal
};

class SModuleLayoutInfo : public SPArray<SModuleLayoutInfo> {
public:
    enum : UINT {
        PanelWooden = 1,
        PanelResinous = 2,
        CenterBlank = 4,
        HorizontalPlywood = 8,
        HorizontalJoist = 16,
        FrameCrosspiece = 32,
        Separator = 64,
        Beam = 128,
        Joist = 256,
        Sleeper = 512,
        Support = 1024,
        ListSupport = 2048,
    };

    // The placing rule of one kind of linear member.
    class RangeList {
    public:
        RangeList() = default;
        RangeList(int type, double interval, double minimum, double inside, double outside, double overlap)
            : type(type), interval(interval), minimum(minimum), inside(inside), outside(outside), overlap(overlap) {}
        bool operator==(const RangeList& o) const;
        bool operator!=(const RangeList& o) const { return !(*this == o); }

        // A pipe, the batten, or a type the separator or support test accepts.
        bool SetType(int v);
        bool SetInterval(double v) { return SetAtLeast(interval, v, 49.9999); }
        bool SetMinimum(double v) { return SetAtLeast(minimum, v, 49.9999); }
        bool SetInside(double v) { return SetAtLeast(inside, v, 49.9999); }
        bool SetOutside(double v) { return SetAtLeast(outside, v, -0.0001); }
        bool SetOverlap(double v) { return SetAtLeast(overlap, v, -0.0001); }
        void Serialize(CArchive& ar, int version);
        void SerializeOld(CArchive& ar, int version) { Serialize(ar, version); }

        int type = 0;
        double interval = 0;
        double minimum = 0;
        double inside = 0;
        double outside = 0;
        double overlap = 0;

    private:
        static bool SetAtLeast(double& field, double v, double least) {
            if (v < least) return false;
            field = v;
            return true;
        }
    };

    // A node under the parent (not yet among its children), taking over the
    // parent's flags and ranges.
    explicit SModuleLayoutInfo(SModuleLayoutInfo* parent = nullptr);
    SModuleLayoutInfo(const SModuleLayoutInfo& o);
    ~SModuleLayoutInfo() override { RemoveAll(); }

    virtual SModuleLayoutInfo& operator=(const SModuleLayoutInfo& o);
    virtual bool operator==(const SModuleLayoutInfo& o) const;
    virtual bool operator!=(const SModuleLayoutInfo& o) const { return !(*this == o); }
    virtual const SModuleOption* GetModuleOption() const;
    virtual SModuleOption* GetModuleOption();

    // ---- tree ----
    SModuleLayoutInfo* Add(int faceType, int parts, double breadth, double length, double thickness, double gradient);
    void RemoveAt(int index);
    void RemoveAll();
    bool RemoveThis();
    bool Move(SModuleLayoutInfo* newParent, int position);
    bool Move(SModuleLayoutInfo* newParent, SModuleLayoutInfo* before);
    SModuleLayoutInfo* GetParent() const { return m_pParent; }
    // Whether this node is an ancestor of the node.
    bool IsChild(const SModuleLayoutInfo* node) const;

    // ---- conditions and limits (effective values) ----
    int GetFaceType() const;
    int GetParts() const;
    bool SetFaceType(int v);
    bool SetParts(int v);
    double GetBreadth() const { return Effective(&SModuleLayoutInfo::m_dBreadth); }
    double GetLength() const { return Effective(&SModuleLayoutInfo::m_dLength); }
    double GetThickness() const { return Effective(&SModuleLayoutInfo::m_dThickness); }
    double GetGradient() const { return Effective(&SModuleLayoutInfo::m_dGradient); }
    bool SetBreadth(double v) { return SetLimit(&SModuleLayoutInfo::m_dBreadth, v, 100000); }
    bool SetLength(double v) { return SetLimit(&SModuleLayoutInfo::m_dLength, v, 100000); }
    bool SetThickness(double v) { return SetLimit(&SModuleLayoutInfo::m_dThickness, v, 10000); }
    bool SetGradient(double v) { return SetLimit(&SModuleLayoutInfo::m_dGradient, v, 180.0001); }
    // The node's own plywood size, or the plan option's when it has none
    // (0x7fffffff in a tree outside any option).
    int GetPlywoodSize() const;
    bool SetPlywoodSize(int v);

    // ---- members ----
    bool IsPanelWoodenUsed() const { return m_nFlags & PanelWooden; }
    bool IsPanelResinousUsed() const { return m_nFlags & PanelResinous; }
    bool IsCenterBlank() const { return m_nFlags & CenterBlank; }
    bool IsPlywoodHorizontal() const { return m_nFlags & HorizontalPlywood; }
    bool IsJoistHorizontal() const { return m_nFlags & HorizontalJoist; }
    bool IsFrameCrosspieceUsed() const { return m_nFlags & (FrameCrosspiece | PanelWooden); }
    bool IsSeparatorUsed() const { return m_nFlags & Separator; }
    bool IsBeamUsed() const { return m_nFlags & Beam; }
    bool IsJoistUsed() const { return m_nFlags & Joist; }
    bool IsSleeperUsed() const { return m_nFlags & Sleeper; }
    bool IsSupportUsed() const { return m_nFlags & Support; }
    bool IsListSupportUsed() const { return m_nFlags & ListSupport; }
    bool UsePanelWooden(bool on) { return SetFlag(PanelWooden, on); }
    bool UsePanelResinous(bool on) { return SetFlag(PanelResinous, on); }
    bool SetCenterBlank(bool on) { return SetFlag(CenterBlank, on); }
    bool SetHorizontalPlywood(bool on) { return SetFlag(HorizontalPlywood, on); }
    bool SetHorizontalJoist(bool on) { return SetFlag(HorizontalJoist, on); }
    bool UseFrameCrosspiece(bool on) { return SetFlag(FrameCrosspiece, on); }
    bool UseSeparator(bool on) { return SetFlag(Separator, on); }
    bool UseBeam(bool on) { return SetFlag(Beam, on); }
    bool UseJoist(bool on) { return SetFlag(Joist, on); }
    bool UseSleeper(bool on) { return SetFlag(Sleeper, on); }
    bool UseSupport(bool on) { return SetFlag(Support, on); }
    bool UseListSupport(bool on) { return SetFlag(ListSupport, on); }
    UINT GetFlags() const { return m_nFlags; }

    const RangeList& GetSeparatorRange() const { return m_separator; }
    const RangeList& GetJoistRange() const { return m_joist; }
    const RangeList& GetSleeperRange() const { return m_sleeper; }
    const RangeList& GetSupportRange() const { return m_support; }
    const RangeList& GetListSupportRange() const { return m_listSupport; }
    bool SetJoistType(int v) { return m_joist.SetType(v); }
    bool SetSleeperType(int v) { return m_sleeper.SetType(v); }
    bool SetJoistInterval(double v) { return m_joist.SetInterval(v); }
    bool SetJoistMinimum(double v) { return m_joist.SetMinimum(v); }
    bool SetJoistInside(double v) { return m_joist.SetInside(v); }
    bool SetJoistOutside(double v) { return m_joist.SetOutside(v); }
    bool SetJoistOverlap(double v) { return m_joist.SetOverlap(v); }
    bool SetSleeperInterval(double v) { return m_sleeper.SetInterval(v); }
    bool SetSleeperMinimum(double v) { return m_sleeper.SetMinimum(v); }
    bool SetSleeperInside(double v) { return m_sleeper.SetInside(v); }
    bool SetSleeperOutside(double v) { return m_sleeper.SetOutside(v); }
    bool SetSleeperOverlap(double v) { return m_sleeper.SetOverlap(v); }
    bool SetSupportInterval(double v) { return m_support.SetInterval(v); }
    bool SetSupportMinimum(double v) { return m_support.SetMinimum(v); }
    bool SetSupportInside(double v) { return m_support.SetInside(v); }
    bool SetSupportOutside(double v) { return m_support.SetOutside(v); }
    bool SetListSupportInterval(double v) { return m_listSupport.SetInterval(v); }
    bool SetListSupportMinimum(double v) { return m_listSupport.SetMinimum(v); }
    bool SetListSupportInside(double v) { return m_listSupport.SetInside(v); }
    bool SetListSupportOutside(double v) { return m_listSupport.SetOutside(v); }
    bool SetSeparatorInterval(double v) { return m_separator.SetInterval(v); }
    bool SetSeparatorMinimum(double v) { return m_separator.SetMinimum(v); }
    bool SetSeparatorInside(double v) { return m_separator.SetInside(v); }
    bool SetSeparatorOutside(double v) { return m_separator.SetOutside(v); }

    bool SetData(int plywoodSize, bool plywoodHorizontal, bool joistHorizontal, bool panelWooden, bool panelResinous,
                 bool centerBlank, bool frameCrosspiece, bool separator, bool beam, bool joist, bool sleeper,
                 bool support, bool listSupport, const RangeList* separatorRange, const RangeList* joistRange,
                 const RangeList* sleeperRange, const RangeList* supportRange, const RangeList* listSupportRange);

    // The deepest node of this tree that the face meets; false when this node refuses it.
    bool GetLayoutInfo(SModuleLayoutInfo*& rule, const SModuleLayoutFace& face);
    bool GetLayoutInfo(SModuleLayoutInfo*& rule, const SModuleLayout* layout);

    // Builds one of the three default trees under this root: 0 foundation
    // common, 1 general common, 2 decorative and fair-faced. joist and sleeper
    // are the pipe types of the plan option, cutSize its cut plywood size.
    void SetupDefault(int tree, int joist, int sleeper, int cutSize);

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar, int version);
    using SPArray<SModuleLayoutInfo>::Serialize;

protected:
    int FindPtr(const SModuleLayoutInfo* child) const;

private:
    double Effective(double SModuleLayoutInfo::* field) const;
    bool SetLimit(double SModuleLayoutInfo::* field, double v, double most);
    bool SetFlag(UINT bit, bool on) {
        m_nFlags = on ? m_nFlags | bit : m_nFlags & ~bit;
        return true;
    }
    void CopyData(const SModuleLayoutInfo& o);
    void CopyChildren(const SModuleLayoutInfo& o);
    void Exchange(CArchive& ar, int version, bool old, int depth);

    int m_nFaceType = 0x7fffffff;
    int m_nParts = 0x7fffffff;
    double m_dBreadth = 0;
    double m_dLength = 0;
    double m_dThickness = 0;
    double m_dGradient = 0;
    int m_nPlywoodSize = 0x7fffffff;
    RangeList m_separator;
    RangeList m_joist;
    RangeList m_sleeper;
    RangeList m_support;
    RangeList m_listSupport;
    SModuleLayoutInfo* m_pParent = nullptr;
    UINT m_nFlags = 0;
};
