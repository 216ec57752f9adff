// The page trees of a statement: groups (plain, by span, by floor) and the
// pages under them. A group owns its children. Every node is checked when it
// is made; a group counts as checked when any of its children is.
#pragma once

#include "morv/containers.h"
#include "platform/core/afx.h"

// Any span, floor, part or kind; no ID.
inline constexpr DWORD kAnyPageID = 0x7fffffff;

class SPageMaps;

class SPageMap : public CObject {
    DECLARE_DYNAMIC(SPageMap)

public:
    explicit SPageMap(int id = 0) : m_nID(id) {}
    SPageMap(const SPageMap&) = delete;
    SPageMap& operator=(const SPageMap&) = delete;
    ~SPageMap() override = default;

    // A leaf's own mark.
    virtual bool IsChecked() const { return m_bChecked; }
    // The span (floor) of the nearest span (floor) group at or above the
    // node; kAnyPageID when there is none.
    virtual DWORD GetSpanID() const;
    virtual DWORD GetFloorID() const;
    // The top node of the node's tree.
    virtual SPageMap* GetRoot();
    virtual bool IsGroup() const { return false; }

    SPageMaps* GetParent() const { return m_pParent; }
    void SetChecked(bool checked) { m_bChecked = checked; }
    int GetID() const { return m_nID; }

    SPageMaps* m_pParent = nullptr;
    HTREEITEM m_hItem = nullptr;
    bool m_bChecked = true;
    // Part code, title type or list kind.
    int m_nID = 0;
    // Set when the page is measured.
    int m_nPageCount = 0;
    int m_nFirstPage = 0;
};

// The leaf pages a query collects, in tree order; borrowed from the tree.
using SPageList = SArray<SPageMap*>;

class SPageMaps : public SPageMap {
    DECLARE_DYNAMIC(SPageMaps)

public:
    explicit SPageMaps(int id = 0) : SPageMap(id) {}
    ~SPageMaps() override;

    bool IsChecked() const override;
    bool IsGroup() const override { return true; }

    // Appends the child (taking it), sets its parent and returns its index;
    // -1 for a null child.
    int Add(SPageMap* child);
    int GetSize() const { return static_cast<int>(m_Children.GetSize()); }
    SPageMap* GetAt(int index) const { return m_Children.GetAt(index); }
    void RemoveAll();

    // The leaf pages under the span and floor groups that match: kAnyPageID,
    // or a group that has no such ID, matches any. A plain group collects
    // only through its sub-groups; span and floor groups also add their own
    // leaves. With checkedOnly, unchecked groups and leaves are passed over.
    SPageList GetPages(DWORD spanID, DWORD floorID, bool checkedOnly) const;
    // The floor (span) groups of that ID (kAnyPageID: all of them) anywhere
    // under the node.
    SPageList GetFloorPages(DWORD floorID, bool checkedOnly) const;
    SPageList GetSpanPages(DWORD spanID, bool checkedOnly) const;
    // The statement or entity page with that id under that span and floor.
    SPageMap* FindPage(DWORD spanID, DWORD floorID, int id, bool checkedOnly) const;
    // The first summary page among the direct children.
    class STitlePage* GetTitlePage() const;

    // Whether the group itself passes a span and floor filter.
    virtual bool Matches(DWORD spanID, DWORD floorID) const;
    // Whether the group adds the leaves directly under it.
    virtual bool CollectsLeaves() const { return false; }

private:
    void CollectPages(SPageList& out, DWORD spanID, DWORD floorID, bool checkedOnly) const;
    template <class T>
    void CollectGroups(SPageList& out, DWORD id, bool checkedOnly) const;

    SPArray<SPageMap> m_Children;
};

// A summary page of title type 0 to 5.
class STitlePage : public SPageMap {
    DECLARE_DYNAMIC(STitlePage)
public:
    explicit STitlePage(int type = 0) : SPageMap(type) {}
};

// The contents page.
class SIndexPage : public SPageMap {
    DECLARE_DYNAMIC(SIndexPage)
public:
    explicit SIndexPage(int id = 0) : SPageMap(id) {}
};

// The group of one floor.
class SFloorPage : public SPageMaps {
    DECLARE_DYNAMIC(SFloorPage)
public:
    explicit SFloorPage(DWORD floorID = kAnyPageID) : SPageMaps(0), m_dwFloorID(floorID) {}
    DWORD GetFloorID() const override { return m_dwFloorID; }
    bool Matches(DWORD spanID, DWORD floorID) const override;
    bool CollectsLeaves() const override { return true; }
    DWORD m_dwFloorID;
};

// The group of one span.
class SSpanPage : public SPageMaps {
    DECLARE_DYNAMIC(SSpanPage)
public:
    explicit SSpanPage(DWORD spanID = kAnyPageID) : SPageMaps(0), m_dwSpanID(spanID) {}
    DWORD GetSpanID() const override { return m_dwSpanID; }
    bool Matches(DWORD spanID, DWORD floorID) const override;
    bool CollectsLeaves() const override { return true; }
    DWORD m_dwSpanID;
};

// The pages of one kind of statement content; the id is their part code,
// list kind or record selector.
#define KIV_DECLARE_PAGE(name)                        \
    class name : public SPageMap {                    \
        DECLARE_DYNAMIC(name)                         \
    public:                                           \
        explicit name(int id = 0) : SPageMap(id) {}   \
    };

KIV_DECLARE_PAGE(SStatementPage)
KIV_DECLARE_PAGE(SOpeningPage)
KIV_DECLARE_PAGE(SDrainPage)
KIV_DECLARE_PAGE(SEntityPage)
KIV_DECLARE_PAGE(SExcavationPage)
KIV_DECLARE_PAGE(SBackFillPage)
KIV_DECLARE_PAGE(SHeapFillPage)
KIV_DECLARE_PAGE(SLevelingGroundPage)
KIV_DECLARE_PAGE(SBrokenStonePage)
KIV_DECLARE_PAGE(SLevelingConcretePage)
KIV_DECLARE_PAGE(SUnderSlabPage)
KIV_DECLARE_PAGE(SRubblePage)
KIV_DECLARE_PAGE(SGirderBottomPage)
KIV_DECLARE_PAGE(SSheathingPage)

#undef KIV_DECLARE_PAGE
