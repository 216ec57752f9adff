// Names the schedules store as code page 932 text: every name setter, and
// every list that adds a row by name, holds the name as a save and reopen
// gives it back. What the code page holds stays as typed (tabs, line breaks,
// controls, kanji, full-width and half-width forms, the vendor extensions);
// the marks that other systems' input methods type under other code points
// (〜 ‖ − — ¢ £ ¬) become the code page's own (～ ∥ － ― ￠ ￡ ￢); the rest as
// the conversion writes it (a best fit, '?', nothing after a NUL). No name is
// refused for its characters.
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
    bool trims = true;
};

const NameKind kKinds[] = {
    {"floor", [](Lists& l, const RowIDs& i, const CStringW& n) { return l.list.m_Floor.SetName(i.floor, n); },
     [](const Lists& l, const RowIDs& i) { return l.list.m_Floor.GetName(i.floor); }, false},
    {"span", [](Lists& l, const RowIDs& i, const CStringW& n) { return l.list.m_Span.SetName(i.span, n); },
     [](const Lists& l, const RowIDs& i) { return l.list.m_Span.GetName(i.span); }},
    {"span row 0", [](Lists& l, const RowIDs&, const CStringW& n) { return l.list.m_Span.SetName(0, n); },
     [](const Lists& l, const RowIDs&) { return l.list.m_Span.GetName(0); }},
    {"concrete kind",
     [](Lists& l, const RowIDs& i, const CStringW& n) { return l.list.m_Concrete.SetName(i.concrete, n); },
     [](const Lists& l, const RowIDs& i) { return l.list.m_Concrete.GetName(i.concrete); }},
    {"column schedule",
     [](Lists& l, const RowIDs& i, const CStringW& n) { return l.list.m_Column.SetName(i.column, n); },
     [](const Lists& l, const RowIDs& i) { return l.list.m_Column.GetName(i.column); }, false},
    {"slab list", [](Lists& l, const RowIDs& i, const CStringW& n) { return l.list.m_Slab.SetName(i.slab, n); },
     [](const Lists& l, const RowIDs& i) { return l.list.m_Slab.GetName(i.slab); }, false},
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
     [](const Lists& l, const RowIDs&) { return l.piles[0].GetName(); }, false},
};

// A name as given and as the lists hold it.
const struct NameCase {
    CStringW given;
    CStringW held;
} kCases[] = {
    {u"1F\t事務所", u"1F\t事務所"},
    {u"A工区\n(東)", u"A工区\n(東)"},
    {u"B\r\nC", u"B\r\nC"},
    {CStringW(u"x\x01\x1f\x7fy"), CStringW(u"x\x01\x1f\x7fy")},
    {u"ＡＢＣ１２３－～", u"ＡＢＣ１２３－～"},   // full-width forms
    {u"ｶﾞｲﾍｷ", u"ｶﾞｲﾍｷ"},                     // half-width kana
    {u"①Ⅹ髙﨑㈱", u"①Ⅹ髙﨑㈱"},               // the vendor extensions
    {u"a\\b~c|\"'", u"a\\b~c|\"'"},
    {u"1F〜2F", u"1F～2F"},                     // wave dash
    {u"〜‖−—¢£¬", u"～∥－―￠￡￢"},           // each look-alike and its twin
    {u"\u2212 5", u"－ 5"},                     // minus sign
    {u"Über", u"Uber"},                         // best fit
    {u"é", u"e"},
    {u"∅", u"?"},                               // not in the code page
    {u"门", u"?"},                              // simplified only
    {u"\uFEFF1F", u"?1F"},                      // byte order mark
    {u"A\uFFFD", u"A?"},                        // replacement character
    {u"X\uE800", u"X?"},                        // private use beyond the code page's own
    {u"\U0001F600", u"?"},                      // outside the basic plane: one character
    {CStringW(u"Z\0B", 3), u"Z"},               // a NUL inside ends the stored text
    {CStringW(u"C \0B", 4), u"C"},              // ... and what is left is trimmed
};

// What a name becomes where the list does not trim its names: the blank
// before the NUL stays.
CStringW Held(const NameCase& c, bool trims) {
    return !trims && c.given == CStringW(u"C \0B", 4) ? CStringW(u"C ") : c.held;
}

TEST(ListNames, RenamingHoldsWhatASaveAndReopenGiveBack) {
    for (const NameKind& kind : kKinds) {
        for (size_t k = 0; k < std::size(kCases); ++k) {
            const NameCase& c = kCases[k];
            SCOPED_TRACE(::testing::Message() << kind.what << ", case " << k);
            Lists lists;
            const RowIDs ids = Fill(lists);
            EXPECT_TRUE(kind.set(lists, ids, c.given));
            EXPECT_EQ(kind.get(lists, ids), Held(c, kind.trims));
            const std::unique_ptr<Lists> read = Reopened(lists);
            EXPECT_EQ(kind.get(*read, ids), kind.get(lists, ids));
        }
    }
}

// The rows added with a name: the new row's ID (its index for a finish
// condition or a size range), kNoListID when refused, and the name the row
// bears.
struct AddKind {
    const char* what;
    DWORD (*add)(Lists&, const CStringW&);
    CStringW (*get)(const Lists&, DWORD);
    bool unique;  // names are unique in the list
    bool trims = true;
};

const AddKind kAdds[] = {
    {"floor", [](Lists& l, const CStringW& n) { return l.list.m_Floor.Add(n); },
     [](const Lists& l, DWORD id) { return l.list.m_Floor.GetName(id); }, true, false},
    {"span", [](Lists& l, const CStringW& n) { return l.list.m_Span.AddSpan(n); },
     [](const Lists& l, DWORD id) { return l.list.m_Span.GetName(id); }, true},
    {"concrete kind", [](Lists& l, const CStringW& n) { return l.list.m_Concrete.AddList(n, false, false); },
     [](const Lists& l, DWORD id) { return l.list.m_Concrete.GetName(id); }, true},
    {"column schedule", [](Lists& l, const CStringW& n) { return l.list.m_Column.Add(n, 0); },
     [](const Lists& l, DWORD id) { return l.list.m_Column.GetName(id); }, true},
    {"girder schedule", [](Lists& l, const CStringW& n) { return l.list.m_Girder.Add(n, 1); },
     [](const Lists& l, DWORD id) { return l.list.m_Girder.GetName(id); }, true, false},
    {"staircase list", [](Lists& l, const CStringW& n) { return l.list.m_Staircase.Add(n, 0); },
     [](const Lists& l, DWORD id) { return l.list.m_Staircase.GetName(id); }, true, false},
    {"finish",
     [](Lists& l, const CStringW& n) {
         DWORD id = kNoListID;
         return l.list.m_Decoration.InsertList(id, n, kNoListID) ? id : kNoListID;
     },
     [](const Lists& l, DWORD id) { return l.list.m_Decoration.GetName(id); }, true},
    {"finish condition",
     [](Lists& l, const CStringW& n) {
         kivDecorationList::Layer* layer = FirstLayer(l.list, l.list.m_Decoration.GetAt(0)->GetListID());
         const int i = layer ? layer->InsertCondition(n, 0) : -1;
         return i < 0 ? kNoListID : static_cast<DWORD>(i);
     },
     [](const Lists& l, DWORD i) {
         return FirstLayer(l.list, l.list.m_Decoration.GetAt(0)->GetListID())->GetConditionName(static_cast<int>(i));
     },
     false},
    {"size range",
     [](Lists& l, const CStringW& n) { return l.list.m_Entity.InsertStepRange(0, n) ? DWORD(0) : kNoListID; },
     [](const Lists& l, DWORD i) { return l.list.m_Entity.GetStepRangeName(static_cast<int>(i)); }, false},
};

TEST(ListNames, AddingHoldsWhatASaveAndReopenGiveBack) {
    for (const AddKind& kind : kAdds) {
        for (size_t k = 0; k < std::size(kCases); ++k) {
            const NameCase& c = kCases[k];
            SCOPED_TRACE(::testing::Message() << kind.what << ", case " << k);
            Lists lists;
            Fill(lists);
            const DWORD id = kind.add(lists, c.given);
            if (id == kNoListID) {
                ADD_FAILURE() << "refused";
                continue;
            }
            EXPECT_EQ(kind.get(lists, id), Held(c, kind.trims));
            EXPECT_EQ(kind.get(*Reopened(lists), id), kind.get(lists, id));
        }
    }
}

// A look-alike and its twin are one stored name: where names are unique the
// second is the name already taken (the floor list numbers it), and renaming
// a row to the look-alike of its own name changes nothing.
TEST(ListNames, ALookAlikeIsTheNameItsTwinIs) {
    for (const AddKind& kind : kAdds) {
        SCOPED_TRACE(kind.what);
        Lists lists;
        Fill(lists);
        ASSERT_NE(kind.add(lists, u"X～Y"), kNoListID);
        const DWORD second = kind.add(lists, u"X〜Y");
        if (kind.unique && std::string(kind.what) != "floor") {
            EXPECT_EQ(second, kNoListID);
        } else if (second == kNoListID) {
            ADD_FAILURE() << "refused";
        } else {
            EXPECT_EQ(kind.get(lists, second), kind.unique ? u"X～Y(1)" : u"X～Y");
        }
    }
    Lists lists;
    const RowIDs ids = Fill(lists);
    const DWORD other = lists.list.m_Span.AddSpan(u"B−1");
    ASSERT_NE(other, kNoListID);
    EXPECT_EQ(lists.list.m_Span.GetName(other), u"B－1");
    EXPECT_TRUE(lists.list.m_Span.SetName(other, u"B\u22121"));  // its own name
    EXPECT_FALSE(lists.list.m_Span.SetName(ids.span, u"B\u22121"));  // another span's
    EXPECT_EQ(lists.list.m_Span.GetName(ids.span), u"A");
}

// Every lookup by name of a schedule, with the add that makes a row under
// the name: the row's ID (the pile's index), kNoListID when none.
struct LookupKind {
    const char* what;
    DWORD (*add)(Lists&, const CStringW&);
    DWORD (*find)(const Lists&, const CStringW&);
    bool trims = true;  // the add trims the name
};

const LookupKind kLookups[] = {
    {"floor", [](Lists& l, const CStringW& n) { return l.list.m_Floor.Add(n); },
     [](const Lists& l, const CStringW& n) { return l.list.m_Floor.Find(n); }, false},
    {"span", [](Lists& l, const CStringW& n) { return l.list.m_Span.AddSpan(n); },
     [](const Lists& l, const CStringW& n) { return l.list.m_Span.Find(n); }},
    {"concrete kind", [](Lists& l, const CStringW& n) { return l.list.m_Concrete.AddList(n, false, false); },
     [](const Lists& l, const CStringW& n) { return l.list.m_Concrete.Find(n); }},
    {"column schedule", [](Lists& l, const CStringW& n) { return l.list.m_Column.Add(n, 0); },
     [](const Lists& l, const CStringW& n) { return l.list.m_Column.FindName(n); }},
    {"girder schedule", [](Lists& l, const CStringW& n) { return l.list.m_Girder.Add(n, 1); },
     [](const Lists& l, const CStringW& n) { return l.list.m_Girder.FindName(n); }, false},
    {"precast girder schedule", [](Lists& l, const CStringW& n) { return l.list.m_GirderPC.Add(n); },
     [](const Lists& l, const CStringW& n) { return l.list.m_GirderPC.FindName(n); }, false},
    {"foundation list", [](Lists& l, const CStringW& n) { return l.list.m_Foundation.Add(n, 0); },
     [](const Lists& l, const CStringW& n) { return l.list.m_Foundation.FindName(n); }, false},
    {"slab list", [](Lists& l, const CStringW& n) { return l.list.m_Slab.Add(n, 0); },
     [](const Lists& l, const CStringW& n) { return l.list.m_Slab.FindName(n); }, false},
    {"wall list", [](Lists& l, const CStringW& n) { return l.list.m_Wall.Add(n, 0, 150.0); },
     [](const Lists& l, const CStringW& n) { return l.list.m_Wall.FindName(n); }, false},
    {"staircase list", [](Lists& l, const CStringW& n) { return l.list.m_Staircase.Add(n, 0); },
     [](const Lists& l, const CStringW& n) { return l.list.m_Staircase.FindName(n); }, false},
    {"others list", [](Lists& l, const CStringW& n) { return l.list.m_Others.Add(n, 0); },
     [](const Lists& l, const CStringW& n) { return l.list.m_Others.FindName(n); }, false},
    {"opening list", [](Lists& l, const CStringW& n) { return l.list.m_Opening.Add(n, 0); },
     [](const Lists& l, const CStringW& n) { return l.list.m_Opening.FindName(n); }, false},
    {"pile", [](Lists& l, const CStringW& n) { return static_cast<DWORD>(l.piles.Add(kivPileList(n, 450.0))); },
     [](const Lists& l, const CStringW& n) { return static_cast<DWORD>(l.piles.Find(kivPileList(n, 450.0))); },
     false},
};

// A lookup finds the row that an add of a name made, the name typed as given
// or as the list holds it (a look-alike or its twin, a character the code
// page lacks or the '?' it becomes), as the add's check for a name taken
// would: the add of the other form is refused, or numbered in the floor list.
TEST(ListNames, ALookupTakesANameAsTheAddDoes) {
    for (const LookupKind& kind : kLookups) {
        for (size_t k = 0; k < std::size(kCases); ++k) {
            const NameCase& c = kCases[k];
            const CStringW held = Held(c, kind.trims);
            SCOPED_TRACE(::testing::Message() << kind.what << ", case " << k);
            for (const CStringW& added : {c.given, held}) {
                Lists lists;
                Fill(lists);
                const DWORD id = kind.add(lists, added);
                if (id == kNoListID) {
                    ADD_FAILURE() << "refused";
                    continue;
                }
                EXPECT_EQ(kind.find(lists, c.given), id);
                EXPECT_EQ(kind.find(lists, held), id);
            }
        }
        Lists lists;
        Fill(lists);
        EXPECT_EQ(kind.find(lists, u"1F〜2F"), kNoListID) << kind.what;
    }
}

// Where the list trims the names it adds, a lookup trims too; a row renamed
// to a name with blanks (the lists that do not trim on renaming) is found by
// that name.
TEST(ListNames, ALookupTrimsWhereTheAddTrims) {
    Lists lists;
    const RowIDs ids = Fill(lists);
    SList& list = lists.list;
    EXPECT_EQ(list.m_Span.Find(u" A\t"), ids.span);
    EXPECT_EQ(list.m_Concrete.Find(u"FC24 "), ids.concrete);
    EXPECT_EQ(list.m_Column.FindName(u" C1\n"), ids.column);
    const DWORD spaced = list.m_Column.Add(u"C2", 0);
    ASSERT_TRUE(list.m_Column.SetName(spaced, u" C1"));
    EXPECT_EQ(list.m_Column.FindName(u" C1"), spaced);
    EXPECT_EQ(list.m_Column.FindName(u"C1"), ids.column);
    EXPECT_EQ(list.m_Slab.FindName(u" S1"), kNoListID);  // a blank is part of a slab type's name
    EXPECT_EQ(list.m_Floor.Find(u"1F "), kNoListID);
}

// The span record: a look-alike is written as the bytes of its twin.
TEST(ListNames, ALookAlikeIsStoredAsItsTwin) {
    auto record = [](const CStringW& name) {
        SSpanList spans;
        spans.SetDefaultSettings();
        spans.AddSpan(name);
        return liststest::Store([&](CArchive& ar) { spans.Serialize(ar); });
    };
    const liststest::Bytes twin = record(u"A～∥");
    EXPECT_EQ(record(u"A〜‖"), twin);
    EXPECT_EQ(twin, liststest::Golden()
                        .u32(11)
                        .u32(2)
                        .count(2)
                        .u32(0)
                        .text("")
                        .u32(0x101)
                        .u32(1)
                        .text("A\x81\x60\x81\x61")
                        .u32(0x101)
                        .get());
}

}  // namespace
