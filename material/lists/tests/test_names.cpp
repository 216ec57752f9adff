// Names the schedules store as code page 932 text: every name setter, and
// every list that adds a row by name, takes what comes back the same after a
// save and reopen (tabs, line breaks, controls, kanji, full-width and
// half-width forms, the vendor extensions) and refuses, leaving the lists as
// they were, what the code page cannot hold or holds only as a look-alike.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"

namespace {

// The registry with one row of each kind of named list, and the pile list,
// which the document stores on its own.
struct Lists {
    SList list;
    SPileList piles;
};

struct RowIDs {
    DWORD floor = 0, span = 0, concrete = 0, column = 0, slab = 0, decoration = 0;
};

RowIDs Fill(Lists& l) {
    RowIDs ids;
    ids.floor = l.list.m_Floor.Add(u"1F");
    l.list.SetDefaultSettings();
    ids.span = l.list.m_Span.AddSpan(u"A");
    ids.concrete = l.list.m_Concrete.AddList(u"FC24", false, false);
    ids.column = l.list.m_Column.Add(u"C1", 0);
    ids.slab = l.list.m_Slab.Add(u"S1", 0);
    EXPECT_TRUE(l.list.m_Decoration.InsertList(ids.decoration, u"特殊仕上", kNoListID));
    l.piles.Add(kivPileList(u"PHC", 600.0));
    return ids;
}

// Saved and opened again.
std::unique_ptr<Lists> Reopened(Lists& l) {
    const liststest::Bytes bytes = liststest::Store([&](CArchive& ar) {
        l.list.Serialize(ar);
        l.piles.Serialize(ar);
    });
    auto read = std::make_unique<Lists>();
    EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) {
        read->list.Serialize(ar);
        read->piles.Serialize(ar);
    }));
    return read;
}

kivDecorationList::Layer* FirstLayer(const SList& list, DWORD id) {
    kivDecorationList* row = list.m_Decoration.GetList(id);
    return row && row->GetLayerSize() > 0 ? row->GetLayer(0) : nullptr;
}

struct NameKind {
    const char* what;
    bool (*set)(Lists&, const RowIDs&, const CStringW&);
    CStringW (*get)(const Lists&, const RowIDs&);
};

const NameKind kKinds[] = {
    {"floor", [](Lists& l, const RowIDs& i, const CStringW& n) { return l.list.m_Floor.SetName(i.floor, n); },
     [](const Lists& l, const RowIDs& i) { return l.list.m_Floor.GetName(i.floor); }},
    {"span", [](Lists& l, const RowIDs& i, const CStringW& n) { return l.list.m_Span.SetName(i.span, n); },
     [](const Lists& l, const RowIDs& i) { return l.list.m_Span.GetName(i.span); }},
    {"span row 0", [](Lists& l, const RowIDs&, const CStringW& n) { return l.list.m_Span.SetName(0, n); },
     [](const Lists& l, const RowIDs&) { return l.list.m_Span.GetName(0); }},
    {"concrete kind",
     [](Lists& l, const RowIDs& i, const CStringW& n) { return l.list.m_Concrete.SetName(i.concrete, n); },
     [](const Lists& l, const RowIDs& i) { return l.list.m_Concrete.GetName(i.concrete); }},
    {"column schedule",
     [](Lists& l, const RowIDs& i, const CStringW& n) { return l.list.m_Column.SetName(i.column, n); },
     [](const Lists& l, const RowIDs& i) { return l.list.m_Column.GetName(i.column); }},
    {"slab list", [](Lists& l, const RowIDs& i, const CStringW& n) { return l.list.m_Slab.SetName(i.slab, n); },
     [](const Lists& l, const RowIDs& i) { return l.list.m_Slab.GetName(i.slab); }},
    {"finish",
     [](Lists& l, const RowIDs& i, const CStringW& n) { return l.list.m_Decoration.SetName(i.decoration, n); },
     [](const Lists& l, const RowIDs& i) { return l.list.m_Decoration.GetName(i.decoration); }},
    {"finish condition",
     [](Lists& l, const RowIDs& i, const CStringW& n) {
         kivDecorationList::Layer* layer = FirstLayer(l.list, i.decoration);
         return layer && layer->SetConditionName(0, n);
     },
     [](const Lists& l, const RowIDs& i) {
         const kivDecorationList::Layer* layer = FirstLayer(l.list, i.decoration);
         return layer ? layer->GetConditionName(0) : CStringW(u"(no layer)");
     }},
    {"earthwork name",
     [](Lists& l, const RowIDs&, const CStringW& n) { return l.list.m_UnderConcrete.SetInsulationName(n); },
     [](const Lists& l, const RowIDs&) { return l.list.m_UnderConcrete.GetInsulationName(); }},
    {"earthwork spec",
     [](Lists& l, const RowIDs&, const CStringW& n) { return l.list.m_UnderConcrete.SetInsulationSpec(n); },
     [](const Lists& l, const RowIDs&) { return l.list.m_UnderConcrete.GetInsulationSpec(); }},
    {"size range",
     [](Lists& l, const RowIDs&, const CStringW& n) { return l.list.m_Entity.SetHandrailRangeName(0, n); },
     [](const Lists& l, const RowIDs&) { return l.list.m_Entity.GetHandrailRangeName(0); }},
    {"pile", [](Lists& l, const RowIDs&, const CStringW& n) { return l.piles[0].SetName(n); },
     [](const Lists& l, const RowIDs&) { return l.piles[0].GetName(); }},
};

// Names with what the code page holds (kept) and without it (refused).
const struct NameCase {
    CStringW name;
    bool held;
} kCases[] = {
    {u"1F\t事務所", true},
    {u"A工区\n(東)", true},
    {u"B\r\nC", true},
    {CStringW(u"x\x01\x1f\x7fy"), true},
    {u"ＡＢＣ１２３－～", true},   // full-width forms
    {u"ｶﾞｲﾍｷ", true},               // half-width kana
    {u"①Ⅹ髙﨑㈱", true},           // the vendor extensions
    {u"a\\b~c|\"'", true},
    {u"\uFEFF1F", false},          // byte order mark
    {u"A\uFFFD", false},           // replacement character
    {u"X\uE800", false},           // private use beyond the code page's own
    {u"Über", false},               // best fit 'U'
    {u"é", false},                  // best fit 'e'
    {u"∅", false},
    {u"门", false},                 // simplified only
    {u"\u2212 5", false},          // minus sign: stored as the full-width hyphen-minus
    {u"\U0001F600", false},        // outside the basic plane
    {CStringW(u"A\0B", 3), false}, // a NUL inside ends the stored text
};

TEST(ListNames, RenamingKeepsWhatTheCodePageHoldsAndRefusesTheRest) {
    for (const NameKind& kind : kKinds) {
        for (size_t k = 0; k < std::size(kCases); ++k) {
            const NameCase& c = kCases[k];
            SCOPED_TRACE(::testing::Message() << kind.what << ", case " << k);
            Lists lists;
            const RowIDs ids = Fill(lists);
            const CStringW before = kind.get(lists, ids);
            EXPECT_EQ(kind.set(lists, ids, c.name), c.held);
            EXPECT_EQ(kind.get(lists, ids), c.held ? c.name : before);
            const std::unique_ptr<Lists> read = Reopened(lists);
            EXPECT_EQ(kind.get(*read, ids), kind.get(lists, ids));
        }
    }
}

// The rows added with a name: the new row's ID (its index for a size
// range), kNoListID when refused, and the name the row bears.
struct AddKind {
    const char* what;
    DWORD (*add)(Lists&, const CStringW&);
    CStringW (*get)(const Lists&, DWORD);
};

const AddKind kAdds[] = {
    {"floor", [](Lists& l, const CStringW& n) { return l.list.m_Floor.Add(n); },
     [](const Lists& l, DWORD id) { return l.list.m_Floor.GetName(id); }},
    {"span", [](Lists& l, const CStringW& n) { return l.list.m_Span.AddSpan(n); },
     [](const Lists& l, DWORD id) { return l.list.m_Span.GetName(id); }},
    {"concrete kind", [](Lists& l, const CStringW& n) { return l.list.m_Concrete.AddList(n, false, false); },
     [](const Lists& l, DWORD id) { return l.list.m_Concrete.GetName(id); }},
    {"girder schedule", [](Lists& l, const CStringW& n) { return l.list.m_Girder.Add(n, 1); },
     [](const Lists& l, DWORD id) { return l.list.m_Girder.GetName(id); }},
    {"staircase list", [](Lists& l, const CStringW& n) { return l.list.m_Staircase.Add(n, 0); },
     [](const Lists& l, DWORD id) { return l.list.m_Staircase.GetName(id); }},
    {"finish",
     [](Lists& l, const CStringW& n) {
         DWORD id = kNoListID;
         return l.list.m_Decoration.InsertList(id, n, kNoListID) ? id : kNoListID;
     },
     [](const Lists& l, DWORD id) { return l.list.m_Decoration.GetName(id); }},
    {"finish condition",
     [](Lists& l, const CStringW& n) {
         kivDecorationList::Layer* layer = FirstLayer(l.list, l.list.m_Decoration.GetAt(0)->GetListID());
         const int i = layer ? layer->InsertCondition(n, 0) : -1;
         return i < 0 ? kNoListID : static_cast<DWORD>(i);
     },
     [](const Lists& l, DWORD i) { return FirstLayer(l.list, l.list.m_Decoration.GetAt(0)->GetListID())->GetConditionName(static_cast<int>(i)); }},
    {"size range",
     [](Lists& l, const CStringW& n) { return l.list.m_Entity.InsertStepRange(0, n) ? DWORD(0) : kNoListID; },
     [](const Lists& l, DWORD i) { return l.list.m_Entity.GetStepRangeName(static_cast<int>(i)); }},
};

TEST(ListNames, AddingKeepsWhatTheCodePageHoldsAndRefusesTheRest) {
    for (const AddKind& kind : kAdds) {
        for (size_t k = 0; k < std::size(kCases); ++k) {
            const NameCase& c = kCases[k];
            SCOPED_TRACE(::testing::Message() << kind.what << ", case " << k);
            Lists lists;
            Fill(lists);
            const liststest::Bytes before = liststest::Store([&](CArchive& ar) { lists.list.Serialize(ar); });
            const DWORD id = kind.add(lists, c.name);
            if (!c.held) {
                EXPECT_EQ(id, kNoListID);
                EXPECT_EQ(liststest::Store([&](CArchive& ar) { lists.list.Serialize(ar); }), before);
                continue;
            }
            ASSERT_NE(id, kNoListID);
            EXPECT_EQ(kind.get(lists, id), c.name);
            EXPECT_EQ(kind.get(*Reopened(lists), id), c.name);
        }
    }
}

}  // namespace
