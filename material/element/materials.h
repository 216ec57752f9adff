// SMaterials: the elements of one building. It owns them, hands out their
// material IDs, finds them by ID, floor, kind and parent, keeps their solids
// filed by solid kind, makes new elements by base parts code and type (the
// element factory), keeps the defaults for the next element drawn, brings
// every element up to date after loading or a change, and stores them.
#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "material/element/material.h"
#include "object/solids.h"

class SList;
class SView;

// The first floor of the floor list (all types, list order); none without one.
DWORD FirstFloorOf(const SList* list);

// The link between an element and the underlay it was traced from. The
// drawing reads only the material ID and the key (the underlay's ID); the
// editing state keeps the element's point when linked and two further
// points with their marks (zero and false when it makes a link).
struct UnderlayMaterial {
    DWORD materialID = 0x7fffffffu;
    DWORD key = 0x7fffffffu;
    GPoint3d point;
    GPoint3d point2;
    bool flag2 = false;
    GPoint3d point3;
    bool flag3 = false;
};

// What a store of the elements could not write and left out of the bytes
// only (the elements in memory stay as they were): live openings without a
// host, live elements beside a later live one of their ID, and the next ID
// when a live ID is at or above it (the bytes carry one above every written
// ID, so that the file opens).
struct SMaterialsLeftOut {
    std::vector<DWORD> openings;  // material IDs, sorted
    std::vector<DWORD> twins;     // material IDs, sorted (one entry per element left out)
    DWORD nextID = 0;             // the container's next ID
    DWORD writtenNextID = 0;      // the next ID the bytes carry
    bool empty() const { return openings.empty() && twins.empty() && nextID == writtenNextID; }
    // The openings and twins in one sorted list.
    std::vector<DWORD> Elements() const {
        std::vector<DWORD> all(twins);
        all.insert(all.end(), openings.begin(), openings.end());
        std::sort(all.begin(), all.end());
        return all;
    }
    bool operator==(const SMaterialsLeftOut&) const = default;
};

// One way a building's elements are not whole ("live": not IsDelete()).
struct SMaterialsBreach {
    enum Kind {
        kIDNotBelowNext,      // a live element's ID at or above the next ID
        kIDHeldTwice,         // a live element holding the ID of a later live element
        kOpeningWithoutHost,  // a live opening that HostsOpening finds no host for
        kChildrenMismatch,    // a children array and the parent IDs disagree (edited state only)
        kFloorMapMisfiled,    // a live element not filed once under its own floor, or the floor
                              // map naming what it should not (edited state only; ID kNone when
                              // the entry is not an element of the container)
    };
    Kind kind;
    DWORD materialID;
    bool operator==(const SMaterialsBreach&) const = default;
};

// What besides the container holds elements of the building that can come
// back into it (the undo history of an editing state, the copies it can
// paste). The container asks every holder set on it along with its own
// elements whether a row marked deleted is still used, and tells it when
// the container was brought up to date. A holder leaves its container when either of them goes.
class SMaterialsHolder {
public:
    SMaterialsHolder() = default;
    virtual ~SMaterialsHolder();
    SMaterialsHolder(const SMaterialsHolder&) = delete;
    SMaterialsHolder& operator=(const SMaterialsHolder&) = delete;

    // Holds for the container (null: for none), leaving the one before.
    void HoldFor(SMaterials* ms);
    SMaterials* GetHeldFor() const { return m_pHeldFor; }

    // As the container's own elements answer it: the marks of the rows
    // that the elements held for ms use are cleared; true when one was set.
    virtual bool CancelDeleteList(SMaterials& ms);
    // ms is about to be brought up to date (PostUpdateAll,
    // PostUpdateByChangeIds), and was.
    virtual void Refreshing(SMaterials& ms);
    virtual void Refreshed(SMaterials& ms);
    // Within a refresh the holder watches (SMaterials::WatchRefresh): m's
    // stored record is about to be written by the bring-up-to-date of `by`
    // (m itself, its parent, or an element whose code writes m); told once
    // per element and writer in a refresh, the first time before any write.
    virtual void Changing(SMaterials& ms, const SMaterial& m, const SMaterial& by);
    // The answer of copies kept apart from the container: the copies of
    // elements of ms clear the marks of the rows they use (copies of another
    // container's elements are left alone); true when one was set.
    static bool CancelDeleteList(const SPArray<SMaterial>& copies, const SMaterials& ms);

private:
    friend class SMaterials;
    SMaterials* m_pHeldFor = nullptr;
};

class SMaterials : public CObject {
    DECLARE_SERIAL(SMaterials)

public:
    static constexpr DWORD kNone = 0x7fffffffu;
    static constexpr DWORD kRecordVersion = 102;
    static constexpr int kAnyKind = 29;
    static constexpr int kKinds = 28;        // default list IDs, base parts codes 0..27
    static constexpr int kHollowOutStates = SHollowOutStates::kDefaultCount;

    SMaterials();
    ~SMaterials() override;
    SMaterials(const SMaterials&) = delete;
    SMaterials& operator=(const SMaterials& o);

    // ---- life cycle ----
    void Setup(SList* list);
    SList* List() const { return m_pList; }

    // ---- the element factory ----
    // The element classes enter themselves here: the class made for a code
    // and type (type -1: any type) and the class family a code selects.
    static void RegisterMadeClass(int baseParts, int type, const CRuntimeClass* made);
    static void RegisterFamily(int baseParts, const CRuntimeClass* family);
    // The class made for a code and type; null when none (also for the
    // kinds whose classes are not built yet).
    static const CRuntimeClass* GetMadeClass(int baseParts, int type);
    static const CRuntimeClass* GetMaterialClass(int baseParts);
    SMaterial* MakeMaterial(int baseParts, int type, DWORD floorID, DWORD listID);
    SMaterial* MakeDefaultMaterial();
    DWORD New(const SRadian& angle);
    DWORD NewDrain(const SRadian& angle);

    // ---- lookups ----
    SMaterial* operator[](DWORD id);
    const SMaterial* operator[](DWORD id) const;
    SPArray<SMaterial> operator[](const SArray<DWORD>& ids);
    void GetMaterials(SPArray<SMaterial>& out, const SArray<DWORD>& ids);
    SMaterial* GetDataByIndex(int i) const { return m_Materials.GetAt(i); }
    int GetSize() const { return static_cast<int>(m_Materials.GetSize()); }
    int GetIDs(SArray<DWORD>& ids, int baseParts, DWORD floorID) const;
    SArray<DWORD> GetIDs(int baseParts, DWORD floorID) const;
    // The elements of the kind on the floor (and those on no floor; every
    // floor when floorID is kNone), in container order. While a refresh pass
    // runs, through one index per kind built at its first question.
    int GetMaterials(SPArray<SMaterial>& out, int baseParts, DWORD floorID) const;
    int GetChildIDs(SArray<DWORD>& ids, DWORD parentID) const;
    SArray<DWORD> GetChildIDs(DWORD parentID) const;
    int GetChilds(SPArray<SMaterial>& out, DWORD parentID) const;
    DWORD GetFirstMaterialID(const SView& view, const CPoint& point, const CRuntimeClass* cls, DWORD floorID) const;
    DWORD GetNextMaterialID() const { return m_dwNextID; }
    const SObjects& GetObjects(int kind) const { return m_Objects[kind]; }
    // The elements of a floor (kNone: those without floor); null when none.
    const std::vector<SMaterial*>* GetFloorData(DWORD floorID) const;

    // ---- hit testing (materials_hit.cpp) ----
    // The material IDs of the elements hit, in container order. The point
    // test runs on the calling thread; the rectangle tests split the element
    // array into one chunk per hardware thread and join the chunks' results
    // in order. Code 29 selects every element that builds a body.
    SArray<DWORD> IsHit(const SView& view, const CPoint& point) const;
    SArray<DWORD> IsHit(const SView& view, const CPoint& point, int baseParts, DWORD floorID) const;
    SArray<DWORD> IsHit(const SView& view, const CRect& rect) const;
    SArray<DWORD> IsHit(const SView& view, const CRect& rect, int baseParts, DWORD floorID) const;
    // Elements wholly inside the rectangle, without the underlay rules.
    SArray<DWORD> IsHit2(const SView& view, const CRect& rect, DWORD floorID, int baseParts) const;
    struct HitChunk {
        int begin;
        int end;  // not included
    };
    // The chunks of n elements over a number of threads (0 or 1: one chunk).
    static std::vector<HitChunk> HitChunks(int n, unsigned threads);
    // The thread count the rectangle tests split for; -1 asks the system.
    static int s_nHitThreads;

    // ---- drawing and editing in a view (materials_draw.cpp) ----
    // Draws a floor (kNone: all floors): the solids into the view's buffer
    // when it is invalid, the buffer into the context, then each visible
    // element's overlay. Solids of the selected code come last at full colour.
    void Draw(CDC* dc, SView* view, DWORD floorID) const;
    void Draw(CDC* dc, SView* view, DWORD floorID, int selected) const;
    // Draws the elements named by the records carrying the key.
    void DrawMaterialUnderlay(CDC* dc, SView* view, DWORD floorID, std::vector<UnderlayMaterial> records,
                              DWORD key) const;
    // Moves the point onto the nearest-found section line of a bearing wall of
    // the floor within the hit size, keeping its depth in the view; false and
    // both untouched when no line is close enough.
    bool CheckSnapPointToLine(SView* view, DWORD floorID, GPoint3d& point, SLine3d& line) const;
    // Gathers the intersections of one element with the others of its floor;
    // true when it has any.
    bool FindIntersectionMaterial(const SView& view, DWORD floorID, DWORD materialID);
    // How many times the drawing read the solid lists (the buffer refills).
    int GetSolidListReads() const { return m_nSolidListReads; }

    // ---- defaults for new elements ----
    int GetDefaultBaseParts() const { return m_nDefaultBaseParts; }
    int GetDefaultType() const { return m_nDefaultType; }
    DWORD GetFloorID() const { return m_dwFloorID; }
    const CRuntimeClass* GetDefaultClass() const { return GetMaterialClass(m_nDefaultBaseParts); }
    bool SetDefault(int baseParts, int type);
    bool SetFloorID(DWORD id);
    DWORD GetListID() const;
    bool SetListID(DWORD id);
    SArray<DWORD> GetListIDs() const;
    CStringW GetListName(DWORD listID) const;
    CStringW GetListSize(DWORD listID) const;
    CStringW GetListName() const { return GetListName(GetListID()); }
    CStringW GetListSize() const { return GetListSize(GetListID()); }
    const SMaterial* GetPrototype() const { return m_pPrototype; }

    // ---- adding and removing ----
    DWORD Add(SMaterial* m);
    void Add(SPArray<SMaterial>& ms);
    void Attach(SPArray<SMaterial>& ms);
    void RemoveAt(DWORD id);
    void RemoveAt(const SArray<DWORD>& ids);
    // Puts m in the place of the element with m's material ID (solid lists,
    // floor map and children arrays follow) and returns the element it
    // replaced, which is not deleted; null and nothing done when none.
    SMaterial* Replace(SMaterial* m);
    void RemoveAll();

    // ---- keeping things current ----
    void UpdateObjectList(SMaterial* m);
    void BuildFloorDataMap();
    void PostUpdateAll();
    void PostUpdateByChangeIds(std::vector<DWORD> ids);
    // A holder told that a refresh begins asks to be told, in that refresh,
    // of each element whose stored record the refresh may write, before it
    // does (SMaterialsHolder::Changing): the element it brings up to date,
    // the children it hands its base, and an element one of them writes
    // (SMaterial::WillChange).
    void WatchRefresh() { m_bWatched = true; }
    // m's stored record is about to be written in the refresh that runs, by
    // the code of `by` (m itself brought up to date, its parent, or an
    // element that writes it).
    void Changing(const SMaterial& m, const SMaterial& by) {
        if (m_bWatched) TellChanging(m, by);
    }
    // Whether a row marked deleted is still used, by an element or by what
    // a holder holds (the marks of those rows are cleared).
    bool CancelDeleteList();
    // The holders set on the container (SMaterialsHolder::HoldFor), in the
    // order they joined; a copy of the container takes none of them.
    const std::vector<SMaterialsHolder*>& GetHolders() const { return m_Holders; }

    // ---- wholeness (materials_whole.cpp) ----
    // Every way the elements are not whole, in container order per check.
    // The reader refuses a file and the store leaves out of its bytes what
    // edited = false finds; edited = true adds what only the editing state
    // keeps (children arrays, floor map).
    std::vector<SMaterialsBreach> FindBreaches(bool edited) const;
    // The one rule for an opening's host, as the editing state keeps it and
    // the store, the reader and the editing checks ask it: the host is the
    // live element of the opening's parent ID that lookups find (the last
    // live one), a wall, on whatever floor it stands. host: that element
    // (null when there is none).
    bool HostsOpening(const SMaterial* host) const;

    // ---- storage ----
    // Storing writes only live elements and changes nothing in memory (the
    // order of the elements, their states and the next ID stay): what it
    // cannot write is left out of the bytes only, never the reason to refuse
    // the store: a live opening without host (HostsOpening), the earlier of
    // two live elements of one ID; a live ID at or above the next ID makes
    // the bytes carry a next ID above it. GetLeftOutOnStore names them.
    // The side arrays (underlays, extended materials and others records)
    // are filled for the project store.
    void Serialize(CArchive& ar) override;
    // What the last store left out of its bytes, for the caller to show the
    // user; GetDroppedIDs: its openings and twins in one sorted list.
    const SMaterialsLeftOut& GetLeftOutOnStore() const { return m_LeftOut; }
    std::vector<DWORD> GetDroppedIDs() const { return m_LeftOut.Elements(); }
    // Of elements sharing one ID only the last (the one every lookup finds)
    // stays; the others are removed. The number removed.
    int KeepLastOfEachID();
    // The reader's rule for elements sharing one ID. The writers leave such
    // twins of one element only: the undo history recreates a deleted
    // element as a copy of its own class beside the deleted remains, which
    // older stores wrote too (and which may differ from the copy in anything
    // edited since). Twins all of one class are merged as KeepLastOfEachID
    // merges them and counted (GetMergedTwins); twins of different classes
    // are no writer's: -1, and nothing changes.
    int MergeTwins();
    // How many elements the last MergeTwins removed (0 for a container read
    // without twins, or not read).
    int GetMergedTwins() const { return m_nMergedTwins; }
    // Whether the elements read keep what the writer always keeps (no breach
    // of FindBreaches (false) but IDs held twice, which MergeTwins
    // settles): every element parked as an extended material a bearing wall
    // or an opening hosted by one, every parked underlay an underlay.
    bool HoldsStoredLinks() const;
    // What the last store parked for the project store.
    SPArray<SMaterial>& GetUnderlayArray() { return m_Underlays; }
    SPArray<SMaterial>& GetExtendMaterialArray() { return m_ExtendMaterials; }
    SPArray<CObject>& GetExtendOthersArray() { return m_ExtendOthers; }

    // Used by the element base.
    void RemoveFromFloorMap(SMaterial* m);
    // m changed its floor from `from`: when the floor map held it there, it
    // is filed under its own floor instead.
    void RefileFloor(SMaterial* m, DWORD from);
    // Every element's children array built anew from the parent IDs (in
    // container order), as a refresh of all elements leaves it.
    // arraysEmpty: every array is empty already (elements just read), so
    // only the links are made.
    void RelinkChildren(bool arraysEmpty = false);
    // While a refresh of all elements runs, the children of parentID (the
    // elements that had it as parent when the pass began or since the
    // container last changed), in container order; false outside a pass.
    bool GetPassChildren(DWORD parentID, const std::vector<SMaterial*>*& children);
    // The pass indexes are built anew at their next question (an element
    // changed its floor or parent, or the container changed).
    void ForgetPassIndexes() {
        m_bPassChildren = false;
        m_bPassKinds = false;
        m_PassIndexes.clear();
        if (++m_nPassGeneration == 0) m_nPassGeneration = 1;
    }
    // What an element family works out once in a refresh pass for others to
    // look up (one per key), dropped with the pass indexes. Null outside a
    // pass, while lookups scan, or when nothing was kept under the key.
    struct PassIndex {
        virtual ~PassIndex() = default;
    };
    PassIndex* GetPassIndex(int key) const {
        if (GetPassGeneration() == 0) return nullptr;
        const auto it = m_PassIndexes.find(key);
        return it == m_PassIndexes.end() ? nullptr : it->second.get();
    }
    // Kept only while a pass runs (and lookups use the indexes).
    void SetPassIndex(int key, std::unique_ptr<PassIndex> index) {
        if (GetPassGeneration() != 0) m_PassIndexes[key] = std::move(index);
    }
    // While a refresh pass runs (and lookups use the indexes), a number that
    // changes whenever the pass indexes are dropped: what an element works
    // out once in a pass holds while the number stays the same. 0 outside.
    unsigned GetPassGeneration() const { return m_nPassDepth > 0 && !s_bScanLookups ? m_nPassGeneration : 0; }

    // Lookups by ID and the children of an element scan the container
    // instead of using the indexes, and loaded solids are filed one by one
    // (to compare both).
    static bool s_bScanLookups;

    // Everything refreshed while one lives finds its children through one
    // index of the container (built at the first lookup; passes nest).
    class UpdatePass {
    public:
        explicit UpdatePass(SMaterials& ms);
        ~UpdatePass();
        UpdatePass(const UpdatePass&) = delete;
        UpdatePass& operator=(const UpdatePass&) = delete;

    private:
        SMaterials& m_Materials;
    };

private:
    // The kind and floor filters shared by the hit tests.
    enum class HitMode { kPoint, kSelect, kPlain };
    bool PassesHitFilter(const SMaterial& m, const SView& view, int baseParts, DWORD floorID, HitMode mode,
                         int variant) const;
    int Find(DWORD id) const;
    SMaterial* Lookup(DWORD id) const;
    // After the element array changed other than by the steps below.
    void Reindex();
    // m was appended to the element array / is about to leave it.
    void Indexed(SMaterial* m);
    void Unindexed(SMaterial* m);
    void FileSolids(const SPArray<SMaterial>& ms);
    // Files the solids of elements just loaded or copied, per kind in
    // element order, as one Add each would.
    void FileLoaded(std::vector<SObject*> (&solids)[4]);
    void AddToFloorMap(SMaterial* m);
    // Takes m off the floor map under floorID; whether it was filed there.
    bool Unfile(SMaterial* m, DWORD floorID);
    void FileNewObjects(SMaterial* m);
    void PostUpdateOne(int index);
    void Store(CArchive& ar);
    void Load(CArchive& ar);
    void ClearExtendOthers();

    void RemoveIndex(int i);
    // Whether two elements hold one ID (the index has fewer entries than
    // there are elements).
    bool SharesIDs() const;
    // Every holder is told that an update of the container begins or ended
    // (Refreshing, Refreshed).
    void TellHolders(void (SMaterialsHolder::*tell)(SMaterials&));
    friend class SMaterialsHolder;
    std::vector<SMaterialsHolder*> m_Holders;  // not owned
    // Whether a holder watches the refresh that runs, and the elements it
    // was told of.
    void TellChanging(const SMaterial& m, const SMaterial& by);
    void EndWatch();
    bool m_bWatched = false;
    std::unordered_set<unsigned long long> m_Told;  // element ID << 32 | writer ID
    SMaterialsLeftOut m_LeftOut;
    int m_nMergedTwins = 0;
    SPArray<SMaterial> m_Underlays;
    SPArray<SMaterial> m_ExtendMaterials;
    SPArray<CObject> m_ExtendOthers;  // owned
    std::unordered_map<DWORD, std::vector<SMaterial*>> m_FloorMap;
    // Which (floor, element) pairs the floor map holds, so that filing an
    // element again costs no pass over its floor's list: a table with open
    // addressing and linear probing (a slot without element is free).
    struct FloorMember {
        DWORD floorID = 0;
        const SMaterial* m = nullptr;
    };
    std::vector<FloorMember> m_FloorMembers;
    size_t m_nFloorMembers = 0;
    // False when the pair was there already.
    bool InsertFloorMember(DWORD floorID, const SMaterial* m);
    void EraseFloorMember(DWORD floorID, const SMaterial* m);
    void ClearFloorMembers();
    SList* m_pList = nullptr;
    int m_nDefaultBaseParts = kAnyKind;
    int m_nDefaultType = 0;
    DWORD m_dwFloorID = kNone;
    DWORD m_dwDefaultListIDs[kKinds];
    SMaterial* m_pPrototype = nullptr;
    DWORD m_dwNextID = 0;
    SPArray<SMaterial> m_Materials;
    SObjects m_Objects[4];
    mutable int m_nSolidListReads = 0;
    // The last element of each ID, kept up by every change of the container
    // (lookups only read it, also from several threads at once).
    std::unordered_map<DWORD, SMaterial*> m_IDIndex;
    // The children of each parent ID while a refresh pass runs.
    std::unordered_map<DWORD, std::vector<SMaterial*>> m_PassChildren;
    int m_nPassDepth = 0;
    unsigned m_nPassGeneration = 1;
    bool m_bPassChildren = false;
    // The elements of each kind asked for while a refresh pass runs: all of
    // them, and per floor those of the floor merged with those of no floor.
    struct PassKind {
        std::vector<SMaterial*> all;
        std::vector<SMaterial*> noFloor;
        std::unordered_map<DWORD, std::vector<SMaterial*>> byFloor;
    };
    const PassKind& GetPassKind(int baseParts, const CRuntimeClass* cls) const;
    mutable std::unordered_map<int, PassKind> m_PassKinds;
    mutable bool m_bPassKinds = false;
    std::unordered_map<int, std::unique_ptr<PassIndex>> m_PassIndexes;
};
