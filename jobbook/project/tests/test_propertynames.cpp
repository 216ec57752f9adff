// Project and building names, which the document keeps as code page 932
// text: named through their setters, they are held as a save and reopen give
// them back, so that the document never changes a name.
#include "project_test.h"

#include <iterator>

using namespace projecttest;

namespace {

const struct {
    CStringW given;
    CStringW held;
} kNames[] = {
    {u"本館\t(東)", u"本館\t(東)"},
    {u"①Ⅹ髙﨑㈱ｶﾞ～－", u"①Ⅹ髙﨑㈱ｶﾞ～－"},
    {u"1F〜2F", u"1F～2F"},                // wave dash
    {u"〜‖−—¢£¬", u"～∥－―￠￡￢"},      // each look-alike and its twin
    {u"Über", u"Uber"},                    // best fit
    {u"∅门\U0001F600", u"???"},            // not in the code page
    {CStringW(u"A\0B", 3), u"A"},          // a NUL inside ends the stored text
};

TEST(PropertyNames, SetNamesAreWhatTheDocumentGivesBack) {
    for (size_t k = 0; k < std::size(kNames); ++k) {
        SCOPED_TRACE(k);
        SProjectData p;
        p.ProjectID = 3;
        p.SetName(kNames[k].given);
        SBuildingData* b = NewBuilding(1);
        b->SetName(kNames[k].given);
        p.Add(b);
        EXPECT_EQ(p.Name, kNames[k].held);
        EXPECT_EQ(b->Name, kNames[k].held);
        const auto q = LoadObject<SProjectData>(StoreObject(&p));
        ASSERT_TRUE(q);
        ASSERT_EQ(q->GetBuildingSize(), 1);
        EXPECT_EQ(q->Name, p.Name);
        EXPECT_EQ((*q)[0]->Name, b->Name);
    }
}

}  // namespace
