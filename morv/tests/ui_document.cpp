// The viewers' document base: hooks around every update of the views.
#include <gtest/gtest.h>

#include <string>

#include "morv/ui/document.h"

namespace {

std::string g_trace;

class TraceDocument : public SDocument {
public:
    void StartUpdate() override { g_trace += "S"; }
    void EndUpdate() override { g_trace += "E"; }
};

class TraceView : public CView {
public:
    explicit TraceView(char name) : m_name(name) {}
    void OnUpdate(CView*, LPARAM hint, CObject*) override { g_trace += std::string(1, m_name) + std::to_string(hint); }

private:
    char m_name;
};

TEST(SDocument, HooksBracketEveryViewUpdate)
{
    TraceDocument doc;
    TraceView a('a'), b('b'), c('c');
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&c);
    g_trace.clear();
    doc.UpdateAllViews(&b, 7);
    EXPECT_EQ(g_trace, "Sa7c7E");

    // Through the base class the views are told without the hooks.
    g_trace.clear();
    static_cast<CDocument&>(doc).UpdateAllViews(nullptr, 1);
    EXPECT_EQ(g_trace, "a1b1c1");

    doc.RemoveView(&a);
    EXPECT_EQ(a.GetDocument(), nullptr);
    g_trace.clear();
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(g_trace, "Sb0c0E");
}

TEST(SDocument, CreatedThroughItsRuntimeClass)
{
    CObject* made = RUNTIME_CLASS(SDocument)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CDocument)));
    delete made;
}

} // namespace
