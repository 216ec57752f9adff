// Reads arbitrary bytes as one of the stored schedule records: the first
// byte chooses the reader (the whole list section, or one list's record),
// the rest is the record. A damaged record may raise the archive's
// exception; anything else (a crash, a leak, a hang) is a fault.
#include <cstdint>
#include <vector>

#include "material/lists/list.h"
#include "material/lists/oldfinish.h"
#include "platform/core/afx.h"

namespace {

void Read(uint8_t kind, CArchive& ar) {
    switch (kind % 20) {
        case 0: {
            SList list;
            list.Serialize(ar);
            // What was read must store and read again.
            list.m_Floor.Add(u"F");
            list.m_Column.Add(u"C", 1);
            break;
        }
        case 1: {
            SList list;
            list.m_Floor.Serialize(ar);
            list.m_Floor.Add(u"F", 1, list.m_Floor.GetSize() > 0 ? list.m_Floor.GetID(0) : 0);
            break;
        }
        case 2: {
            SSpanList spans;
            spans.Serialize(ar);
            break;
        }
        case 3: {
            SConcreteList kinds;
            kinds.Serialize(ar);
            break;
        }
        case 4:
        case 5: {
            SConcreteSharedList table;
            table.Serialize(ar, kind % 20 == 4 ? 0 : 1);
            break;
        }
        case 6: {
            SList list;
            list.m_Column.Serialize(ar);
            list.m_Column.Sort();
            break;
        }
        case 7: {
            SGirderList girders;
            girders.Serialize(ar);
            girders.Sort();
            break;
        }
        case 8: {
            SGirderPCList precast;
            precast.Serialize(ar);
            break;
        }
        case 9: {
            SUnderConcreteList earthwork;
            earthwork.Serialize(ar);
            break;
        }
        case 10: {
            SFoundationList foundations;
            foundations.Serialize(ar);
            for (int i = 0; i < foundations.GetSize(); ++i) foundations.GetData(i)->SetValue(0, 100.0);
            break;
        }
        case 11: {
            SSlabList slabs;
            slabs.Serialize(ar);
            slabs.Sort();
            break;
        }
        case 12: {
            SWallList walls;
            walls.Serialize(ar);
            break;
        }
        case 13: {
            SStaircaseList stairs;
            stairs.Serialize(ar);
            break;
        }
        case 14: {
            SOpeningList openings;
            openings.Serialize(ar);
            for (int i = 0; i < openings.GetSize(); ++i) openings.GetData(i)->SetType(1);
            break;
        }
        case 15: {
            SPileList piles;
            piles.Serialize(ar);
            break;
        }
        case 16: {
            SDecorationList finishes;
            finishes.Serialize(ar);
            for (int i = 0; i < finishes.GetListSize(); ++i) {
                kivDecorationList* row = finishes[i];
                row->InsertLayer(0, true);
                if (row->GetLayerSize() > 0) row->GetLayer(0)->GetAgreementCast(4, 40, 2, 0);
                row->MoveLayer(0, 9);
            }
            finishes.Sort();
            break;
        }
        case 17: {
            SOthersList others;
            others.Serialize(ar);
            for (int i = 0; i < others.GetSize(); ++i) others.GetData(i)->SetValue(0, 200.0);
            SOthersList copy;
            copy = others;
            break;
        }
        case 18: {
            SList list;
            list.m_Column.Add(u"C", 0);
            list.m_Entity.Serialize(ar);
            SEntityList& e = list.m_Entity;
            SArray<DWORD> ids;
            e.GetColumnPieceListIDs(ids, true);
            e.GetStepRange(150.0);
            e.InsertStepRange(0, u"S");
            e.InsertHandrailRange(e.GetHandrailRangeSize() - 1, u"H");
            e.SetDrainRangeUpperLimit(0, 10.0);
            e.RemoveStepRange(0);
            e.InitialUpdate();
            list.RemoveList();
            SEntityList copy(e);
            break;
        }
        case 19: {
            SDecorationList finishes;
            SDecoration1List3::LoadOld(ar, finishes);
            finishes.Sort();
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        Read(data[0], ar);
    } catch (const CException&) {
    }
    return 0;
}
