// Editing sessions driven as the editing program drives the editing state,
// chosen by bytes: selection, deletion, undo and redo, copy and paste onto
// the same and other floors, mirror paste (of groups too), explode, trim,
// the cut between intersections, drags with and without the copy key, new
// windows and walls, grouping and ungrouping, another row for the
// selection, floors added, copied and removed, and renames with any
// characters. The building: three floors; on the first two walls with
// windows, a group holding one of them; a bearing wall with a window on
// the first. After each command the model is checked (SMaterials::
// FindBreaches and the editing state's own lists) and handed to the
// caller's save-and-reopen check; after each action the user completes the
// model is compared with what the user had (see the undo oracle below).
//
// The first byte sets the way of the session: bit 0 lets floors be added,
// copied and removed; bit 1 runs the program's protocol between actions
// (the model brought up to date, the update marks taken over, the editing
// state set up again after a floor change); bit 2 adds to the building a
// floor below the first, a group standing away from the origin with a slab
// and a precast slab in it, a straight staircase on the first floor and a
// sector staircase on the second, and an underlay on the first, and to the
// commands membership changes with either group focused (each maybe undone
// and redone at once), handle drags as a user drags a handle (the walls
// that host windows likelier), staircases pasted onto other floors and
// underlay moves. Bit 3 adds a column, a girder, a footing and a finish on
// the first floor, a wall with a window of rows of their own on the second,
// (and a precast slab on a slab row of its own there and a foundation floor
// below the first), and to the commands schedule rows deleted as the program deletes one (the
// row marked deleted, the elements asked whether they keep it, the row
// purged when none does; rows that the undo history still holds likelier,
// or the row of an element deleted just before, as a user clears away a
// type with its last element),
// a floor's level changed as the floor dialog changes it (nothing
// recorded), each maybe followed by undo and redo of earlier steps, handle
// drags of every family (maybe with the program's refresh while the handle
// is held) and a group or a mixed selection pasted onto a floor; after each
// command every element stands on a row its schedule holds. Bit 4 stands
// that column on the footing (else 6 m beside it), so that its drags and
// deletions take it off the footing or put it back. Every later
// command takes one byte for its kind and more for its choices; past the
// end of the input the session ends.
//
// Where the protocol runs, the model is pictured as it stands after the
// program's one refresh (nothing refreshed for the picture), each
// element's body measured as the model holds it; a save and reopen must
// show the same after the one refresh the program gives an opened model
// (the bodies built where the session reopens the building itself).
// Elsewhere the bodies are not kept up and not compared, and a save (the
// check's or the session's own reopen) stores the model brought up to date
// first, as the program refreshes after every command before the user can
// save.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "material/column/column.h"
#include "material/edit/active.h"
#include "material/element/tests/model_snapshot.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "material/finish/decoration.h"
#include "material/foundation/detachedfoundation.h"
#include "material/girder/girder.h"
#include "material/girder/girderpc.h"
#include "material/others/others.h"
#include "material/grid/group.h"
#include "material/lists/decoration.h"
#include "material/lists/list.h"
#include "material/opening/opening.h"
#include "material/slab/normalslab.h"
#include "material/slab/slabpc.h"
#include "material/stair/normalstaircase.h"
#include "material/stair/sectorstaircase.h"
#include "material/underlay/underlay.h"
#include "material/underlay/underlayinfo.h"
#include "material/view/view.h"
#include "material/wall/bearingwall.h"
#include "material/wall/normalwall.h"

namespace editsession {

constexpr DWORD kNone = 0x7fffffffu;

// The bytes of a session, read in turn.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_p(data), m_n(size) {}
    bool Done() const { return m_at >= m_n; }
    uint8_t Byte() { return m_at < m_n ? m_p[m_at++] : 0; }
    // One of count choices (0 when there is none).
    int Pick(size_t count) { return count == 0 ? 0 : static_cast<int>(Byte() % count); }
    // A share 0 .. 1 of something.
    double Share() { return Byte() / 255.0; }
    // A distance -2000 .. 2000 in steps of 250 (0 likelier).
    double Step() {
        const int b = Byte() % 17;
        return (b - 8) * 250.0;
    }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_at = 0;
};

// Whether the element is left out of what the container itself writes (the
// bearing walls, the openings on them and the underlays are parked for the
// project store).
inline bool Parked(const SMaterials& ms, const SMaterial& m) {
    const CRuntimeClass* bearing = SMaterials::GetMadeClass(SWall::kCastInPlace, 3);
    if (bearing && m.IsKindOf(bearing)) return true;
    if (dynamic_cast<const SUnderlay*>(&m)) return true;
    const SMaterial* host = m.GetParentID() == kNone ? nullptr : ms[m.GetParentID()];
    return dynamic_cast<const SOpening*>(&m) && host && bearing && host->IsKindOf(bearing);
}

// The model brought up to date as the program does between commands: the
// derived values worked out anew, the bodies of the changed elements (or
// of all) built, the update marks taken over.
inline void Refresh(SMaterials& ms, bool all) { modelsnapshot::Refresh(ms, all); }

// The picture of a model as it stands (or of a refreshed copy), with the
// bodies measured or not.
inline modelsnapshot::Snapshot Measured(const SList& list, const SMaterials& ms, bool refreshed, bool bodies) {
    modelsnapshot::Options o;
    o.refreshed = refreshed;
    o.bodies = bodies;
    return modelsnapshot::Take(list, ms, o);
}

// An opened building as the program shows it, brought up to date once
// (its bodies not built).
inline modelsnapshot::Snapshot Opened(const SList& list, SMaterials& ms) {
    ms.PostUpdateAll();
    return Measured(list, ms, false, false);
}

inline std::string DescribeBreaches(const std::vector<SMaterialsBreach>& bs) {
    static const char* kinds[] = {"id-not-below-next", "id-held-twice", "opening-without-host", "children-mismatch",
                                  "floor-map-misfiled"};
    std::string out;
    for (const SMaterialsBreach& b : bs)
        out += std::string(kinds[b.kind]) + " " + std::to_string(b.materialID) + "; ";
    return out;
}

// The element as its own record gives it back (as the project store keeps
// an underlay): stored and read into a new element of its class.
inline SMaterial* StoredCopy(const SMaterial& m) {
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        const_cast<SMaterial&>(m).Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(out.GetData(), out.GetData() + out.GetLength());
    auto* copy = static_cast<SMaterial*>(m.GetRuntimeClass()->CreateObject());
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    copy->Serialize(ar);
    return copy;
}

// The schedules and the elements stored as the building's input stores
// them and read into `again` and `back` (empty, `back` not set up), with
// copies of the parked elements put back as the project store would read
// them (an underlay as its record gives it back); false when the stored
// building does not open.
inline bool Reread(SList& list, SMaterials& ms, SList& again, SMaterials& back) {
    SPArray<SMaterial> parked;
    for (int i = 0; i < ms.GetSize(); ++i) {
        const SMaterial* m = ms.GetDataByIndex(i);
        if (m && !m->IsDelete() && Parked(ms, *m))
            parked.Add(dynamic_cast<const SUnderlay*>(m) ? StoredCopy(*m) : SActive::Clone(*m));
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        list.Serialize(ar);
        ms.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(out.GetData(), out.GetData() + out.GetLength());
    try {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        again.Serialize(ar);
        back.Setup(&again);
        back.Serialize(ar);
    } catch (CException&) {
        for (INT_PTR i = 0; i < parked.GetSize(); ++i) delete parked[i];
        return false;
    }
    back.Attach(parked);
    return true;
}

// The building stored and read again (Reread): the reopened building must
// show what `before` (the picture of the edited one) shows, records,
// geometry and children included (the bodies are compared where the
// session's own reopen builds them). "" when it does. `ms` is what the
// program stores (Session::Stored).
inline std::string SaveAndReopen(SList& list, SMaterials& ms, const modelsnapshot::Snapshot& before) {
    SList again;
    SMaterials back;
    if (!Reread(list, ms, again, back)) return "the stored building does not open";
    const std::string d = modelsnapshot::Differences(modelsnapshot::WithoutBodies(before), Opened(again, back));
    return d.empty() ? "" : "reopened: " + d;
}

// What the undo oracle compares: the model as the user sees it and, where
// the caller can work them out, the statements of the model as it stands
// (by name, each a count or a quantity).
struct Picture {
    modelsnapshot::Snapshot model;
    std::map<std::string, long> statements;
    // False in a picture kept from before the lists changed: what the
    // statements would show of that model with the lists of now is not
    // known.
    bool statementsKnown = true;
    // The model the picture is of, kept where a floor's level may change
    // later: what undo or redo must give back then is this model brought
    // up to date under the new levels.
    std::shared_ptr<SMaterials> kept;
    // The same model, and the same statements where both are known.
    bool operator==(const Picture& o) const {
        return model == o.model && (!statementsKnown || !o.statementsKnown || statements == o.statements);
    }
};

inline std::string Differences(const Picture& a, const Picture& b) {
    std::string d = modelsnapshot::Differences(a.model, b.model);
    if (!a.statementsKnown || !b.statementsKnown || a.statements == b.statements) return d;
    std::map<std::string, std::pair<long, long>> apart;
    for (const auto& [name, n] : a.statements) apart[name].first = n;
    for (const auto& [name, n] : b.statements) apart[name].second = n;
    std::string s = "statements differ:";
    int shown = 0;
    for (const auto& [name, n] : apart)
        if (n.first != n.second && ++shown <= 5)
            s += " " + name + " " + std::to_string(n.first) + " / " + std::to_string(n.second) + ";";
    return d.empty() ? s : d + "\n" + s;
}

class Session {
public:
    // The session's building is made in the given schedules and container
    // (empty, the container set up on the schedules).
    Session(SList& list, SMaterials& ms) : m_List(list), m_Ms(ms) { MakeBuilding(); }

    SActive& Active() { return *m_Active; }
    // What the statements show of the model as it stands, for the oracle to
    // compare with the model's pictures (before the session runs).
    void SetStatements(std::function<std::map<std::string, long>(const SList&, const SMaterials&)> statements) {
        m_Statements = std::move(statements);
    }
    const std::string& Trace() const { return m_Trace; }
    // What a save stores after the last action: where the program's
    // refresh runs between actions, the model; elsewhere (the model left as
    // the commands leave it) the copy brought up to date that the picture
    // is of, as the program refreshes after every command before the user
    // can save. Before the first picture, the model.
    SMaterials& Stored() { return m_bShown ? m_Shown : m_Ms; }

    // Runs the session; after every command check() is asked with the
    // picture of the model, and the first fault it, the model's own checks
    // or the undo oracle name ends the session ("" when none).
    std::string Run(Input& in, const std::function<std::string(const modelsnapshot::Snapshot&)>& check,
                    int commands = 80) {
        const uint8_t way = in.Byte();
        m_bFloors = (way & 1) != 0;
        m_bProtocol = (way & 2) != 0;
        m_bMore = (way & 4) != 0;
        m_bEvery = (way & 8) != 0;
        m_bOnFooting = (way & 16) != 0;
        m_Trace = std::string(m_bFloors ? "floors " : "") + (m_bProtocol ? "protocol " : "") +
                  (m_bMore ? "more " : "") + (m_bEvery ? "every " : "") + (m_bOnFooting ? "on-footing " : "") + ": ";
        if (m_bMore) AddMore();
        if (m_bEvery) AddEvery();
        const size_t kinds = m_bEvery ? kEveryCommands : m_bMore ? kAllCommands : kCommands;
        m_Now = Now();
        m_nSteps = m_Active->GetUndoData().GetStepCount();
        if (std::string f = Check(check); !f.empty()) return "start: " + f;
        m_Saved = m_Now.model;
        for (int step = 0; step < commands && !in.Done(); ++step) {
            const int op = in.Pick(kinds);
            m_Trace += std::to_string(op) + " ";
            if (std::getenv("KIV_EDIT_VERBOSE")) std::fprintf(stderr, "---- before %d\n%s", op, Dump().c_str());
            const auto before = Footprint();
            m_Fault.clear();
            m_bFresh = false;
            try {
                Command(op, in);
                if (Footprint() != before) ++m_Changed[static_cast<size_t>(op)];
                ++m_Given[static_cast<size_t>(op)];
            } catch (...) {
                return "step " + std::to_string(step) + ": command " + std::to_string(op) + " raised";
            }
            if (!m_Fault.empty())
                return "step " + std::to_string(step) + " (command " + std::to_string(op) + "): " + m_Fault;
            // The refresh ran before the last picture when that ended the command.
            if (m_bProtocol && !m_bFresh) Protocol();
            if (std::string f = Check(check); !f.empty())
                return "step " + std::to_string(step) + " (command " + std::to_string(op) + "): " + f;
        }
        return "";
    }

    // The commands of the first building, with the more families, and
    // with every family.
    static constexpr int kCommands = 26;
    static constexpr int kAllCommands = 30;
    static constexpr int kEveryCommands = 34;

    // Per command kind: how often it was given, and how often it changed
    // the model or the undo history (to see that the sessions reach what
    // they are meant to).
    const std::vector<int>& Given() const { return m_Given; }
    const std::vector<int>& Changed() const { return m_Changed; }

    // Every element of the container: ID, class, parent, floor, children,
    // and d for deleted (for reading a finding).
    std::string Dump() const {
        std::string out;
        for (int i = 0; i < m_Ms.GetSize(); ++i) {
            const SMaterial* m = m_Ms.GetDataByIndex(i);
            out += std::to_string(m->GetMaterialID()) + ":" + m->GetRuntimeClass()->m_lpszClassName + " p" +
                   std::to_string(m->GetParentID()) + " f" + std::to_string(m->GetFloorID()) +
                   (m->IsDelete() ? " d" : "") + " [";
            for (INT_PTR c = 0; c < m->GetChildArray().GetSize(); ++c)
                out += std::to_string(m->GetChildArray().GetAt(c)->GetMaterialID()) + " ";
            out += "]\n";
        }
        out += "active:";
        for (INT_PTR i = 0; i < m_Active->GetActiveIDs().GetSize(); ++i)
            out += " " + std::to_string(m_Active->GetActiveIDs()[i]);
        return out + "\n";
    }

private:
    SList& m_List;
    SMaterials& m_Ms;
    SMaterials m_Shown;  // the refreshed copy of the last picture, without the protocol
    bool m_bShown = false;
    std::unique_ptr<SActive> m_Active = std::make_unique<SActive>();  // a new one for each opened model
    SView m_View;
    DWORD m_dwWallRow = kNone, m_dwThinWallRow = kNone, m_dwWindowRow = kNone, m_dwDoorRow = kNone;
    DWORD m_dwFloor = kNone;  // the floor the user works on
    bool m_bFloors = false, m_bProtocol = false, m_bMore = false, m_bEvery = false, m_bOnFooting = false;
    bool m_bFloorChanged = false;
    std::string m_Trace;
    std::vector<int> m_Given = std::vector<int>(kEveryCommands, 0);
    std::vector<int> m_Changed = std::vector<int>(kEveryCommands, 0);
    // The undo oracle: the pictures undo must give back (the last step's
    // last), those redo must give back (the next one's last), the model now.
    std::vector<Picture> m_Past, m_Future;
    Picture m_Now;
    modelsnapshot::Snapshot m_Saved;  // the model the last save and reopen showed
    std::function<std::map<std::string, long>(const SList&, const SMaterials&)> m_Statements;
    unsigned m_nSteps = 0;
    std::string m_Fault;  // the first the oracle found in this command
    bool m_bFresh = false;  // the refresh ran and nothing changed the model since

    std::tuple<DWORD, size_t, int, int, int> Footprint() const {
        const SUndoData& u = m_Active->GetUndoData();
        return {m_Ms.GetNextMaterialID(), Live(kNone).size(), u.GetSize(), u.GetIndex(), m_List.m_Floor.GetSize()};
    }

    // ---- the building ----

    void Levels(DWORD floor, double bottom, double top) {
        kivFloor* f = m_List.m_Floor.GetData(floor);
        if (!f) return;
        f->m_dBottom = bottom;
        f->m_dTop = top;
        f->m_dExcavationGL = 0.0;
    }
    template <class T>
    T* Put(DWORD floor, DWORD row) {
        auto* m = new T;
        m->m_dwFloorID = floor;
        m->m_dwListID = row;
        m_Ms.Add(m);
        return m;
    }
    SNormalWall* Wall(DWORD floor, std::initializer_list<GPoint2d> pts) {
        auto* w = Put<SNormalWall>(floor, m_dwWallRow);
        const GBase base = w->GetBase();
        const double bottom = m_List.m_Floor.GetBottom(floor), top = m_List.m_Floor.GetTop(floor);
        for (const GPoint2d& p : pts) w->GetFrame().Add(p, top, bottom, base);
        w->GetFrame().SetLoop(false);
        return w;
    }
    SBearingWall* Bearing(DWORD floor, GPoint2d a, GPoint2d b) {
        auto* w = Put<SBearingWall>(floor, m_dwWallRow);
        const GBase base = w->GetBase();
        const double bottom = m_List.m_Floor.GetBottom(floor), top = m_List.m_Floor.GetTop(floor);
        for (const GPoint2d& p : {a, b}) {
            w->GetBottomFrame().Add(GPoint3d(p.x, p.y, bottom), base, 0);
            w->GetTopFrame().Add(GPoint3d(p.x, p.y, top), base, 0);
        }
        w->GetBottomFrame().SetLoop(false);
        w->GetTopFrame().SetLoop(false);
        return w;
    }
    void Window(DWORD floor, DWORD row, double x, double y) {
        auto* o = Put<SOpening>(floor, row);
        if (o->New(GPoint3d(x, y, 0)) == kNone) m_Ms.RemoveAt(o->GetMaterialID());
    }

    void MakeBuilding() {
        const DWORD f1 = m_List.m_Floor.Add(u"1F");
        const DWORD f2 = m_List.m_Floor.Add(u"2F");
        const DWORD f3 = m_List.m_Floor.Add(u"3F");
        Levels(f1, 0, 3000);
        Levels(f2, 3000, 6000);
        Levels(f3, 6000, 9000);
        m_List.m_Span.AddSpan(u"A工区");
        m_dwWallRow = m_List.m_Wall.Add(u"W20", 0, 200.0);
        m_dwThinWallRow = m_List.m_Wall.Add(u"W15", 0, 150.0);
        m_dwWindowRow = m_List.m_Opening.Add(u"AW1", 0);
        m_List.m_Opening.GetData(m_dwWindowRow)->SetRect(SRect2d(-450, -2000, 450, -800));
        m_dwDoorRow = m_List.m_Opening.Add(u"AD1", 0);
        m_List.m_Opening.GetData(m_dwDoorRow)->SetRect(SRect2d(-300, -2000, 500, 0));
        m_List.ReleaseUpdate();
        m_Ms.Setup(&m_List);
        for (DWORD f : {f1, f2}) {
            Wall(f, {GPoint2d(0, 0), GPoint2d(8000, 0)});
            Window(f, m_dwWindowRow, 2000, 50);
            Window(f, m_dwDoorRow, 6000, 50);
            Wall(f, {GPoint2d(8000, 0), GPoint2d(8000, 6000), GPoint2d(4000, 6000)});
            Window(f, m_dwWindowRow, 8050, 3000);
            Wall(f, {GPoint2d(4000, -2000), GPoint2d(4000, 8000)});  // crosses the other two
        }
        Bearing(f1, GPoint2d(0, 6000), GPoint2d(3000, 6000));
        Window(f1, m_dwWindowRow, 1500, 6000);
        Wall(f3, {GPoint2d(0, 0), GPoint2d(6000, 0)});
        Refresh(true);
        // The group: the first floor's bent wall, with its window.
        m_dwFloor = f1;
        SArray<DWORD> members;
        for (SMaterial* m : Live(f1))
            if (dynamic_cast<SNormalWall*>(m) && m->GetChildArray().GetSize() == 1 &&
                m->GetPoint(m->GetFixPointID()).x > 5000)
                members.Add(m->GetMaterialID());
        MakeGroup(members);
        Refresh(true);
        m_Active->Setup(&m_Ms, nullptr);
    }

    // The more families (see the top of the file), on the building made.
    void AddMore() {
        DWORD f1 = kNone, f2 = kNone;  // the first floor and the one above it
        for (DWORD f : Floors()) {
            if (m_List.m_Floor.GetBottom(f) == 0.0) f1 = f;
            if (m_List.m_Floor.GetBottom(f) == 3000.0) f2 = f;
        }
        if (f1 == kNone || f2 == kNone) return;
        Levels(m_List.m_Floor.Add(u"B1"), -1000, 0);
        const DWORD slabRow = m_List.m_Slab.Add(u"S15", 0);
        if (kivSlabList* row = m_List.m_Slab.GetData(slabRow)) {
            row->SetStartThickness(125.0);
            row->SetEndThickness(125.0);
        }
        const DWORD stairRow = m_List.m_Staircase.Add(u"K1", 0);
        m_List.ReleaseUpdate();
        // The group at (2000, 1000) with a slab and a precast slab taken in
        // (each moved onto the group's base as it joins).
        SActive a;
        a.Setup(&m_Ms, nullptr);
        auto* g = new SGroup;
        g->m_dwFloorID = f1;
        if (a.InsertGroup(g, nullptr, 0) == kNone) {
            delete g;
        } else {
            g->New(GPoint3d(2000, 1000, 3000));
            SArray<DWORD> members;
            members.Add(Put<SNormalSlab>(f1, slabRow)->GetMaterialID());
            members.Add(Put<SSlabPC>(f1, slabRow)->GetMaterialID());
            m_Ms[members[0]]->New(GPoint3d(0, 0, 0));
            m_Ms[members[1]]->New(GPoint3d(-1000, -1000, 0));
            a.AppendGroup(members, false);
            a.RemoveAll();
        }
        Put<SNormalStaircase>(f1, stairRow)->New(GPoint3d(10000, 1000, 1000));
        Put<SSectorStaircase>(f2, stairRow)->New(GPoint3d(12000, 1000, 4000));
        auto* u = new SUnderlay;
        u->m_dwFloorID = f1;
        UnderlayInfo info;
        for (int i = 0; i < 2; ++i) {
            UnderlayPolyline line;
            line.layer = u"通り芯";
            line.points.Add(GPoint3d(0, 4000.0 * i, 0));
            line.points.Add(GPoint3d(8000, 4000.0 * i, 0));
            info.polylines.Add(line);
        }
        info.layers[u"通り芯"] = true;
        u->SetMapObject(info);
        m_Ms.Add(u);
        Refresh(true);
        m_Active->Setup(&m_Ms, nullptr);
    }

    // Every family (see the top of the file): each on rows of its own, so
    // that deleting a row can leave it to the undo history alone.
    void AddEvery() {
        DWORD f1 = kNone, f2 = kNone;
        for (DWORD f : Floors()) {
            if (m_List.m_Floor.GetBottom(f) == 0.0) f1 = f;
            if (m_List.m_Floor.GetBottom(f) == 3000.0) f2 = f;
        }
        if (f1 == kNone || f2 == kNone) return;
        const DWORD column = m_List.m_Column.Add(u"C1", 0);
        for (DWORD f : m_List.m_Column.GetFloorIDs())
            if (kivColumnData* cell = m_List.m_Column.GetData(f, column)) cell->SetRect(SRect2d(-300, -300, 300, 300));
        const DWORD girder = m_List.m_Girder.Add(u"G1", 0);
        for (DWORD f : m_List.m_Girder.GetFloorIDs())
            if (kivGirderData* cell = m_List.m_Girder.GetData(f, girder)) {
                cell->SetWidth(300.0);
                cell->SetHeight(600.0);
            }
        const DWORD footing = m_List.m_Foundation.Add(u"F1", 0);
        if (kivFoundationList* row = m_List.m_Foundation.GetData(footing)) {
            row->SetRect(SRect2d(-1000, -1000, 1000, 1000));
            row->SetValue(4, 500.0);
            row->SetValue(5, 300.0);
        }
        DWORD finish = kNone;
        m_List.m_Decoration.InsertList(finish, u"仕上1", kNone);
        const DWORD slabRow = m_List.m_Slab.Add(u"S18", 0);
        if (kivSlabList* row = m_List.m_Slab.GetData(slabRow)) {
            row->SetStartThickness(150.0);
            row->SetEndThickness(150.0);
        }
        const DWORD wallRow = m_List.m_Wall.Add(u"W18", 0, 180.0);
        const DWORD windowRow = m_List.m_Opening.Add(u"AW2", 0);
        if (kivOpeningList* row = m_List.m_Opening.GetData(windowRow)) row->SetRect(SRect2d(-400, -1800, 400, -900));
        m_List.ReleaseUpdate();
        Put<SDetachedFoundation>(f1, footing)->New(GPoint3d(-3000, 3000, 0));
        // The column on the footing or 6 m beside it (bit 4 of the way).
        Put<SColumn>(f1, column)->New(GPoint3d(m_bOnFooting ? -3000 : -9000, 3000, 3000));
        Put<SGirder>(f1, girder)->New(GPoint3d(-3000, -3000, 0), GPoint3d(-3000, 9000, 0));
        if (finish != kNone) Put<SDecoration>(f1, finish)->New(GPoint3d(-6000, 0, 100));
        SNormalWall* w = Wall(f2, {GPoint2d(0, 10000), GPoint2d(6000, 10000)});
        w->m_dwListID = wallRow;
        Window(f2, windowRow, 3000, 10000);
        Put<SSlabPC>(f2, slabRow)->New(GPoint3d(-6000, 6000, 0));
        Levels(m_List.m_Floor.Add(u"FL", 2, f1), -1500, 0);
        Refresh(true);
        m_Active->Setup(&m_Ms, nullptr);
    }

    // The model brought up to date as the program does between commands.
    void Refresh(bool all) { editsession::Refresh(m_Ms, all); }
    void Protocol() {
        Refresh(false);
        if (m_bFloorChanged) m_Active->Setup(&m_Ms, nullptr);
        m_bFloorChanged = false;
    }

    // ---- choices ----

    std::vector<DWORD> Floors() const {
        std::vector<DWORD> out;
        for (int i = 0; i < m_List.m_Floor.GetSize(); ++i) out.push_back(m_List.m_Floor.GetID(i));
        return out;
    }
    DWORD CurrentFloor() {
        const std::vector<DWORD> fs = Floors();
        for (DWORD f : fs)
            if (f == m_dwFloor) return f;
        m_dwFloor = fs.empty() ? kNone : fs[0];
        return m_dwFloor;
    }
    DWORD OtherFloor(Input& in) {
        const std::vector<DWORD> fs = Floors();
        return fs.empty() ? kNone : fs[static_cast<size_t>(in.Pick(fs.size()))];
    }
    std::vector<SMaterial*> Live(DWORD floor) const {
        std::vector<SMaterial*> out;
        for (int i = 0; i < m_Ms.GetSize(); ++i) {
            SMaterial* m = m_Ms.GetDataByIndex(i);
            if (m && !m->IsDelete() && (floor == kNone || m->GetFloorID() == floor)) out.push_back(m);
        }
        return out;
    }
    // The live elements of the class T on the floor (kNone: on any).
    template <class T>
    std::vector<SMaterial*> LiveOf(DWORD floor) const {
        std::vector<SMaterial*> out;
        for (SMaterial* m : Live(floor))
            if (dynamic_cast<T*>(m)) out.push_back(m);
        return out;
    }
    SMaterial* PickLive(Input& in, DWORD floor) {
        const std::vector<SMaterial*> live = Live(floor);
        return live.empty() ? nullptr : live[static_cast<size_t>(in.Pick(live.size()))];
    }
    SWall* PickWall(Input& in, DWORD floor) {
        std::vector<SWall*> walls;
        for (SMaterial* m : Live(floor))
            if (auto* w = dynamic_cast<SWall*>(m)) walls.push_back(w);
        return walls.empty() ? nullptr : walls[static_cast<size_t>(in.Pick(walls.size()))];
    }
    // A point on the wall's line at a share of its length (its start without one).
    static GPoint3d Along(const SWall& w, double share) {
        const GFrame2d frame = w.GetWallFrame();
        if (frame.GetLineSize() == 0) return GPoint3d();
        const int i = std::min(static_cast<int>(share * frame.GetLineSize()), frame.GetLineSize() - 1);
        const double length = frame.GetLineLength(i);
        const double t = share * frame.GetLineSize() - i;
        const GPoint2d on = frame.GetPosition(i, std::clamp(t, 0.0, 1.0) * length);
        return GPoint3d(on.x, on.y, 0);
    }
    CPoint Cursor(const GPoint3d& p) const {
        const GPoint2d d = m_View.GetPoint2d(p);
        return CPoint(static_cast<LONG>(std::lround(d.x)), static_cast<LONG>(std::lround(d.y)));
    }
    static CStringW AnyName(Input& in) {
        // Characters the stored lists can hold (the code page of the file):
        // control characters, spaces, quotes, kanji and full-width forms.
        static const char16_t pieces[] = u"\tA\n1\r\x3000工区階 ,\"'\\/%\x1\x7F\x2460\xFF5E";
        const int n = in.Pick(9);
        std::u16string s;
        for (int i = 0; i < n; ++i) s += pieces[in.Pick(sizeof(pieces) / sizeof(pieces[0]) - 1)];
        return CStringW(s.c_str());
    }

    // ---- the undo oracle ----
    //
    // After each action the user completes, the picture of the model (as
    // the program shows it) is taken. An action the history records as a
    // step puts the picture before it on the stack of what undo must give
    // back and empties what redo would bring; one it does not record must
    // change nothing; a refused one changes nothing either. Undo must give
    // back the top of that stack, redo what the undone step made. Floor
    // changes lie outside the history: they apply to every picture kept.

    // kLists: floors added or renamed; kSpans: a span renamed.
    enum class Action { kEdit, kChange, kRefused, kLists, kSpans };

public:
    // The picture of a building as the oracle compares it.
    static modelsnapshot::Snapshot Take(const SList& list, const SMaterials& ms) {
        return Measured(list, ms, true, false);
    }

private:
    // The model after an action as the user sees it: where the program's
    // refresh runs between actions, after it, with its bodies; elsewhere a
    // refreshed copy.
    Picture Now() {
        Picture p;
        if (m_bProtocol) {
            Protocol();
            m_bFresh = true;
            p.model = Measured(m_List, m_Ms, false, true);
        } else {
            m_Shown.RemoveAll();
            modelsnapshot::RefreshedCopy(m_List, m_Ms, m_Shown);
            m_bShown = true;
            p.model = Measured(m_List, m_Shown, false, false);
        }
        if (m_Statements) p.statements = m_Statements(m_List, m_Ms);
        if (m_bEvery) {
            p.kept = std::make_shared<SMaterials>();
            p.kept->Setup(&m_List);
            *p.kept = m_Ms;
        }
        return p;
    }

    // A floor's level changed (nothing recorded): what undo and redo must
    // give back is each kept model brought up to date under the new levels,
    // as the program brings up to date what they give back, less the
    // elements of floors removed since; what its statements show is not
    // known.
    void LevelsChanged() {
        Picture now = Now();
        if (Recorded()) Fault("a change of a floor's level recorded a step");
        for (auto* kept : {&m_Past, &m_Future})
            for (Picture& k : *kept) {
                if (!k.kept) continue;
                if (m_bProtocol) {
                    editsession::Refresh(*k.kept, true);  // a copy holds no bodies
                    k.model = Measured(m_List, *k.kept, false, true);
                } else {
                    k.model = Measured(m_List, *k.kept, true, false);
                }
                TakeLists(k, now, kNone, false);
                LeaveGoneFloors(k);
            }
        m_Now = std::move(now);
    }
    // The elements of floors the lists of the picture no longer hold leave
    // it (a floor removed takes the floors that hang from it along).
    static void LeaveGoneFloors(Picture& p) {
        std::set<DWORD> floors;
        for (const auto& f : p.model.floors) floors.insert(f.first);
        std::erase_if(p.model.elements,
                      [&](const auto& e) { return e.second.floor != kNone && !floors.count(e.second.floor); });
        for (auto& [id, e] : p.model.elements)
            std::erase_if(e.children, [&](DWORD c) { return !p.model.elements.count(c); });
    }

    void Fault(const std::string& what, const Picture& expected, const Picture& got) {
        if (m_Fault.empty()) m_Fault = what + ": " + Differences(expected, got);
    }
    void Fault(const std::string& what) {
        if (m_Fault.empty()) m_Fault = what;
    }
    bool Recorded() {
        const unsigned steps = m_Active->GetUndoData().GetStepCount();
        const bool recorded = steps != m_nSteps;
        m_nSteps = steps;
        return recorded;
    }

    void Did(Action a) {
        Picture now = Now();
        const bool recorded = Recorded();
        switch (a) {
            case Action::kRefused:
                if (!(now == m_Now)) Fault("a refused command changed the model", m_Now, now);
                [[fallthrough]];
            case Action::kChange:
                if (a == Action::kChange && now == m_Now) Fault("a command said it changed what it did not");
                [[fallthrough]];
            case Action::kEdit:
                if (recorded) {
                    m_Past.push_back(m_Now);
                    m_Future.clear();
                } else if (!(now == m_Now)) {
                    Fault("a change was not recorded for undo", m_Now, now);
                }
                break;
            case Action::kLists:
            case Action::kSpans:
                if (recorded) Fault("a change of the lists recorded a step");
                if (now.model.elements != m_Now.model.elements)
                    Fault("a change of the lists changed elements", m_Now, now);
                for (auto* kept : {&m_Past, &m_Future})
                    for (Picture& k : *kept) TakeLists(k, now, kNone, a == Action::kLists);
                break;
        }
        m_Now = std::move(now);
    }

    // The lists of `lists` in the picture; the elements of a removed floor
    // leave it. What the statements show stays with floors added or renamed
    // (the estimation keeps the rest of its records); a span renamed or a
    // floor removed leaves it unknown.
    static void TakeLists(Picture& p, const Picture& lists, DWORD removed, bool statementsStay) {
        modelsnapshot::Snapshot& s = p.model;
        s.floors = lists.model.floors;
        s.spans = lists.model.spans;
        s.schedules = lists.model.schedules;
        if (!statementsStay) p.statementsKnown = false;
        if (removed == kNone) return;
        for (auto it = s.elements.begin(); it != s.elements.end();)
            it = it->second.floor == removed ? s.elements.erase(it) : std::next(it);
        for (auto& [id, e] : s.elements)
            std::erase_if(e.children, [&](DWORD c) { return !s.elements.count(c); });
    }

    void FloorRemoved(DWORD floor) {
        Picture now = Now();
        if (Recorded()) Fault("a floor removal recorded a step");
        for (auto* kept : {&m_Past, &m_Future})
            for (Picture& k : *kept) {
                TakeLists(k, now, floor, false);
                if (m_bEvery) LeaveGoneFloors(k);
            }
        m_Now = std::move(now);
    }

    // Undo or redo: the model must be the picture on top of what it gives
    // back, which then joins what the other one gives back.
    void Walk(bool undo) {
        if (undo)
            m_Active->Undo();
        else
            m_Active->Redo();
        Picture now = Now();
        const std::string name = undo ? "undo" : "redo";
        std::vector<Picture>& from = undo ? m_Past : m_Future;
        std::vector<Picture>& to = undo ? m_Future : m_Past;
        if (Recorded()) Fault(name + " recorded a step");
        if (!from.empty()) {
            if (!(now == from.back()))
                Fault(name + " did not give back the model " + (undo ? "before" : "after") + " the step", from.back(),
                      now);
            from.pop_back();
            to.push_back(m_Now);
        } else if (!(now == m_Now)) {
            Fault(name + " with nothing to " + name + " changed the model", m_Now, now);
        }
        m_Now = std::move(now);
    }

    // The building saved and opened again, as a user closes and opens the
    // file: the container takes the elements read (with copies of the
    // parked elements, which the project store would read back), their
    // children arrays not built, and the editing starts afresh with a new
    // editing state and history. The model must look as it did.
    void Reopen() {
        SList again;
        SMaterials back;
        if (!Reread(m_List, Stored(), again, back)) {
            Fault("the stored building does not open");
            return;
        }
        m_Active.reset();
        m_Ms.RemoveAll();
        m_List = again;
        m_Ms.Setup(&m_List);
        m_Ms = back;
        for (int i = 0; i < m_Ms.GetSize(); ++i) m_Ms.GetDataByIndex(i)->m_Children.RemoveAll();
        Refresh(true);
        m_Active = std::make_unique<SActive>();
        m_Active->Setup(&m_Ms, nullptr);
        const modelsnapshot::Snapshot was = m_Now.model;
        m_Now = Now();
        if (!(m_Now.model == was)) {
            Picture before;
            before.model = was;
            before.statementsKnown = false;
            Fault("the opened building differs", before, m_Now);
        }
        m_Past.clear();
        m_Future.clear();
        m_nSteps = m_Active->GetUndoData().GetStepCount();
    }

    // The element, what hangs from it and what it hangs from.
    std::set<DWORD> Kin(DWORD id) const {
        std::set<DWORD> kin{id};
        if (const SMaterial* m = m_Ms[id]) {
            SArray<DWORD> below;
            m->GetChildIDs(below, true);
            kin.insert(below.begin(), below.end());
            for (DWORD p = m->GetParentID(); p != kNone && kin.insert(p).second;) {
                const SMaterial* parent = m_Ms[p];
                p = parent ? parent->GetParentID() : kNone;
            }
        }
        return kin;
    }
    // An edit of one element leaves every element that is not its kin as
    // it was.
    void OnlyKinChanged(const std::string& what, const Picture& before, const std::set<DWORD>& kin) {
        for (const auto& [id, e] : before.model.elements) {
            if (kin.count(id)) continue;
            const auto it = m_Now.model.elements.find(id);
            if (it == m_Now.model.elements.end())
                Fault(what + " took element " + std::to_string(id) + " away");
            else if (!(it->second == e))
                Fault(what + " changed element " + std::to_string(id));
        }
    }

    // With every family, where the program's refresh runs (elsewhere the
    // model the edit works on is not the one pictured): a wall edit leaves
    // each window it keeps where it stood.
    void WindowsStay(const std::string& what, const Picture& before, const std::set<DWORD>& kin) {
        if (!m_bEvery || !m_bProtocol) return;
        for (DWORD id : kin) {
            const auto was = before.model.elements.find(id);
            const auto is = m_Now.model.elements.find(id);
            if (was == before.model.elements.end() || is == m_Now.model.elements.end() ||
                was->second.cls != "SOpening" || is->second.cls != "SOpening")
                continue;
            const GPoint3d a = was->second.fixPoint, b = is->second.fixPoint;
            if (std::hypot(a.x - b.x, a.y - b.y) > 0.5)
                Fault(what + " moved window " + std::to_string(id) + " from (" + std::to_string(a.x) + ", " +
                      std::to_string(a.y) + ") to (" + std::to_string(b.x) + ", " + std::to_string(b.y) + ")");
        }
    }

    // ---- commands ----

    // The wall trimmed at a place a share of its length along, or cut
    // between the intersections about it.
    void TrimOrCut(bool trim, SWall& w, double share, DWORD floor) {
        const DWORD id = w.GetMaterialID();
        const GPoint3d p = Along(w, share);
        w.m_Intersections.clear();
        m_Ms.FindIntersectionMaterial(m_View, floor, id);
        w.UpdateIntersectPoints(p);
        const std::set<DWORD> near = Kin(id);
        const Picture before = m_Now;
        if (trim)
            Did(m_Active->TrimMaterial(id, p) ? Action::kEdit : Action::kRefused);
        else if (w.IsMiddleSectionTrim())
            Did(m_Active->TrimMiddleMaterial(id, floor) ? Action::kEdit : Action::kRefused);
        OnlyKinChanged(trim ? "the trim" : "the cut", before, near);
        WindowsStay(trim ? "the trim" : "the cut", before, near);
    }

    void Group(const SArray<DWORD>& ids) {
        auto* g = new SGroup;
        g->m_dwFloorID = CurrentFloor();
        if (m_Active->InsertGroup(g, nullptr, 0) == kNone) {
            delete g;
            Did(Action::kRefused);
            return;
        }
        Did(Action::kEdit);
        m_Active->AppendGroup(ids, false);
        Did(Action::kEdit);
    }
    // The group's first steps, with an editing state of its own (the
    // session's history starts after them).
    void MakeGroup(const SArray<DWORD>& ids) {
        SActive a;
        a.Setup(&m_Ms, nullptr);
        auto* g = new SGroup;
        g->m_dwFloorID = CurrentFloor();
        if (a.InsertGroup(g, nullptr, 0) == kNone) {
            delete g;
            return;
        }
        a.AppendGroup(ids, false);
        a.RemoveAll();
    }

    void SelectOnly(DWORD id) {
        m_Active->RemoveAll();
        if (id != kNone) m_Active->Add(id);
    }

    // A handle of the element dragged as a user drags one: hit, selected,
    // moved and released; `held`: dragged on first and the program's
    // refresh run while the handle is held (a host redraws during a drag).
    // Where the refresh ran while the handle was held, the same drag given
    // again along the same way without it (after an undo) must leave the
    // same model: a redraw during a drag changes nothing the drag leaves.
    void DragHandle(SMaterial* m, Input& in, DWORD floor, bool held) {
        const DWORD id = m->GetMaterialID();
        SelectOnly(id);
        const SArray<DWORD> handles = m->GetIDs(m_View.GetViewType(), SMaterial::kPoint);
        if (handles.GetSize() == 0) return;
        const GPoint3d at = m->GetPoint(handles[in.Pick(static_cast<size_t>(handles.GetSize()))]);
        GPoint3d mid, to;
        if (!Drag(at, floor, &in, held, mid, to)) return;
        const size_t steps = m_Past.size();
        Did(Action::kEdit);
        if (!held || !m_Fault.empty() || m_Past.size() == steps) return;
        const Picture dragged = m_Now;
        Walk(true);
        if (!m_Fault.empty()) return;
        SelectOnly(id);
        if (!Drag(at, floor, nullptr, true, mid, to, false)) {
            Fault("the drag could not be given again without the refresh while the handle was held");
            return;
        }
        Did(Action::kEdit);
        if (!(m_Now == dragged))
            Fault("the refresh while the handle was held left another model than the same drag without it", m_Now,
                  dragged);
    }
    // The handle at `at` hit, selected, moved (on to `mid` first, with the
    // program's refresh there unless told otherwise, when `held`) and
    // released at `to`; the places are read from `in` after the handle was
    // taken when it is given.
    bool Drag(const GPoint3d& at, DWORD floor, Input* in, bool held, GPoint3d& mid, GPoint3d& to,
              bool refresh = true) {
        const DWORD pick = m_Active->IsHit(m_View, m_View.GetPoint2d(at), floor, true, nullptr);
        if (pick == kNone) return false;
        m_Active->SetFocusID(pick);
        if (!m_Active->Select(pick, m_View, Cursor(at), 0)) return false;
        if (held) {
            if (in) mid = at + GPoint3d(in->Step(), in->Step(), 0);
            m_Active->MoveTo(mid, 0);
            if (refresh) Refresh(false);
        }
        if (in) to = at + GPoint3d(in->Step(), in->Step(), 0);
        m_Active->MoveTo(to, 0);
        m_Active->ReleaseMove(to, 0);
        return true;
    }

    // Undo given one to three times, then maybe redo as often.
    void Walks(Input& in) {
        const int undos = 1 + in.Pick(3);
        const int redos = in.Pick(undos + 1);
        for (int k = 0; k < undos && m_Fault.empty(); ++k) Walk(true);
        for (int k = 0; k < redos && m_Fault.empty(); ++k) Walk(false);
    }

    // ---- schedule rows ----

    // The schedules whose rows the program deletes, in turn: walls,
    // openings, slabs, staircases, footings, others, columns, girders,
    // precast girders and finishes.
    static constexpr int kSchedules = 10;
    SArray<DWORD> RowsOf(int schedule) const {
        SArray<DWORD> ids;
        switch (schedule) {
            case 0: m_List.m_Wall.GetListIDs(ids); break;
            case 1: m_List.m_Opening.GetListIDs(ids); break;
            case 2: m_List.m_Slab.GetListIDs(ids); break;
            case 3: m_List.m_Staircase.GetListIDs(ids); break;
            case 4: m_List.m_Foundation.GetListIDs(ids); break;
            case 5: m_List.m_Others.GetListIDs(ids); break;
            case 6: m_List.m_Column.GetListIDs(ids); break;
            case 7: m_List.m_Girder.GetListIDs(ids); break;
            case 8: m_List.m_GirderPC.GetListIDs(ids); break;
            default: m_List.m_Decoration.GetListIDs(ids); break;
        }
        return ids;
    }
    // The schedule of the element's row (-1: none of them).
    static int ScheduleOf(const SMaterial& m) {
        if (dynamic_cast<const SWall*>(&m)) return 0;
        if (dynamic_cast<const SOpening*>(&m)) return 1;
        if (dynamic_cast<const SSlab*>(&m) || dynamic_cast<const SSlabPC*>(&m)) return 2;
        if (dynamic_cast<const SStaircase*>(&m)) return 3;
        if (dynamic_cast<const SFoundation*>(&m)) return 4;
        if (dynamic_cast<const SOthers*>(&m)) return 5;
        if (dynamic_cast<const SColumn*>(&m)) return 6;
        if (dynamic_cast<const SGirder*>(&m)) return 7;
        if (dynamic_cast<const SGirderPC*>(&m)) return 8;
        if (dynamic_cast<const SDecoration*>(&m)) return 9;
        return -1;
    }
    // The rows the session draws new walls and windows with.
    bool DrawingRow(int schedule, DWORD row) const {
        return (schedule == 0 && (row == m_dwWallRow || row == m_dwThinWallRow)) ||
               (schedule == 1 && (row == m_dwWindowRow || row == m_dwDoorRow));
    }
    void MarkDeleted(int schedule, DWORD row) {
        switch (schedule) {
            case 0: m_List.m_Wall.Delete(row); break;
            case 1: m_List.m_Opening.Delete(row); break;
            case 2: m_List.m_Slab.Delete(row); break;
            case 3: m_List.m_Staircase.Delete(row); break;
            case 4: m_List.m_Foundation.Delete(row); break;
            case 5: m_List.m_Others.Delete(row); break;
            case 6: m_List.m_Column.Delete(row); break;
            case 7: m_List.m_Girder.Delete(row); break;
            case 8: m_List.m_GirderPC.Delete(row); break;
            default: m_List.m_Decoration.RemoveList(row); break;
        }
    }

    // A row deleted from its schedule as the program deletes one: marked
    // deleted, kept when an element answers that it uses it, purged
    // otherwise; maybe undo and redo after it. The rows the session draws
    // new walls and windows with stay (a drawing tool's row is the user's
    // choice); rows that elements the undo history can bring back use, and
    // no live element does, are likelier.
    void RowDeleted(Input& in, DWORD floor) {
        const uint8_t how = in.Byte();
        if (how & 2) {
            std::vector<SMaterial*> owners;
            for (SMaterial* m : Live(floor))
                if (const int s = ScheduleOf(*m); s >= 0 && !DrawingRow(s, m->GetListID())) owners.push_back(m);
            if (!owners.empty()) {
                SMaterial* m = owners[static_cast<size_t>(in.Pick(owners.size()))];
                const int schedule = ScheduleOf(*m);
                const DWORD row = m->GetListID();
                SelectOnly(m->GetMaterialID());
                m_Active->Delete();
                Did(Action::kEdit);
                if (m_Fault.empty()) DeleteRow(in, schedule, row);
                return;
            }
        }
        std::set<DWORD> live, kept;
        for (SMaterial* m : Live(kNone)) live.insert(m->GetListID());
        for (const Picture& p : m_Past)
            for (const auto& [id, e] : p.model.elements) kept.insert(e.list);
        std::vector<std::pair<int, DWORD>> rows, held;
        for (int s = 0; s < kSchedules; ++s) {
            const SArray<DWORD> ids = RowsOf(s);
            for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
                const DWORD r = ids[i];
                if (DrawingRow(s, r)) continue;
                rows.emplace_back(s, r);
                if (kept.count(r) && !live.count(r)) held.emplace_back(s, r);
            }
        }
        const std::vector<std::pair<int, DWORD>>& from = (how & 1) && !held.empty() ? held : rows;
        if (from.empty()) return;
        const auto [schedule, row] = from[static_cast<size_t>(in.Pick(from.size()))];
        DeleteRow(in, schedule, row);
    }
    void DeleteRow(Input& in, int schedule, DWORD row) {
        const bool undo = in.Byte() & 1;
        MarkDeleted(schedule, row);
        if (m_Ms.CancelDeleteList()) {
            Did(Action::kRefused);
        } else {
            m_List.RemoveList();
            Did(Action::kLists);
        }
        if (undo && m_Fault.empty()) Walks(in);
    }

    // What no schedule holds any more: the first live element that stands
    // on a row its schedule lacks ("" when none).
    std::string RowsHeld() const {
        for (SMaterial* m : Live(kNone)) {
            const DWORD row = m->GetListID();
            if (row == kNone) continue;
            const SArray<DWORD> rows = m->GetListIDs();
            if (rows.GetSize() > 0 && rows.Find(row) == static_cast<int>(kNone))
                return std::string("element ") + std::to_string(m->GetMaterialID()) + " (" +
                       m->GetRuntimeClass()->m_lpszClassName + ") stands on row " + std::to_string(row) +
                       ", which its schedule no longer holds";
        }
        return "";
    }

    void Command(int op, Input& in) {
        const bool floorOp = op >= 17 && op <= 19;
        if (floorOp && !m_bFloors) op = 0;
        // A floor's level changes in the floor dialog, after which the
        // program refreshes: only where its protocol runs.
        if (op == 31 && !m_bProtocol) op = 0;
        const DWORD floor = CurrentFloor();
        switch (op) {
            case 0: {  // click an element
                SMaterial* m = PickLive(in, floor);
                SelectOnly(m ? m->GetMaterialID() : kNone);
                break;
            }
            case 1: {  // shift-clicks: toggled in and out of the selection
                SArray<DWORD> ids;
                for (int k = 1 + in.Pick(3); k > 0; --k)
                    if (SMaterial* m = PickLive(in, floor)) ids.Add(m->GetMaterialID());
                m_Active->Add(ids);
                break;
            }
            case 2: m_Active->RemoveAll(); break;
            case 3:
                m_Active->Delete();
                Did(Action::kEdit);
                break;
            case 4: Walk(true); break;
            case 5: Walk(false); break;
            case 6:  // copy, paste on the same floor and move the paste away
                if (m_Active->GetSize() == 0) break;
                m_Active->Copy();
                if (!m_Active->Paste(kNone)) {
                    Did(Action::kRefused);
                    break;
                }
                Did(Action::kEdit);
                if (m_Active->GetSize() > 0) {
                    const bool moved = m_Active->MoveBy(GPoint3d(in.Step(), in.Step(), 0));
                    if (moved) m_Active->Release();
                    Did(moved ? Action::kEdit : Action::kRefused);
                }
                break;
            case 7: {  // copy and paste onto a floor
                if (m_Active->GetSize() == 0) break;
                m_Active->Copy();
                Did(m_Active->Paste(OtherFloor(in)) ? Action::kEdit : Action::kRefused);
                break;
            }
            case 8: {  // mirror about a line, moved and turned, pasted on a floor
                if (in.Byte() & 1) {  // a group clicked first
                    const std::vector<SMaterial*> groups = LiveOf<SGroup>(floor);
                    if (!groups.empty())
                        SelectOnly(groups[static_cast<size_t>(in.Pick(groups.size()))]->GetMaterialID());
                }
                if (m_Active->GetSize() == 0) break;
                m_Active->CopyOriginMirror();
                const double c = in.Step() + 4000;
                const bool across = in.Byte() & 1;
                const GPoint3d a = across ? GPoint3d(c, -1000, 0) : GPoint3d(-1000, c, 0);
                const GPoint3d b = across ? GPoint3d(c, 1000, 0) : GPoint3d(1000, c, 0);
                m_Active->PreMirror(0, a, b, GVector3d(0, 0, 1));
                if (in.Byte() & 1) m_Active->MoveMirror(GPoint3d(in.Step(), in.Step(), 0));
                if (in.Byte() & 1) m_Active->SetAngleMirror(SRadian(90.0 * in.Pick(4)));
                // The image: every copied element that has a body (a
                // group's members too), an opening with its wall.
                std::set<DWORD> imaged;
                const SPArray<SMaterial>& copied = m_Active->GetCopyBuffer();
                for (INT_PTR i = 0; i < copied.GetSize(); ++i) {
                    const SMaterial* e = copied.GetAt(i);
                    const int code = e ? e->GetBaseParts() : 27;
                    if (code != 27 && (e->IsMakeObject(SMaterial::kBody) || code == 22 || code == 1))
                        imaged.insert(e->GetMaterialID());
                }
                for (INT_PTR i = 0; i < copied.GetSize(); ++i) {
                    const SMaterial* e = copied.GetAt(i);
                    if (e && SActive::IsHosted(*e) && !imaged.count(e->GetParentID())) imaged.erase(e->GetMaterialID());
                }
                const DWORD firstNew = m_Ms.GetNextMaterialID();
                const bool pasted = m_Active->PasteMirror(in.Byte() & 1 ? kNone : OtherFloor(in));
                Did(pasted ? Action::kEdit : Action::kRefused);
                // What came over stands on what came over with it.
                size_t made = 0;
                for (SMaterial* m : Live(kNone)) {
                    if (m->GetMaterialID() < firstNew) continue;
                    ++made;
                    if (SActive::IsHosted(*m) && m->GetParentID() < firstNew)
                        Fault("a mirrored opening stands on " + std::to_string(m->GetParentID()) +
                              ", which was not pasted");
                }
                if (pasted && made != imaged.size())
                    Fault("a mirror paste of " + std::to_string(imaged.size()) + " elements made " +
                          std::to_string(made));
                break;
            }
            case 9: {  // the focus element exploded into its pieces
                const SMaterial* f = m_Active->GetFocusMaterial();
                const std::set<DWORD> near = f ? Kin(f->GetMaterialID()) : std::set<DWORD>();
                const Picture before = m_Now;
                Did(m_Active->DoExplodeSelectedMaterial() ? Action::kEdit : Action::kRefused);
                OnlyKinChanged("the explode", before, near);
                WindowsStay("the explode", before, near);
                break;
            }
            case 10:
            case 11: {  // trim at a picked place / cut between the intersections
                SWall* w = PickWall(in, floor);
                if (w) TrimOrCut(op == 10, *w, in.Share(), floor);
                break;
            }
            case 12:
            case 13: {  // a drag of the focus element, with or without the copy key
                if (op == 13) {
                    SMaterial* m = PickLive(in, floor);
                    if (m) SelectOnly(m->GetMaterialID());
                }
                SMaterial* f = m_Active->GetFocusMaterial();
                if (!f) break;
                const int flags = in.Byte() & 1 ? SActive::kCopyModifier : 0;
                const GPoint3d at = f->GetPoint(f->GetFixPointID());
                m_Active->SetFocusID(SActive::kElementPick);
                m_Active->Select(SActive::kElementPick, m_View, Cursor(at), flags);
                const GPoint3d to = at + GPoint3d(in.Step(), in.Step(), 0);
                m_Active->MoveTo(to, flags);
                if (in.Pick(4) == 0) {
                    m_Active->Cancel();
                    Did(Action::kRefused);
                } else {
                    // A copy-drag copies what is dragged and what hangs from
                    // it, nothing more.
                    std::set<DWORD> dragged;
                    for (INT_PTR i = 0; i < m_Active->GetActiveIDs().GetSize(); ++i) {
                        const DWORD id = m_Active->GetActiveIDs()[i];
                        dragged.insert(id);
                        if (const SMaterial* m = m_Ms[id]) {
                            SArray<DWORD> below;
                            m->GetChildIDs(below, true);
                            dragged.insert(below.begin(), below.end());
                        }
                    }
                    const DWORD firstNew = m_Ms.GetNextMaterialID();
                    m_Active->ReleaseMove(to, flags);
                    Did(Action::kEdit);
                    size_t made = 0;
                    for (SMaterial* m : Live(kNone)) made += m->GetMaterialID() >= firstNew;
                    if (made > dragged.size())
                        Fault("a copy-drag of " + std::to_string(dragged.size()) + " elements made " +
                              std::to_string(made));
                }
                break;
            }
            case 14: {  // a new window on a wall (or where there is none)
                if (!m_Ms.SetDefault(SOpening::kBaseParts, 0) || !m_Ms.SetFloorID(floor)) break;
                m_Ms.SetListID(in.Byte() & 1 ? m_dwWindowRow : m_dwDoorRow);
                SWall* w = in.Pick(8) ? PickWall(in, floor) : nullptr;
                const GPoint3d p = w ? Along(*w, in.Share()) : GPoint3d(in.Step(), in.Step(), 0);
                const DWORD made = m_Active->AddNewOp(SRadian(), p);
                Did(made != kNone && m_Ms[made] ? Action::kEdit : Action::kRefused);
                break;
            }
            case 15: {  // a new wall drawn between two points
                if (!m_Ms.SetDefault(SWall::kCastInPlace, 0) || !m_Ms.SetFloorID(floor)) break;
                m_Ms.SetListID(m_dwWallRow);
                const GPoint3d a(in.Step() + 4000, in.Step() + 3000, 0);
                const GPoint3d b = a + GPoint3d(in.Step(), in.Step(), 0);
                SLines3d lines;
                lines.Add(SLine3d(a, b));
                const bool made = m_Active->AddNews(lines).GetSize() > 0;
                m_Active->Release();
                Did(made ? Action::kEdit : Action::kRefused);
                break;
            }
            case 16: {  // group the selection, or take members out of a group
                if (in.Byte() & 1) {
                    SArray<DWORD> ids(m_Active->GetActiveIDs());
                    Group(ids);
                    break;
                }
                const std::vector<SMaterial*> groups = LiveOf<SGroup>(floor);
                if (groups.empty()) break;
                SMaterial* g = groups[static_cast<size_t>(in.Pick(groups.size()))];
                SArray<DWORD> members;
                g->GetChildIDs(members, false);
                SelectOnly(g->GetMaterialID());
                if (in.Byte() & 1 && members.GetSize() > 0)
                    m_Active->RemoveGroup(members[in.Pick(static_cast<size_t>(members.GetSize()))]);
                else
                    m_Active->AppendGroup(members, true);
                Did(Action::kEdit);
                break;
            }
            case 17: {  // a floor added on top
                const CStringW name = AnyName(in);
                const DWORD f = m_List.m_Floor.Add(name.IsEmpty() ? CStringW(u"4F") : name);
                if (f == kNoListID) break;
                double top = 0;
                for (DWORD g : Floors()) top = std::max(top, m_List.m_Floor.GetTop(g));
                Levels(f, top, top + 3000);
                m_bFloorChanged = true;
                Did(Action::kLists);
                break;
            }
            case 18: {  // a floor copied with its elements
                const DWORD from = floor;
                const DWORD f = m_List.m_Floor.AddCopy(from, kNoListID);
                if (f == kNoListID) break;
                m_bFloorChanged = true;
                Did(Action::kLists);
                SArray<DWORD> ids;
                for (SMaterial* m : Live(from))
                    if (m->GetParentID() == kNone) ids.Add(m->GetMaterialID());
                m_Active->RemoveAll();
                m_Active->Add(ids);
                if (m_Active->GetSize() == 0) break;
                m_Active->Copy();
                Did(m_Active->Paste(f) ? Action::kEdit : Action::kRefused);
                break;
            }
            case 19: {  // a floor removed (one storey always stays)
                const std::vector<DWORD> fs = Floors();
                if (fs.size() < 2) break;
                const DWORD f = fs[static_cast<size_t>(in.Pick(fs.size()))];
                m_List.m_Floor.Delete(f);
                m_List.RemoveList();
                m_bFloorChanged = true;
                FloorRemoved(f);
                break;
            }
            case 20: {  // a floor or a span renamed with any characters
                const CStringW name = AnyName(in);
                if (in.Byte() & 1) {
                    m_List.m_Floor.SetName(OtherFloor(in), name);
                    Did(Action::kLists);
                } else {
                    SArray<DWORD> spans;
                    m_List.m_Span.GetListIDs(spans);
                    if (spans.GetSize() > 0) m_List.m_Span.SetName(spans[in.Pick(static_cast<size_t>(spans.GetSize()))], name);
                    Did(Action::kSpans);
                }
                break;
            }
            case 21: m_dwFloor = OtherFloor(in); break;
            case 22: {  // the group edit on whatever is selected
                SArray<DWORD> ids;
                for (int k = 1 + in.Pick(3); k > 0; --k)
                    if (SMaterial* m = PickLive(in, floor)) ids.Add(m->GetMaterialID());
                m_Active->AppendGroup(ids, in.Byte() & 1);
                Did(Action::kEdit);
                break;
            }
            case 23: {  // a paste of the last copy, as the paste key does
                if (!m_Active->CanPaste()) break;
                Did(m_Active->Paste(in.Byte() & 1 ? kNone : OtherFloor(in)) ? Action::kEdit : Action::kRefused);
                break;
            }
            case 25: Reopen(); break;
            case 24: {  // another row for the selection
                const DWORD rows[] = {m_dwWallRow, m_dwThinWallRow, m_dwWindowRow, m_dwDoorRow};
                Did(m_Active->SetListID(rows[in.Pick(4)]) ? Action::kChange : Action::kRefused);
                break;
            }
            case 26: {  // a membership change, with the group or another one focused
                const std::vector<SMaterial*> groups = LiveOf<SGroup>(floor);
                if (groups.empty()) break;
                SMaterial* g = groups[static_cast<size_t>(in.Pick(groups.size()))];
                SArray<DWORD> members;
                g->GetChildIDs(members, false);
                const SMaterial* focus = in.Byte() & 1 ? groups[static_cast<size_t>(in.Pick(groups.size()))] : g;
                SelectOnly(focus->GetMaterialID());
                switch (in.Pick(3)) {
                    case 0:
                        if (members.GetSize() == 0) break;
                        m_Active->RemoveGroup(members[in.Pick(static_cast<size_t>(members.GetSize()))]);
                        Did(Action::kEdit);
                        break;
                    case 1: {
                        SArray<DWORD> ids;
                        for (int k = 1 + in.Pick(2); k > 0; --k)
                            if (SMaterial* m = PickLive(in, floor)) ids.Add(m->GetMaterialID());
                        m_Active->AppendGroup(ids, in.Byte() & 1);
                        Did(Action::kEdit);
                        break;
                    }
                    default:  // ungrouped
                        Did(m_Active->DoExplodeSelectedMaterial() ? Action::kEdit : Action::kRefused);
                        break;
                }
                if (in.Byte() & 1 && m_Fault.empty()) {  // undone and redone at once
                    Walk(true);
                    Walk(false);
                }
                break;
            }
            case 27: {  // a handle dragged as a user drags it
                std::vector<SMaterial*> hosts;
                for (SMaterial* m : Live(floor))
                    if (dynamic_cast<SWall*>(m) && m->GetChildArray().GetSize() > 0) hosts.push_back(m);
                SMaterial* m =
                    in.Pick(4) && !hosts.empty() ? hosts[static_cast<size_t>(in.Pick(hosts.size()))] : PickLive(in, floor);
                if (m) DragHandle(m, in, floor, false);
                break;
            }
            case 28: {  // a staircase copied and pasted onto a floor
                const std::vector<SMaterial*> stairs = LiveOf<SStaircase>(kNone);
                if (stairs.empty()) break;
                SelectOnly(stairs[static_cast<size_t>(in.Pick(stairs.size()))]->GetMaterialID());
                m_Active->Copy();
                Did(m_Active->Paste(OtherFloor(in)) ? Action::kEdit : Action::kRefused);
                break;
            }
            case 30: RowDeleted(in, floor); break;
            case 31: {  // a floor's level changed as the floor dialog changes it
                // (likelier the floor of the window made last)
                DWORD f = OtherFloor(in);
                if (in.Byte() & 1) {
                    DWORD last = 0;
                    for (SMaterial* m : LiveOf<SOpening>(kNone))
                        if (m->GetMaterialID() >= last) {
                            last = m->GetMaterialID();
                            f = m->GetFloorID();
                        }
                }
                const double by = in.Step();
                const bool top = in.Byte() & 1;
                const bool undo = in.Byte() & 1;
                if (by == 0.0) break;
                SFloor& floors = m_List.m_Floor;
                if (!(top ? floors.SetTop(f, floors.GetTop(f) + by) : floors.SetBottom(f, floors.GetBottom(f) + by)))
                    break;
                m_bFloorChanged = true;
                LevelsChanged();
                if (undo) Walks(in);
                break;
            }
            case 32: {  // a handle of an element of any family dragged (a wall's maybe trimmed or cut after)
                // (walls that host windows likelier)
                std::map<std::string, std::vector<SMaterial*>> families;
                for (SMaterial* m : Live(floor)) families[m->GetRuntimeClass()->m_lpszClassName].push_back(m);
                std::vector<SMaterial*> hosts;
                for (SMaterial* m : Live(floor))
                    if (dynamic_cast<SWall*>(m) && m->GetChildArray().GetSize() > 0) hosts.push_back(m);
                if (families.empty()) break;
                const uint8_t how = in.Byte();
                SMaterial* m = nullptr;
                if (how % 3 == 0 && !hosts.empty()) {
                    m = hosts[static_cast<size_t>(in.Pick(hosts.size()))];
                } else {
                    auto it = std::next(families.begin(), in.Pick(families.size()));
                    m = it->second[static_cast<size_t>(in.Pick(it->second.size()))];
                }
                const DWORD id = m->GetMaterialID();
                DragHandle(m, in, floor, (how & 4) && m_bProtocol);
                if ((how & 8) && m_Fault.empty())
                    if (auto* w = dynamic_cast<SWall*>(m_Ms[id]); w && !w->IsDelete())
                        TrimOrCut(how & 16, *w, in.Share(), floor);
                break;
            }
            case 33: {  // a group with other elements, or a mixed selection, pasted onto a floor
                SArray<DWORD> ids;
                const std::vector<SMaterial*> groups = LiveOf<SGroup>(floor);
                if (!groups.empty() && in.Byte() & 1)
                    ids.Add(groups[static_cast<size_t>(in.Pick(groups.size()))]->GetMaterialID());
                for (int k = 1 + in.Pick(3); k > 0; --k)
                    if (SMaterial* m = PickLive(in, floor)) ids.Add(m->GetMaterialID());
                m_Active->RemoveAll();
                m_Active->Add(ids);
                if (m_Active->GetSize() == 0) break;
                m_Active->Copy();
                Did(m_Active->Paste(in.Byte() & 1 ? kNone : OtherFloor(in)) ? Action::kEdit : Action::kRefused);
                break;
            }
            case 29: {  // an underlay moved as the program moves it
                const std::vector<SMaterial*> underlays = LiveOf<SUnderlay>(kNone);
                if (underlays.empty()) break;
                SelectOnly(underlays[static_cast<size_t>(in.Pick(underlays.size()))]->GetMaterialID());
                const bool moved = m_Active->MoveBy(GPoint3d(in.Step(), in.Step(), 0));
                if (moved) m_Active->Release();
                Did(moved ? Action::kEdit : Action::kRefused);
                break;
            }
            default: break;
        }
    }

    std::string Check(const std::function<std::string(const modelsnapshot::Snapshot&)>& check) {
        const std::vector<SMaterialsBreach> bs = m_Ms.FindBreaches(true);
        if (!bs.empty()) return "model: " + DescribeBreaches(bs);
        // The editing state's lists: each active ID names its element.
        int counted = 0;
        for (int c = 0; c < SActive::kCountClasses; ++c) counted += m_Active->GetMaterialCount(c);
        if (counted != m_Active->GetSize()) return "active counts";
        if (m_bEvery)
            if (std::string r = RowsHeld(); !r.empty()) return r;
        const SArray<DWORD>& ids = m_Active->GetActiveIDs();
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const SMaterial* m = (*m_Active)[ids[i]];
            if (!m || m->GetMaterialID() != ids[i] || m_Ms[ids[i]] != m) return "active " + std::to_string(ids[i]);
        }
        // A model that looks as it did at the last save was saved then.
        if (!check || m_Now.model == m_Saved) return "";
        std::string f = check(m_Now.model);
        if (f.empty()) m_Saved = m_Now.model;
        return f;
    }
};

// The bytes of one stored session.
inline std::vector<uint8_t> ReadSession(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The sessions stored in a seed folder, with their file names.
inline std::vector<std::pair<std::string, std::vector<uint8_t>>> SeedSessions(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.emplace_back(e.path().filename().string(), ReadSession(e.path()));
    return out;
}

// What a run of generated sessions found: how many failed, and the first
// few of them described.
struct GeneratedRun {
    int faults = 0;
    std::vector<std::string> first;
};

// Runs `sessions` sessions of 80 commands made at random in each of the four
// ways, every third on the building with the more families, every third
// after it with every family (in every other one of those the column
// standing on the footing).
// KIV_EDIT_FINDINGS names a folder that takes each failing session (named
// by the prefix, the way and the session's number) and, in
// <prefix>faults.txt, a line for each with the fault it showed.
inline GeneratedRun RunGenerated(std::mt19937& rng, int sessions, const std::string& prefix,
                                 const std::function<std::string(const std::vector<uint8_t>&)>& run) {
    GeneratedRun result;
    for (uint8_t way = 0; way < 4; ++way)
        for (int s = 0; s < sessions; ++s) {
            // A command takes one to about ten bytes.
            // Every third session on the building with the more families
            // and their commands, every third after it with every family
            // and all commands, every other one of those with the column
            // on the footing.
            const uint8_t more = s % 3 == 1 ? 4 : s % 6 == 2 ? 12 : s % 6 == 5 ? 28 : 0;
            std::vector<uint8_t> bytes{static_cast<uint8_t>(way | more)};
            for (int i = 0; i < 80 * 5; ++i) bytes.push_back(static_cast<uint8_t>(rng()));
            const std::string fault = run(bytes);
            if (fault.empty()) continue;
            if (++result.faults <= 5)
                result.first.push_back("way " + std::to_string(way) + " session " + std::to_string(s) + ": " + fault);
            if (const char* dir = std::getenv("KIV_EDIT_FINDINGS")) {
                const std::string name = prefix + std::to_string(way) + "-" + std::to_string(s);
                std::ofstream f(std::filesystem::path(dir) / name, std::ios::binary);
                f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                std::ofstream(std::filesystem::path(dir) / (prefix + "faults.txt"), std::ios::app)
                    << name << ": " << fault << "\n";
            }
        }
    return result;
}

// Sessions in each way (KIV_EDIT_SESSIONS asks for others): the sanitizers
// run a session some ten times slower, and take fewer.
inline int SessionsPerWay(int plain, int sanitized) {
    if (const char* asked = std::getenv("KIV_EDIT_SESSIONS")) return std::atoi(asked);
#if defined(__SANITIZE_ADDRESS__)
    return sanitized;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return sanitized;
#else
    (void)sanitized;
    return plain;
#endif
#else
    (void)sanitized;
    return plain;
#endif
}

}  // namespace editsession
