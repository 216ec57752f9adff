#include "cadverbs/host/memory_drawing.h"
#include "cadverbs/isolate/isolate.h"

#include <gtest/gtest.h>

using namespace cadverbs;

namespace {

struct ScriptedIO : UserIO {
    SelectionSet next;
    std::vector<std::u16string> prompts;
    std::vector<int> options;
    std::vector<std::u16string> printed;
    SelectionSet select(const std::u16string& prompt, int opts) override
    {
        prompts.push_back(prompt);
        options.push_back(opts);
        return next;
    }
    void putString(const std::u16string& text) override { printed.push_back(text); }
};

struct Context : CommandContext {
    Drawing* d;
    ScriptedIO io;
    explicit Context(Drawing* drawing) : d(drawing) {}
    Drawing* drawing() override { return d; }
    UserIO& userIO() override { return io; }
};

struct IsolateTest : ::testing::Test {
    MemoryDrawing dwg;
    Context ctx{&dwg};
    HideObjectsCommand hide;
    IsolateObjectsCommand isolate;
    UnIsolateObjectsCommand unisolate;

    void run(Command& cmd, std::vector<ObjectId> selection = {})
    {
        ctx.io.next = SelectionSet(std::move(selection));
        cmd.execute(ctx);
    }
    std::u16string lastPrinted() const { return ctx.io.printed.empty() ? u"" : ctx.io.printed.back(); }
    ResBufChain xrecord() { return dwg.xrecordData(IsolatedXrecord(dwg, false)); }
    static ResBufChain listOf(std::vector<ObjectId> ids)
    {
        ResBufChain c;
        for (ObjectId id : ids)
            c.push_back(ResBuf::Id(kGroupHardPointer, id));
        return c;
    }
};

const ResBufChain kMarks = {ResBuf::Text(kGroupRegApp, kIsolatedXDataApp), ResBuf::Int16(kGroupXInt16, 1),
                            ResBuf::Int16(kGroupXInt16, 100)};

} // namespace

TEST_F(IsolateTest, PersistentHideMarksAndListsTheEntitiesAndUnIsolateUndoesIt)
{
    const ObjectId a = dwg.addEntity(dwg.modelSpace());
    const ObjectId b = dwg.addEntity(dwg.modelSpace());
    const ObjectId c = dwg.addEntity(dwg.modelSpace());
    run(hide, {c, a});
    EXPECT_EQ(ctx.io.prompts, std::vector<std::u16string>{u"Select objects:"});
    EXPECT_EQ(ctx.io.options, std::vector<int>{256});
    EXPECT_EQ(lastPrinted(), u"Done");
    EXPECT_FALSE(dwg.visibility(a));
    EXPECT_TRUE(dwg.visibility(b));
    EXPECT_FALSE(dwg.visibility(c));
    EXPECT_TRUE(dwg.hasRegApp(kIsolatedXDataApp));
    EXPECT_EQ(dwg.xData(a, kIsolatedXDataApp), kMarks);
    EXPECT_TRUE(dwg.xData(b, kIsolatedXDataApp).empty());
    EXPECT_EQ(xrecord(), listOf({c, a})); // selection order
    EXPECT_EQ(dwg.openTransactions(), 0);

    run(unisolate);
    EXPECT_EQ(lastPrinted(), u"2 object(s) unisolated.");
    EXPECT_TRUE(dwg.visibility(a));
    EXPECT_TRUE(dwg.visibility(c));
    EXPECT_TRUE(dwg.xData(a, kIsolatedXDataApp).empty());
    EXPECT_EQ(xrecord(), (ResBufChain{ResBuf::Int16(kGroupInt16, -1)}));

    // Hiding again replaces the single 70 item; hiding once more appends.
    run(hide, {b});
    EXPECT_EQ(xrecord(), listOf({b}));
    run(hide, {a});
    EXPECT_EQ(xrecord(), listOf({b, a}));
}

TEST_F(IsolateTest, TemporaryHideUsesTheIdBufferAndLeavesStoredVisibility)
{
    dwg.setObjectIsolationSetting(0);
    const ObjectId a = dwg.addEntity(dwg.modelSpace());
    const ObjectId b = dwg.addEntity(dwg.modelSpace());
    run(hide, {b, a});
    EXPECT_EQ(lastPrinted(), u"Done");
    EXPECT_TRUE(dwg.visibility(a));
    EXPECT_FALSE(dwg.tempVisibility(a));
    EXPECT_FALSE(dwg.tempVisibility(b));
    EXPECT_TRUE(dwg.xData(a, kIsolatedXDataApp).empty());
    EXPECT_EQ(IsolatedXrecord(dwg, false), kNullId);
    const ObjectId buffer = IsolatedIdBuffer(dwg, dwg.drawingObject(), false);
    ASSERT_NE(buffer, kNullId);
    EXPECT_EQ(dwg.idBufferIds(buffer), (std::vector<ObjectId>{b, a}));

    run(unisolate);
    EXPECT_EQ(lastPrinted(), u"2 object(s) unisolated.");
    EXPECT_TRUE(dwg.tempVisibility(a));
    EXPECT_TRUE(dwg.tempVisibility(b));
    EXPECT_TRUE(dwg.idBufferIds(buffer).empty());
}

TEST_F(IsolateTest, SettingSwitchedBetweenTwoHidesIsUndoneByOneUnIsolate)
{
    const ObjectId a = dwg.addEntity(dwg.modelSpace());
    const ObjectId b = dwg.addEntity(dwg.modelSpace());
    run(hide, {a});
    dwg.setObjectIsolationSetting(0);
    run(hide, {b});
    dwg.setObjectIsolationSetting(1); // un-isolating handles both, whatever the setting
    run(unisolate);
    EXPECT_EQ(lastPrinted(), u"2 object(s) unisolated.");
    EXPECT_TRUE(dwg.visibility(a));
    EXPECT_TRUE(dwg.tempVisibility(b));
}

TEST_F(IsolateTest, NothingSelectedOrNothingToRestore)
{
    const ObjectId other = dwg.addOther(dwg.modelSpace());
    run(hide, {});
    EXPECT_EQ(lastPrinted(), u"Nothing to hide");
    run(hide, {other});
    EXPECT_EQ(lastPrinted(), u"Nothing to hide");
    run(isolate, {other});
    EXPECT_EQ(lastPrinted(), u"Nothing to isolate");
    EXPECT_EQ(dwg.dictionaryGetAt(dwg.namedObjectsDictionary(), kIsolatedDictionary), kNullId);
    run(unisolate);
    EXPECT_EQ(lastPrinted(), u"No objects to unisolate.");
}

TEST_F(IsolateTest, HidingInvisibleEntitiesRecordsNothingButSaysDone)
{
    const ObjectId a = dwg.addEntity(dwg.modelSpace());
    dwg.setVisibility(a, false, true);
    run(hide, {a});
    EXPECT_EQ(lastPrinted(), u"Done");
    EXPECT_TRUE(xrecord().empty()); // set from an empty chain
    EXPECT_TRUE(dwg.xData(a, kIsolatedXDataApp).empty());
    run(unisolate);
    EXPECT_EQ(lastPrinted(), u"No objects to unisolate.");
}

TEST_F(IsolateTest, IsolateHidesTheRestOfTheFirstSelectedEntitysSpaceOnly)
{
    const ObjectId ms = dwg.modelSpace();
    const ObjectId paper = dwg.addBlock();
    const ObjectId a = dwg.addEntity(ms);
    const ObjectId b = dwg.addEntity(ms);
    const ObjectId erased = dwg.addEntity(ms);
    const ObjectId other = dwg.addOther(ms);
    const ObjectId c = dwg.addEntity(ms);
    const ObjectId p1 = dwg.addEntity(paper);
    const ObjectId p2 = dwg.addEntity(paper);
    dwg.erase(erased);

    run(isolate, {b, p1});
    EXPECT_EQ(lastPrinted(), u"Done");
    EXPECT_EQ(xrecord(), listOf({a, c})); // block order; the non-entity is skipped
    EXPECT_TRUE(dwg.visibility(b));
    EXPECT_TRUE(dwg.visibility(p1));
    EXPECT_TRUE(dwg.visibility(p2));
    EXPECT_EQ(dwg.kindOf(other), ObjectKind::Other);

    // Every entity selected: nothing to hide, still "Done".
    MemoryDrawing d2;
    Context c2(&d2);
    const ObjectId x = d2.addEntity(d2.modelSpace());
    const ObjectId y = d2.addEntity(d2.modelSpace());
    c2.io.next = SelectionSet({y, x});
    isolate.execute(c2);
    EXPECT_EQ(c2.io.printed.back(), u"Done");
    EXPECT_TRUE(d2.visibility(x));
    EXPECT_TRUE(d2.visibility(y));
}

TEST_F(IsolateTest, InvertedIteratorWalksTheSpaceSkippingSelected)
{
    const ObjectId ms = dwg.modelSpace();
    const ObjectId a = dwg.addEntity(ms);
    const ObjectId b = dwg.addEntity(ms);
    const ObjectId c = dwg.addEntity(ms);
    const SelectionSet sel({a, c});
    InvertedSelectionSetIterator it(dwg, sel);
    ASSERT_FALSE(it.done());
    EXPECT_EQ(it.objectId(), b);
    EXPECT_TRUE(it.next());
    EXPECT_EQ(it.objectId(), kNullId);

    const SelectionSet none;
    InvertedSelectionSetIterator empty(dwg, none);
    EXPECT_TRUE(empty.done());
    EXPECT_EQ(empty.objectId(), kNullId);
}

// An entity hidden, shown by other means and hidden again is listed and
// counted once.
TEST_F(IsolateTest, AnEntityHiddenTwiceIsListedAndCountedOnce)
{
    const ObjectId a = dwg.addEntity(dwg.modelSpace());
    run(hide, {a});
    dwg.setVisibility(a, true, true);
    run(hide, {a});
    EXPECT_EQ(xrecord(), listOf({a}));
    dwg.setObjectIsolationSetting(0);
    const ObjectId b = dwg.addEntity(dwg.modelSpace());
    run(hide, {b});
    run(hide, {b}); // still visible in storage, so hidden "again"
    EXPECT_EQ(dwg.idBufferIds(IsolatedIdBuffer(dwg, dwg.drawingObject(), false)), std::vector<ObjectId>{b});
    run(unisolate);
    EXPECT_EQ(lastPrinted(), u"2 object(s) unisolated.");

    // A list written twice by an older version still counts each entity once.
    const ObjectId xr = IsolatedXrecord(dwg, false);
    dwg.setVisibility(a, false, true);
    dwg.xrecordSetFromChain(xr, listOf({a, a}));
    run(unisolate);
    EXPECT_EQ(lastPrinted(), u"1 object(s) unisolated.");
}

TEST_F(IsolateTest, ListedObjectsThatAreGoneOrNoEntitiesAreSkipped)
{
    const ObjectId a = dwg.addEntity(dwg.modelSpace());
    const ObjectId b = dwg.addEntity(dwg.modelSpace());
    const ObjectId other = dwg.addOther(dwg.modelSpace());
    run(hide, {a, b});
    dwg.xrecordAppendChain(IsolatedXrecord(dwg, false), listOf({other, 9999}));
    dwg.erase(b);
    run(unisolate);
    EXPECT_EQ(lastPrinted(), u"1 object(s) unisolated.");
}

TEST_F(IsolateTest, AnErrorAbortsTheTransactionAndPassesOn)
{
    const ObjectId a = dwg.addEntity(dwg.modelSpace());
    const ObjectId b = dwg.addEntity(dwg.modelSpace());
    // Dictionary, xrecord entry and the first entity's changes succeed; the second entity's fail.
    dwg.failAfterWrites(4);
    ctx.io.next = SelectionSet({a, b});
    EXPECT_THROW(hide.execute(ctx), DrawingError);
    EXPECT_TRUE(ctx.io.printed.empty());
    EXPECT_EQ(dwg.openTransactions(), 0);
    EXPECT_TRUE(dwg.visibility(a));
    EXPECT_TRUE(dwg.xData(a, kIsolatedXDataApp).empty());
    EXPECT_EQ(dwg.dictionaryGetAt(dwg.namedObjectsDictionary(), kIsolatedDictionary), kNullId);

    dwg.failAfterWrites(-1);
    run(hide, {a, b});
    dwg.failAfterWrites(1);
    EXPECT_THROW(unisolate.execute(ctx), DrawingError);
    EXPECT_FALSE(dwg.visibility(a));
    EXPECT_FALSE(dwg.visibility(b));
    EXPECT_EQ(xrecord(), listOf({a, b}));
}

TEST_F(IsolateTest, ForeignEntriesAndContextsAreRefused)
{
    const ObjectId a = dwg.addEntity(dwg.modelSpace());
    // Someone else's object under the dictionary's name is not replaced.
    const ObjectId foreign = dwg.newXrecord();
    dwg.dictionarySetAt(dwg.namedObjectsDictionary(), kIsolatedDictionary, foreign);
    ctx.io.next = SelectionSet({a});
    EXPECT_THROW(hide.execute(ctx), DrawingError);
    EXPECT_TRUE(dwg.visibility(a));
    EXPECT_EQ(dwg.dictionaryGetAt(dwg.namedObjectsDictionary(), kIsolatedDictionary), foreign);

    Context none(nullptr);
    try {
        unisolate.execute(none);
        FAIL();
    } catch (const DrawingError& e) {
        EXPECT_EQ(e.code(), DrawingError::NotThatKindOfClass);
    }
    EXPECT_TRUE(none.io.printed.empty());
    EXPECT_TRUE(none.io.prompts.empty());
}
