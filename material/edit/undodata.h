// The undo history of the editing state: up to 100 records, each a snapshot
// taken after an editing step (its kind, the active element IDs, the focus
// and deep copies of the elements the step touched). Undo and redo write the
// snapshots back into the model and rebuild the editing state from them.
// The history lives in memory only: both classes store nothing.
#pragma once

#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "material/element/materials.h"
#include "morv/containers.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class SActive;
class SMaterial;

class kivUndoData : public CObject {
    DECLARE_SERIAL(kivUndoData)

public:
    static constexpr DWORD kNone = 0x7fffffffu;
    enum Kind { kAdded = 0, kDeleted = 1, kSelection = 2, kChanged = 3, kGroupBegin = 4, kGroupEnd = 5, kOpen = 6 };

    kivUndoData() = default;
    ~kivUndoData() override;
    kivUndoData(const kivUndoData&) = delete;
    kivUndoData& operator=(const kivUndoData&) = delete;

    // Takes the kind, the active IDs, the focus and a copy of every element
    // the editing state lists as updated (earlier copies are dropped). An
    // added record copies only what the step made: the elements from ID
    // newFrom up, the active elements and what hangs from them (an element
    // marked updated by an earlier step is no part of it); a deleted record
    // only what the step deletes: the active elements and what hangs from
    // them.
    void Store(int kind, SActive& active, DWORD newFrom = 0, const SArray<DWORD>* also = nullptr);
    // Whether undo and redo pass over this record: the real-time underlay
    // flag is set and a copy is an underlay.
    bool IsSkipped(const SActive& active) const;
    void ApplyUndo(SActive& active);
    void ApplyRedo(SActive& active);
    // The rows marked deleted that a copy of an element of ms uses keep
    // their place (SMaterial::CancelDeleteList); true when one was marked.
    bool CancelDeleteList(const SMaterials& ms);
    // How many elements the undo histories have copied, or written out to
    // compare, since the program began.
    static unsigned long long CopiesMade();

    int m_nKind = kOpen;
    SArray<DWORD> m_ActiveIDs;
    DWORD m_dwFocusID = kNone;
    int m_nFocusPointID = 0;
    SPArray<SMaterial> m_Copies;  // owned
    std::mutex m_Lock;
    // False while the copies were taken after a change that the model's
    // next refresh may carry further (a step's addition or change, the
    // selection an undo or redo leaves): that refresh takes them over.
    bool m_bSettled = true;
    // The copies of the elements of ms not among `taken` become copies of
    // the elements as they stand now; their IDs join `taken`.
    void Settle(const SMaterials& ms, std::unordered_set<DWORD>& taken);

    // A step's addition, deletion or change, from its store until the
    // model's next refresh.
    bool m_bAwaitsRefresh = false;
    // The elements the refresh after the step changed that none of its
    // copies holds (a column that a footing moved under it was seated on):
    // each as it stood before that refresh and as the refresh left it, in
    // one order. Undoing the step writes the first back after the state
    // before it, redoing it the second after its own copies.
    SPArray<SMaterial> m_RefreshedBefore;  // owned
    SPArray<SMaterial> m_RefreshedAfter;   // owned
    void ApplyRefreshed(SActive& active, bool undo);
    // The lists of copies the record holds.
    std::vector<SPArray<SMaterial>*> Lists() { return {&m_Copies, &m_RefreshedBefore, &m_RefreshedAfter}; }

private:
    void Apply(SActive& active, bool undo);
    // The live elements of the copies take them back; they join `finish`
    // once each. Elements that hang from them are not let go, and those
    // that carry the focus keep it.
    void Restore(SMaterials& ms, const SPArray<SMaterial>& copies, std::vector<SMaterial*>& finish, bool keepFocus);
    // The elements written back brought up to date, and the model's maps.
    static void Finish(SActive& active, const std::vector<SMaterial*>& finish);
};

// The history holds for the model of its editing state (SActive::Setup).
class SUndoData : public CObject, public SMaterialsHolder {
    DECLARE_SERIAL(SUndoData)

public:
    static constexpr int kDefaultDepth = 100;

    SUndoData();
    ~SUndoData() override;
    SUndoData(const SUndoData&) = delete;
    SUndoData& operator=(const SUndoData&) = delete;

    // Closes the open record and opens a new one (dropping the oldest record
    // or group when the history is full, and the redo tail).
    void AddRecord();
    // Kind 0 after elements were made; kind 1 before elements are deleted;
    // kind 3 after elements changed; the selection rewrites the open record.
    // All four do nothing while the editing state has no active element.
    // After an undo the steps to redo stay until the next step: a selection
    // made meanwhile is kept apart from them, and becomes the record before
    // that next step (which drops them). Undo and redo store the selection
    // they leave as a selection made then.
    void StoreAdded(SActive& active);
    void StoreDeleted(SActive& active);
    void StoreChanged(SActive& active);
    void StoreSelection(SActive& active);
    // The selection record taken with the elements of `also` beside the
    // updated ones: the state before a step that changes elements the
    // editing state does not list (the members a group takes or lets go).
    void StoreSelection(SActive& active, const SArray<DWORD>& also);
    // The change record taken with the elements of `also` beside the updated
    // ones: the state after such a step (a member that left its group is no
    // longer listed by the group, nor necessarily marked as changed).
    void StoreChanged(SActive& active, const SArray<DWORD>& also);
    // The brackets of a compound step.
    void BeginGroup();
    void EndGroup();
    // The model was brought up to date after a step: the records taken
    // since the last refresh (the step's, the selection an undo or redo
    // left) take over the elements as the refresh left them, each element
    // in the last record that holds it, so that undo and redo give them
    // back so (a floor's level changed later, which records nothing, does
    // not move what they give back).
    // What that refresh writes beyond the records belongs to the step
    // recorded last before it: the container tells the history of each
    // element before the refresh writes it (Changing), and what it wrote
    // goes with the step as it stood and as the refresh left it. But for
    // what a change that records nothing (a floor's level, a schedule row)
    // made the refresh write: an element brought up to date for such a mark
    // alone, or written by one, that nothing of the step wrote, is taken
    // over by the records as after no step.
    // A refresh after no step (a level changed, which records nothing)
    // writes what no step did: every record that holds an element as the
    // refresh found it takes it over as the refresh leaves it. Not while a
    // drag is held (the selection the next step starts from holds an element
    // that changed since it took it): what a refresh then writes belongs to
    // the step the drag makes, from the first such refresh on.
    void Refreshing(SMaterials& ms) override;
    void Changing(SMaterials& ms, const SMaterial& m, const SMaterial& by) override;
    void Refreshed(SMaterials& ms) override;

    // A step needs the record before it to be taken back, but for a first
    // step that made or deleted elements, which is taken back by itself.
    bool CanUndo() const {
        if (m_nIndex > 1) return true;
        if (m_nIndex < 1) return false;
        const int first = m_Records.GetAt(0)->m_nKind;
        return first == kivUndoData::kAdded || first == kivUndoData::kDeleted;
    }
    bool CanRedo() const { return m_nIndex < static_cast<int>(m_Records.GetSize()) - 1; }
    // True when the model is back at the start of an unbroken history.
    bool Undo(SActive& active);
    void Redo(SActive& active);
    void SetDepth(int depth);
    // Undo and redo can bring back any element a record holds, and with it
    // the rows it uses: those rows stay while the history holds it.
    bool CancelDeleteList(SMaterials& ms) override;
    // The elements made from here on are new to the next added record (the
    // editing state tells the model's next ID whenever a step closes).
    void SetNewFrom(DWORD id) { m_dwNewFrom = id; }
    DWORD GetNewFrom() const { return m_dwNewFrom; }

    // How many records the history has closed since it began; it never goes
    // down (dropping the oldest records or undoing leaves it), so a caller
    // learns from it whether an action was recorded as a step.
    unsigned GetStepCount() const { return m_nSteps; }
    int GetSize() const { return static_cast<int>(m_Records.GetSize()); }
    int GetIndex() const { return m_nIndex; }
    int GetDepth() const { return m_nDepth; }
    bool IsComplete() const { return m_bComplete; }
    const kivUndoData* GetRecord(int i) const { return m_Records.GetAt(i); }

    // The number of write-back tasks for a hardware thread count (0: 4).
    static unsigned TaskCount(unsigned hardwareThreads) { return hardwareThreads ? hardwareThreads : 4u; }
    // The thread count write-backs split for; 0 asks the system.
    static unsigned s_nThreads;

private:
    kivUndoData* Open() { return m_Records[m_nIndex]; }
    // A step begins: the selection kept apart after an undo takes the place
    // of the record at the index (the redo tail goes with the next record).
    void TakeKeptSelection();
    void DropKeptSelection();
    // The selection an undo or redo leaves (StoreSelection), which the
    // next refresh takes over.
    void LeaveSelection(SActive& active);
    void NewFromNow(const SActive& active);
    void DeleteFront();
    // The records done, the newest first: the selection kept after an
    // undo, the open record, then the closed ones.
    std::vector<kivUndoData*> Done();
    // The selection record the next step starts from; null when there is none.
    kivUndoData* NextSelection();

    SPArray<kivUndoData> m_Records;  // owned, oldest first
    int m_nIndex = 0;
    int m_nDepth = kDefaultDepth;
    bool m_bComplete = true;
    DWORD m_dwNewFrom = 0;
    unsigned m_nSteps = 0;
    kivUndoData* m_pKeptSelection = nullptr;  // owned; only while there is something to redo
    // Between Refreshing and Refreshed: the step the refresh comes after
    // (null: none), the elements the records awaiting it hold, the elements
    // any record holds (after no step), and each element the refresh was
    // about to write, as it stood then.
    void DropWatch();
    // Whether the selection the next step starts from holds every element
    // marked changed as it stands (no drag is held).
    bool IsQuiet(const SMaterials& ms);
    // Every copy the history holds of the element as `was` gives it takes
    // the element over as it stands.
    void TakeOver(const SMaterial& was, const SMaterial& now);
    kivUndoData* m_pStep = nullptr;
    std::unordered_set<DWORD> m_Awaiting;
    std::unordered_set<DWORD> m_Held;
    std::vector<SMaterial*> m_Written;  // owned
    // After a step: why the refresh wrote each element of m_Written, as bits
    // (kForStep: the step, or a writer not known to be apart from it;
    // kForMark: a mark that records nothing, or a writer written for one).
    enum : unsigned char { kForStep = 1, kForMark = 2 };
    std::unordered_map<DWORD, unsigned char> m_Cause;
    // What the refreshes while a drag is held wrote: each element as the
    // first of them found it (owned), until the step the drag makes.
    std::vector<SMaterial*> m_HeldWrites;
    void DropHeldWrites();
    const SMaterials* m_pWatched = nullptr;
    bool m_bQuiet = false;
};
