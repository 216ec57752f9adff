// What every schedule list shares: the "no row" ID, the stored form of names
// and the counts read from a record.
//
// Names are stored as code page 932 text in the archive's narrow string form
// (length byte, or 0xFF and a longer length code, then the bytes). Counts
// are either a plain u32 or the archive's count encoding; either way a count
// read is checked against what the stream still holds before anything is
// allocated for it.
#pragma once

#include "morv/containers.h"
#include "platform/core/archive.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

// The ID that stands for "no row" in every list, and the failure result of
// every function that returns an ID.
constexpr DWORD kNoListID = 0x7fffffffu;

namespace kivlists {

// Writes a name as code page 932 text.
void StoreText(CArchive& ar, const CStringW& text);
// Reads a name written by StoreText; the name is replaced (empty for an
// empty or unconvertible text).
void LoadText(CArchive& ar, CStringW& text);
// A text as StoreText and LoadText give it back (MBSCRoundTrip): every name
// setter and adder holds this form, so that a name in memory is the name a
// save and reopen gives, and a name the code page cannot hold as it stands is
// taken as the code page keeps it, never refused for that.
CStringW KeptText(const CStringW& text);
// The same, trimmed: the form of the lists that trim their names.
CStringW KeptName(const CStringW& name);

// u32 list ID, then the name: how every row record opens.
void SerializeIDName(CArchive& ar, DWORD& id, CStringW& name);

// u32 list ID, the name, int type code: the head of the typed rows.
void SerializeIDNameType(CArchive& ar, DWORD& id, CStringW& name, int& type);

// The row record of the simple value lists: u32 ID, the name, u32 flag word.
void SerializeRow(CArchive& ar, DWORD& id, CStringW& name, DWORD& flag);

// The archive's count encoding, checked against the bytes left for records of
// at least minBytes each.
int LoadCount(CArchive& ar, ULONGLONG minBytes);
// A plain u32 count, checked the same way.
int LoadPlainCount(CArchive& ar, ULONGLONG minBytes);
// Checks a count already read (a product of two counts, for example).
void CheckCount(CArchive& ar, ULONGLONG count, ULONGLONG minBytes);

// Names are trimmed of blanks, tabs and line breaks at both ends.
CStringW Trimmed(const CStringW& name);

// The natural order of schedule names (SList::CompareListName).
int CompareNames(const CStringW& a, const CStringW& b);

// A lookup by name: the ID that exact (a held name) gives for the name as an
// add of it would hold it (KeptText), and in a list that trims the names it
// adds (trims), else for that form trimmed; kNoListID when neither is held.
// So a name that an add is refused for as taken is found, a look-alike finds
// its twin, and a row is found by its own name, trimmed or not.
template <class Exact>
DWORD FindKept(const CStringW& name, bool trims, Exact exact) {
    const CStringW kept = KeptText(name);
    const DWORD id = exact(kept);
    if (id != kNoListID || !trims) return id;
    const CStringW trimmed = Trimmed(kept);
    return trimmed == kept ? kNoListID : exact(trimmed);
}

}  // namespace kivlists

class SList;

namespace kivlists {
// Value rows with an ID (m_dwID) and a name (m_strName), looked up the way
// every schedule list does.
template <class Item>
class ValueRows : public SArray<Item> {
public:
    int Count() const { return static_cast<int>(this->GetSize()); }
    bool FindID(int& index, DWORD id) const {
        for (int i = 0; i < Count(); ++i)
            if ((*this)[i].m_dwID == id) {
                index = i;
                return true;
            }
        return false;
    }
    bool FindName(int& index, const CStringW& name) const {
        for (int i = 0; i < Count(); ++i)
            if ((*this)[i].m_strName == name) {
                index = i;
                return true;
            }
        return false;
    }
    DWORD IDOf(const CStringW& name) const {
        int i = 0;
        return FindName(i, name) ? (*this)[i].m_dwID : kNoListID;
    }
    // The lookup of a list's users (FindKept).
    DWORD LookUp(const CStringW& name, bool trims) const {
        return FindKept(name, trims, [this](const CStringW& n) { return IDOf(n); });
    }
    CStringW NameOf(DWORD id) const {
        int i = 0;
        return FindID(i, id) ? (*this)[i].m_strName : CStringW();
    }
    bool Has(DWORD id) const {
        int i = 0;
        return FindID(i, id);
    }
    int GetIDs(SArray<DWORD>& ids) const {
        ids.RemoveAll();
        for (int i = 0; i < Count(); ++i) ids.Add((*this)[i].m_dwID);
        return Count();
    }
};

// What the per-floor schedules ask of the registry's floor list (type 0 for
// an unknown floor, 0x7fffffff for no parent; no registry: the same).
int FloorType(const SList* list, DWORD floorID);
DWORD FloorParent(const SList* list, DWORD floorID);
// The floor IDs of a type in list order (4: all floors).
int FloorIDs(const SList* list, SArray<DWORD>& ids, int type);

}  // namespace kivlists
