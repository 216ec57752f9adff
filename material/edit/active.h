// SActive: the editing state over the elements of one building model. It
// keeps which elements are being edited (the active set) and which of them
// and which of its handles has the focus, the element counts by count class,
// the copies taken before a drag, the copy, mirror and child copy buffers,
// the links between elements and the underlay they were traced from, and
// the undo history. The editing program calls Setup whenever the model
// changes and then the operations below in the order the user's actions
// dictate; every change of the model is recorded as an undo step.
#pragma once

#include <vector>

#include "material/edit/undodata.h"
#include "material/element/materials.h"
#include "object/angle.h"
#include "object/gframe2d.h"
#include "object/lines.h"
#include "object/point.h"
#include "object/vector.h"
#include "platform/core/cstring.h"
#include "platform/gfx/dc.h"

class SDocument;
class SView;
struct UnderlayInfo;

// A polyline point with its two offset points (the offset strip).
struct OffsetPoint {
    GPoint2d first;
    GPoint2d second;
    GPoint2d centre;
};

class SActive {
    friend class kivUndoData;
    friend class SUndoData;

public:
    static constexpr DWORD kNone = 0x7fffffffu;
    static constexpr DWORD kElementPick = 0x3000000u;
    static constexpr int kCountClasses = 5;
    static constexpr int kCopyModifier = 8;  // flags bit of the copy modifier

    // The three points of an arc taken from the underlay.
    struct ArcUnderlayMt {
        GPoint3d p0, p1, p2;
    };
    // A line taken from the underlay with its intermediate points.
    struct LineUnderlayMt {
        GPoint3d start, end;
        std::vector<GPoint3d> points;
    };

    SActive();
    ~SActive();
    SActive(const SActive&) = delete;
    SActive& operator=(const SActive&) = delete;

    void Setup(SMaterials* materials, SDocument* document);
    SMaterials* GetMaterials() const { return m_pMaterials; }
    SDocument* GetDocument() const { return m_pDocument; }

    // ---- state read by the editing program ----
    int GetSize() const { return static_cast<int>(m_ActiveIDs.GetSize()); }
    SMaterial* operator[](DWORD id);
    const SMaterial* operator[](DWORD id) const;
    const SArray<DWORD>& GetActiveIDs() const { return m_ActiveIDs; }
    SArray<DWORD> GetIDs(int baseParts) const;
    SArray<DWORD> GetStackIDs() const;
    SArray<DWORD> GetUpdateIDs() const;
    int GetMaterialCount(int cls) const;
    void IncreaseMaterial(int cls);
    void DecreaseMaterial(int cls);
    void ResetMaterialCounts();
    SMaterial* GetFocusMaterial();
    const SMaterial* GetFocusMaterial() const;
    GPoint3d GetFocusPoint() const;
    bool IsMaterialFocus() const { return SMaterial::IsMaterialID(m_dwFocusPickID); }
    DWORD GetFocusID() const { return m_dwFocusID; }
    DWORD GetFocusPickID() const { return m_dwFocusPickID; }
    DWORD GetAnchorID() const { return m_dwAnchorID; }
    bool IsNewPending() const { return m_bNewPending; }
    bool IsSelectEnabled() const { return m_bSelectRecording; }
    const SUndoData& GetUndoData() const { return m_Undo; }

    // ---- focus ----
    void SetFocus(DWORD id);
    void SetFocus(DWORD id, DWORD pick);
    void SetFocus(DWORD id, DWORD pick, DWORD anchor);
    void SetFocusID(DWORD pick);
    void SetFocusID(DWORD pick, DWORD anchor);

    // ---- the active set ----
    void Add(DWORD id);
    void Add(SMaterial* m);
    void Add(const SArray<DWORD>& ids);
    void RemoveAt(DWORD id);
    void RemoveFocus() { RemoveAt(m_dwFocusID); }
    void RemoveAll();
    void CancelMaterial();
    void Delete();
    void EnableSelect(bool on) { m_bSelectRecording = on; }
    void SetFlagRealTimeUnderlay(bool on) { m_bRealTimeUnderlay = on; }
    bool IsRealTimeUnderlay() const { return m_bRealTimeUnderlay; }

    // ---- undo ----
    bool CanUndo() const { return m_Undo.CanUndo(); }
    bool CanRedo() const { return m_Undo.CanRedo(); }
    bool Undo();
    void Redo();
    void UndoDataUnderlay() { m_Undo.StoreChanged(*this); }

    // ---- adding elements and groups ----
    DWORD AddNew(const SRadian& angle, const GPoint3d& point);
    DWORD AddNew(const SRadian& angle, const GPoint3d& point, double width, double height, const CStringW& name,
                 const UnderlayInfo& info);
    DWORD AddNewOp(const SRadian& angle, const GPoint3d& point);
    DWORD AddNewMtSnap(const SRadian& angle, const GPoint3d& point) { return AddNewOp(angle, point); }
    SArray<DWORD> AddNews(const SArray<SRadian>& angles, const GPoints3d& points);
    SArray<DWORD> AddNewsMt(const SArray<SRadian>& angles, const GPoints3d& points);
    SArray<DWORD> AddNews(const std::vector<std::vector<GPoint3d>>& lists);
    SArray<DWORD> AddNews(const SLines3d& lines);
    SArray<DWORD> AddNews(SMaterial** list, int n);
    SArray<DWORD> AddNewSlab(const std::vector<GFrame2d>& outlines, const SRadian& angle);
    DWORD InsertGroup(SMaterial* group, SMaterial** members, int n);
    void AddGroup(DWORD id);
    void AppendGroup(const SArray<DWORD>& ids, bool toggle);
    void RemoveGroup(DWORD id);
    SArray<DWORD> ReplaceMaterials(SMaterial** news, int n, const SArray<DWORD>& deleteIDs);
    void ReplaceMaterials(SMaterial* m);
    bool CanFillMaterial() const;
    void SetFillTargets(const SArray<DWORD>& ids) { m_FillTargets.Copy(ids); }
    std::vector<const SMaterial*> GetFillTargetMaterials() const;
    SMaterial* CopyMaterial(int i);

    // ---- underlay-linked elements ----
    void SetUnderlayLinking(bool on) { m_bUnderlayLinking = on; }
    bool IsUnderlayLinking() const { return m_bUnderlayLinking; }
    void SetUnderlayID(DWORD id) { m_dwUnderlayID = id; }
    DWORD GetUnderlayID() const { return m_dwUnderlayID; }
    std::vector<UnderlayMaterial>& UnderlayLinks() { return m_UnderlayLinks; }
    std::vector<UnderlayMaterial>& LiveUnderlayLinks() { return m_LiveUnderlayLinks; }
    std::vector<UnderlayMaterial>& RemovedUnderlayLinks() { return m_RemovedUnderlayLinks; }
    std::vector<UnderlayMaterial>& SpareUnderlayLinks() { return m_SpareUnderlayLinks; }
    const SPArray<SMaterial>& GetMoveCopies() const { return m_MoveCopies; }
    DWORD AddNewMtArc(const SView& view, DWORD underlayID, bool ignored, ArcUnderlayMt arc);
    DWORD AddUnderlaySlab(std::vector<GPoint3d> points, DWORD underlayID);
    DWORD AddUnderlayWalls(std::vector<LineUnderlayMt> lines, const SView& view, DWORD underlayID, bool withPoints);
    void ULNew(const SArray<DWORD>& ids);
    void ULEdit(const SArray<DWORD>& ids);
    bool ULUpdateMTCopy(const GPoint3d& ignored, SMaterial* underlay);
    void DeleteMaterialUL(DWORD newUnderlayID);

    // ---- hit tests, focus drawing and property edits ----
    DWORD IsHit(const SView& view, const GPoint2d& device, DWORD floorID, bool focus, DWORD* elementID);
    void FocusDraw(CDC* dc, const SView& view, DWORD floorID) const;
    // The colour FocusDraw gives a handle at p on the floor: the text colour,
    // red within 0.1 of a solid point on the floor, light yellow within 1.0.
    COLORREF HandleColor(const GPoint3d& p, DWORD floorID) const;
    void SelectText(DWORD pick, const SView& view);
    int GetEditMode() const;
    bool SetEditMode(int mode);
    bool AddPoint(DWORD pick, const SView& view, const CPoint& cursor);
    bool RemovePoint(DWORD pick, const SView& view, const CPoint& cursor);
    bool SetCurve(DWORD pick, const SView& view, const CPoint& cursor);
    bool SetRadius(DWORD pick, double r);
    bool SetRatio(DWORD pick, double r);
    bool SetSlopeType(int type);
    bool SetSlopeAngle(const SRadian& angle);
    bool SetSlopeValue(double value);
    double GetRadius(DWORD pick) const;
    double GetRatio(DWORD pick) const;
    int GetSlopeType() const;
    SRadian GetSlopeAngle() const;
    double GetSlopeValue() const;
    bool SetTopHeight(double h);
    bool SetBottomHeight(double h);
    SRadian GetAngle() const;
    void SetAngle(const SRadian& angle);
    void SetAngle(const SRadian& angle, const GPoint2d& pivot);
    // Gives the focus element's family among the active elements the row;
    // true when an element's row changed (then the change is recorded).
    bool SetListID(DWORD listID);

    // ---- moving and releasing ----
    bool Select(DWORD pick, const SView& view, const CPoint& cursor, int flags);
    void SetPreMoveData();
    void CopyPreMoveData();
    bool MoveTo(const GPoint3d& point, int flags);
    bool MoveBy(const GPoint3d& delta);
    void AdjustPointOnLine(const SView& view, GPoint3d& point, const SLine3d& line);
    bool ReleaseMove(const GPoint3d& point, int flags);
    bool Cancel();
    void Release();
    const SPArray<SMaterial>& GetPreMoveData() const { return m_PreMove; }

    // ---- copy, paste and mirror ----
    bool SetCopyData(SPArray<SMaterial>& target);
    bool Copy() { return SetCopyData(m_CopyBuffer); }
    bool CopyOriginMirror() { return Copy(); }
    bool CopyChildMaterial() { return SetCopyData(m_ChildCopy); }
    bool CanPaste() const { return m_CopyBuffer.GetSize() > 0; }
    bool MakeCopyData(SPArray<SMaterial>& source, DWORD floorID);
    bool Paste(DWORD floorID);
    bool CanPasteChildMaterial(const SView& view, const CPoint& cursor, DWORD floorID);
    bool PasteChildMaterial(const SView& view, const CPoint& cursor, DWORD floorID);
    // The mirror images of the copy buffer's elements about the line a-b
    // (normal: the view's, (0, 0, 1) in the plan) into the mirror buffer:
    // underlays and what builds no body are left out (a group itself too),
    // the members of a group stand alone where they stood, and an opening
    // or a drain comes only with its host.
    bool PreMirror(DWORD ignored, const GPoint3d& a, const GPoint3d& b, const GVector3d& normal);
    bool SetMirrorData(SPArray<SMaterial>& target, const GPoint3d& a, const GPoint3d& b, const GVector3d& normal,
                       SPArray<SMaterial> source);
    std::vector<SMaterial*> PreMirror(const GPoint3d& a, const GPoint3d& b, const GVector3d& normal);
    bool CanMirror() const;
    // Pastes the mirror buffer (onto the floor, kNone: where each stands) as
    // one undo step; false when nothing was pasted.
    bool PasteMirror(DWORD floorID);
    bool MoveMirror(const GPoint3d& delta);
    bool MirrorGetFocusPoint(GPoint3d& point) const;
    SRadian GetAngleMirror() const;
    void SetAngleMirror(const SRadian& angle);
    void ClearMirror();
    const SPArray<SMaterial>& GetCopyBuffer() const { return m_CopyBuffer; }
    const SPArray<SMaterial>& GetMirrorBuffer() const { return m_MirrorBuffer; }
    const SPArray<SMaterial>& GetChildCopyBuffer() const { return m_ChildCopy; }

    // ---- explode, trim and cut ----
    bool CutJoint();
    bool DoExplodeSelectedMaterial();
    bool TrimMaterial(DWORD id, const GPoint3d& point);
    bool TrimMiddleMaterial(DWORD id, DWORD floorID);

    // ---- drains and the offset strip ----
    bool DivideDrainBySlabs();
    std::vector<GFrame2d> TrimFrameDrainBySlab(GFrame2d frame, const SMaterial* slab, const SMaterial* drain,
                                               bool refine);
    static std::vector<OffsetPoint> GetOffsetStrip(SLines3d& outline, const GFrame2d& frame, double offset1,
                                                   double offset2);
    // Per vertex of a polyline the unit offset direction and its mitre factor.
    struct VertexDirection {
        GVector2d dir;
        double factor = 1.0;
    };
    static std::vector<VertexDirection> VertexDirections(const GFrame2d& frame);

    // A copy of the element of its own runtime class (null when the class
    // cannot be made); it keeps the source's material ID and state bits.
    static SMaterial* Clone(const SMaterial& m);
    // Whether the element exists only on a host (an opening on its wall, a
    // drain on its slab): it goes with its host instead of standing alone.
    static bool IsHosted(const SMaterial& m);

private:
    SMaterials& Materials() { return *m_pMaterials; }
    const SMaterials& Materials() const { return *m_pMaterials; }
    SMaterial* Materials(int i);
    const SMaterial* Materials(int i) const { return m_Active.GetAt(i); }
    int Find(DWORD id) const;
    SMaterial* Model(DWORD id) const { return m_pMaterials ? (*m_pMaterials)[id] : nullptr; }

    // Focus, redraw and update bits, active set and count.
    void Enter(SMaterial* m);
    // A new element of the model's defaults placed by its first point; null
    // (and pick the element's answer) when refused.
    SMaterial* MakeNew(const SRadian& angle, const GPoint3d& point, DWORD& pick);
    // Focus and redraw bits, the active set (again: also when already
    // active), count and focus for each element of the IDs.
    void EnterLinked(const SArray<DWORD>& ids, bool again);
    // The focus, the active set and the counts emptied (element bits kept).
    void ClearActive();
    void ClearPreMove() { DeleteClones(m_PreMove); }
    static void DeleteClones(SPArray<SMaterial>& clones);
    void SetFocusFirst() { SetFocus(GetSize() > 0 ? m_ActiveIDs[0] : kNone); }
    // The active elements whose parent is not active themselves.
    std::vector<SMaterial*> FreeMaterials() const;
    SMaterial* SingleMaterial() const { return GetSize() == 1 ? m_Active.GetAt(0) : nullptr; }
    SMaterial* GroupOfTest() const;
    GPoint3d GetFitPoint(DWORD pick, const SView& view, const CPoint& cursor) const;
    bool IsHit(const SView& view, const GPoint2d& device, const SMaterial* element, DWORD pick) const;
    bool MoveChildMaterialTo(const SView& view, const CPoint& cursor);
    bool MakeCopyChildMaterialData(SPArray<SMaterial>& source, const SView& view, const CPoint& cursor,
                                   DWORD floorID);
    void Link(SMaterial* m, const GPoint3d& point, DWORD underlayID);
    // A copy just added whose parent was not copied with it: it joins that
    // parent when the parent stands live on the copy's floor; an opening or
    // a drain cannot stand without it (false: the copy must go); anything
    // else stands alone.
    bool AdoptOuterParent(SMaterial* copy);
    // The undo history's selection record takes the elements of the IDs as
    // they are before a group edit, with what hangs from them, so that
    // undoing the edit gives each its group back. The IDs it kept are
    // returned, for the record after the edit to take them as they are then
    // (redoing it moves each to its group, or out of it, again).
    SArray<DWORD> KeepMembersBefore(const SArray<DWORD>& ids);
    // A clone of a group member taken out of its group (which the model
    // holds) as the member would leave it; the clones hosted by it (among
    // clones) follow.
    void LeaveGroup(SMaterial* c, const SMaterial& group, SPArray<SMaterial>& clones);
    // Takes a copy just added out of the active set and the model again.
    void DropCopy(SMaterial* copy);
    // Restores the elements of the IDs from their kept fix points.
    void PutBackOpenings(const SArray<DWORD>& ids, const std::map<DWORD, SMaterial::ChildInfo>& kept);

    SPArray<SMaterial> m_MoveCopies;  // not owned
    std::vector<UnderlayMaterial> m_SpareUnderlayLinks;
    bool m_bUnderlayLinking = false;
    DWORD m_dwUnderlayID = kNone;
    std::vector<UnderlayMaterial> m_UnderlayLinks;
    std::vector<UnderlayMaterial> m_LiveUnderlayLinks;
    std::vector<UnderlayMaterial> m_RemovedUnderlayLinks;
    SArray<DWORD> m_FillTargets;
    SMaterials* m_pMaterials = nullptr;
    SDocument* m_pDocument = nullptr;
    SArray<DWORD> m_ActiveIDs;
    DWORD m_dwFocusID = kNone;
    DWORD m_dwFocusPickID = kNone;
    DWORD m_dwAnchorID = kNone;
    bool m_bNewPending = false;
    SPArray<SMaterial> m_Active;        // not owned
    SPArray<SMaterial> m_CopyBuffer;    // owned
    SPArray<SMaterial> m_MirrorBuffer;  // owned
    SPArray<SMaterial> m_PreMove;       // owned
    SUndoData m_Undo;
    SPArray<SMaterial> m_ChildCopy;  // owned
    // What the user can still paste keeps the rows it uses, as the undo
    // history keeps those of what it can bring back: the copy, mirror and
    // child copy buffers hold for the model of the editing state (Setup).
    class BuffersHolder : public SMaterialsHolder {
    public:
        explicit BuffersHolder(const SActive& active) : m_Active(active) {}
        bool CancelDeleteList(SMaterials& ms) override;

    private:
        const SActive& m_Active;
    };
    BuffersHolder m_Buffers{*this};
    bool m_bSelectRecording = true;
    std::vector<int> m_Counts;
    bool m_bRealTimeUnderlay = false;
};
