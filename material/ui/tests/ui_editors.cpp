// The in-place editors over an element's texts: the text editor and the
// span picker, driven by keys and focus changes under the offscreen
// platform; their closing message reaches the owner window, which destroys
// them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <vector>

#include "material/element/material.h"
#include "material/element/materials.h"
#include "material/grid/coreline.h"
#include "material/kit/texteditor.h"
#include "material/lists/list.h"
#include "material/ui/materialtextdlg.h"
#include "material/ui/spanlistdlg.h"
#include "material/view/spanlabels.h"
#include "material/view/view.h"
#include "morv/appstate.h"
#include "morv/tests/ui_testenv.h"
#include "morv/ui/document.h"
#include "platform/gfx/dc.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "ui_editors";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

// An element with three texts and a span-list ID on each.
class UiTextElement : public SMaterial, public SSpanLabels {
    DECLARE_SERIAL(UiTextElement)
public:
    UiTextElement() {
        texts[0] = u"X1";
        texts[1] = u"X2";
        texts[2] = u"Y1";
    }
    CStringW GetText(DWORD id) const override { return IsTextID(id) && IDtoIndex(id) < 3 ? texts[IDtoIndex(id)] : CStringW(); }
    bool SetText(DWORD id, const CStringW& t) override {
        if (!IsTextID(id) || IDtoIndex(id) >= 3) return false;
        texts[IDtoIndex(id)] = t;
        ++changes;
        return true;
    }
    SArray<DWORD> GetIDs(int, int kind) const override {
        SArray<DWORD> ids;
        if (kind == kText)
            for (int i = 0; i < textCount; ++i) ids.Add(MakeTextID(i));
        return ids;
    }
    CRect GetTextRect(DWORD id, const SView&) const override {
        const int i = IDtoIndex(id);
        return CRect(100 + 60 * i, 100, 140 + 60 * i, 120);
    }
    void SelectText(DWORD id, const SView& view) override {
        if (spanPicker)
            OpenSpanPicker(view, *this, id);
        else
            kit::OpenTextEditor(view, this, id);
    }
    using SMaterial::SelectText;
    SMaterial& operator=(const SMaterial& o) override {
        SMaterial::operator=(o);
        if (const auto* e = dynamic_cast<const UiTextElement*>(&o)) {
            for (int i = 0; i < 3; ++i) texts[i] = e->texts[i];
            other = e->other;
        }
        return *this;
    }
    DWORD GetSpanID(DWORD id) const override { return spans[IDtoIndex(id) % 3]; }
    bool SetSpanID(DWORD id, DWORD span) override {
        if (span == refused) return false;
        spans[IDtoIndex(id) % 3] = span;
        return true;
    }

    CStringW texts[3];
    int other = 0;
    int changes = 0;
    int textCount = 3;
    bool spanPicker = false;
    DWORD spans[3] = {0x7fffffff, 0x7fffffff, 0x7fffffff};
    DWORD refused = 0x7ffffffe;
};
IMPLEMENT_SERIAL(UiTextElement, SMaterial, VERSIONABLE_SCHEMA | 1)

class CountingDocument : public SDocument {
public:
    void StartUpdate() override { ++starts; }
    void EndUpdate() override { ++ends; }
    int starts = 0, ends = 0;
};

class PaintCounter : public QWidget {
public:
    void paintEvent(QPaintEvent*) override { ++paints; }
    int paints = 0;
};

// The plan view's window: a widget, and a document view.
class ViewWindow : public SViewWindow, public CView {
public:
    ViewWindow() { widget.resize(400, 300); }
    HWND GetSafeHwnd() const override { return handle.Handle(); }
    void GetClientRect(CRect* rect) const override { *rect = CRect(0, 0, 400, 300); }
    CDC* CreateClientDC() const override { return new CRecordingDC(400, 300); }
    PaintCounter widget;
    platform::ui::WidgetWindow handle{&widget};
};

// The main window: hears the editors' closing message and destroys them.
class Owner : public platform::os::Window {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kEditorClosedMessage) {
            EXPECT_EQ(wParam, 0u);
            closed.push_back(reinterpret_cast<HWND>(lParam));
            EXPECT_TRUE(DestroyInPlaceEditor(reinterpret_cast<HWND>(lParam)));
            return 0;
        }
        return platform::os::Window::WindowProc(message, wParam, lParam);
    }
    std::vector<HWND> closed;
};

struct Scene {
    Scene() {
        App();
        platform::gfx::SetFixedTextMetrics(true);
        InstallInPlaceEditors();
        SetInPlaceEditorOwner(owner.Handle());
        doc.AddView(&window);
        element.m_pMaterials = nullptr;
    }
    ~Scene() {
        Settle();
        for (QObject* c : window.widget.children()) delete dynamic_cast<CInPlaceEditor*>(c);
        SetInPlaceEditorOwner(nullptr);
        doc.RemoveView(&window);
        CAppStateManager::getInstance().SetMode(AppModeEdit);
        platform::gfx::SetFixedTextMetrics(false);
    }
    // Delivers posted messages and deferred deletions, and what they bring
    // about, until the editors are idle.
    void Settle() {
        UiDrain();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UiDrain();
    }
    template <class T>
    std::vector<T*> Open() {
        std::vector<T*> out;
        for (QObject* c : window.widget.children())
            if (auto* e = dynamic_cast<T*>(c); e && !e->IsClosed()) out.push_back(e);
        return out;
    }
    template <class T>
    T* Only() {
        const auto open = Open<T>();
        EXPECT_EQ(open.size(), 1u);
        return open.empty() ? nullptr : open[0];
    }
    static void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(w, &press);
    }
    static void Type(QWidget* w, const QString& text) {
        for (QChar c : text) Key(w, Qt::Key_unknown, Qt::NoModifier, QString(c));
    }

    int app = (App(), 0);  // widgets need the application first
    Owner owner;
    CountingDocument doc;
    ViewWindow window;
    SView view{&window, 0};
    UiTextElement element;
};

}  // namespace

TEST(MaterialTextEditor, TypingGoesIntoTheElementAndEscapeRestores) {
    Scene s;
    s.element.other = 5;
    s.window.widget.show();  // before the editor: showing takes the focus
    s.Settle();
    s.element.SelectText(SMaterial::MakeTextID(1), s.view);
    CMaterialTextDlg* e = s.Only<CMaterialTextDlg>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Edit()->text(), QStringLiteral("X2"));
    EXPECT_EQ(s.element.changes, 0);
    const int paints = s.window.widget.paints;
    s.Type(e->Edit(), QStringLiteral("a"));
    EXPECT_EQ(s.element.texts[1], CStringW(u"X2a"));
    s.Settle();
    EXPECT_GT(s.window.widget.paints, paints);  // the view is redrawn at each change
    s.Type(e->Edit(), QStringLiteral("b"));
    EXPECT_EQ(s.element.texts[1], CStringW(u"X2ab"));
    EXPECT_EQ(s.element.changes, 2);
    s.element.other = 9;  // every field comes back from the copy

    const HWND handle = e->GetSafeHwnd();
    QPointer<QWidget> alive(e);
    s.Key(e->Edit(), Qt::Key_Escape);
    EXPECT_EQ(s.element.texts[1], CStringW(u"X2"));
    EXPECT_EQ(s.element.other, 5);
    EXPECT_EQ(e->IsCancelled(), 1);
    EXPECT_EQ(s.doc.starts, 1);
    EXPECT_EQ(s.doc.ends, 1);
    s.Settle();
    ASSERT_EQ(s.owner.closed.size(), 1u);
    EXPECT_EQ(s.owner.closed[0], handle);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(s.Open<CMaterialTextDlg>().empty());
}

TEST(MaterialTextEditor, BoxGrowsWithItsText) {
    Scene s;
    s.element.SelectText(SMaterial::MakeTextID(0), s.view);
    CMaterialTextDlg* e = s.Only<CMaterialTextDlg>();
    ASSERT_NE(e, nullptr);
    auto extent = [](const char16_t* text) {
        CDC ic;
        ic.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
        CFont* old = ic.SelectObject(&SView::GetFont());
        const CSize size = ic.GetTextExtent(CStringW(text));
        ic.SelectObject(old);
        return size;
    };
    const CSize before = extent(u"X1 ");
    EXPECT_EQ(e->width(), (before.cx / 2 + 4) * 2);
    s.Type(e->Edit(), QStringLiteral("通り"));
    const CSize after = extent(u"X1通り ");
    EXPECT_EQ(e->width(), (after.cx / 2 + 4) * 2);
    EXPECT_EQ(e->height(), (after.cy / 2 + 2) * 2);
    // Centred on the text's rectangle (100, 100)-(140, 120) of the view window.
    const QPoint centre = s.window.widget.mapToGlobal(QPoint(120, 110));
    EXPECT_EQ(e->x() + e->width() / 2, centre.x());
    EXPECT_EQ(e->y() + e->height() / 2, centre.y());
}

TEST(MaterialTextEditor, EnterAndTabMoveOnWithWrapAround) {
    Scene s;
    s.element.SelectText(SMaterial::MakeTextID(0), s.view);
    CMaterialTextDlg* e = s.Only<CMaterialTextDlg>();
    ASSERT_NE(e, nullptr);
    s.Type(e->Edit(), QStringLiteral("!"));
    s.Key(e->Edit(), Qt::Key_Return);
    EXPECT_EQ(s.element.texts[0], CStringW(u"X1!"));  // kept
    e = s.Only<CMaterialTextDlg>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetTextID(), SMaterial::MakeTextID(1));

    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        int expected;
    } steps[] = {{Qt::Key_Tab, Qt::NoModifier, 2},
                 {Qt::Key_Tab, Qt::NoModifier, 0},       // after the last, the first
                 {Qt::Key_Backtab, Qt::ShiftModifier, 2},  // before the first, the last
                 {Qt::Key_Tab, Qt::ShiftModifier, 1}};
    for (const Step& st : steps) {
        s.Type(e->Edit(), QStringLiteral("+"));
        s.Key(e->Edit(), st.key, st.mods);
        e = s.Only<CMaterialTextDlg>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetTextID(), SMaterial::MakeTextID(st.expected));
    }
    // Tab closes without restoring.
    EXPECT_EQ(s.element.texts[1], CStringW(u"X2+"));
    s.Settle();
    EXPECT_EQ(s.owner.closed.size(), 5u);
}

TEST(MaterialTextEditor, ViewModeShowsButDoesNotChange) {
    Scene s;
    CAppStateManager::getInstance().SetMode(AppModeView);
    s.element.SelectText(SMaterial::MakeTextID(2), s.view);
    CMaterialTextDlg* e = s.Only<CMaterialTextDlg>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Edit()->isReadOnly());
    EXPECT_EQ(e->Edit()->text(), QStringLiteral("Y1"));
    s.Type(e->Edit(), QStringLiteral("z"));
    EXPECT_EQ(s.element.texts[2], CStringW(u"Y1"));
    EXPECT_EQ(s.element.changes, 0);
}

TEST(MaterialTextEditor, LosingTheFocusClosesOnceAndTextsMissingStay) {
    Scene s;
    s.element.textCount = 0;  // the element lists no texts: Enter goes nowhere
    s.element.SelectText(SMaterial::MakeTextID(0), s.view);
    CMaterialTextDlg* e = s.Only<CMaterialTextDlg>();
    ASSERT_NE(e, nullptr);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(e->Edit(), &out);
    EXPECT_TRUE(e->IsClosed());
    QApplication::sendEvent(e->Edit(), &out);
    s.Key(e->Edit(), Qt::Key_Return);
    EXPECT_TRUE(s.Open<CMaterialTextDlg>().empty());
    s.Settle();
    EXPECT_EQ(s.owner.closed.size(), 1u);
    EXPECT_EQ(s.doc.starts, 1);
}

TEST(MaterialTextEditor, WithoutAnOwnerItGoesByItself) {
    Scene s;
    SetInPlaceEditorOwner(nullptr);
    s.element.SelectText(SMaterial::MakeTextID(0), s.view);
    QPointer<CMaterialTextDlg> e = s.Only<CMaterialTextDlg>();
    ASSERT_FALSE(e.isNull());
    s.Key(e->Edit(), Qt::Key_Escape);
    s.Settle();
    EXPECT_TRUE(e.isNull());
}

namespace {
struct SpanScene : Scene {
    SpanScene() {
        first = list.m_Span.AddSpan(u"X1-X2");
        second = list.m_Span.AddSpan(u"X2-X3");
        third = list.m_Span.AddSpan(u"Y1-Y2");
        materials.Setup(&list);
        element.m_pMaterials = &materials;
        element.spanPicker = true;
    }
    ~SpanScene() { element.m_pMaterials = nullptr; }
    CSpanListDlg* OpenPicker(DWORD current) {
        element.spans[0] = current;
        element.SelectText(SMaterial::MakeTextID(0), view);
        return Only<CSpanListDlg>();
    }
    SList list;
    SMaterials materials;
    DWORD first = 0, second = 0, third = 0;
};
}  // namespace

TEST(SpanPicker, ListsTheScheduleAndSelectsTheCurrentSpan) {
    SpanScene s;
    CSpanListDlg* p = s.OpenPicker(s.second);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Combo()->count(), 3);
    EXPECT_EQ(p->Combo()->itemText(0), QStringLiteral("X1-X2"));
    EXPECT_EQ(p->Combo()->currentIndex(), 1);
    EXPECT_EQ(p->GetState(), CSpanListDlg::kOpen);
    // A pick applies when the list closes.
    p->Combo()->setCurrentIndex(2);
    p->OnCloseUp();
    EXPECT_EQ(s.element.spans[0], s.third);
    EXPECT_EQ(s.doc.starts, 1);
    s.Settle();
    EXPECT_EQ(s.owner.closed.size(), 1u);
    EXPECT_TRUE(s.Open<CSpanListDlg>().empty());
}

TEST(SpanPicker, EscapeAndUnknownSpansLeaveTheLabel) {
    SpanScene s;
    CSpanListDlg* p = s.OpenPicker(s.first);
    ASSERT_NE(p, nullptr);
    p->Combo()->setCurrentIndex(1);
    s.Key(p->Combo(), Qt::Key_Escape);
    EXPECT_EQ(p->GetState(), CSpanListDlg::kCancelled);
    EXPECT_EQ(s.element.spans[0], s.first);
    EXPECT_EQ(s.doc.starts, 0);

    p = s.OpenPicker(0x1234);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Combo()->currentIndex(), -1);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(p->Combo(), &out);
    EXPECT_EQ(s.element.spans[0], 0x1234u);
    s.Settle();
    EXPECT_EQ(s.owner.closed.size(), 2u);
}

TEST(SpanPicker, EnterAppliesAndRefusalsChangeNothing) {
    SpanScene s;
    CSpanListDlg* p = s.OpenPicker(s.first);
    ASSERT_NE(p, nullptr);
    p->Combo()->setCurrentIndex(1);
    s.Key(p->Combo(), Qt::Key_Return);
    EXPECT_EQ(p->GetState(), CSpanListDlg::kOK);
    EXPECT_EQ(s.element.spans[0], s.second);

    s.element.refused = s.third;
    p = s.OpenPicker(s.first);
    ASSERT_NE(p, nullptr);
    p->Combo()->setCurrentIndex(2);
    s.Key(p->Combo(), Qt::Key_Return);
    EXPECT_EQ(s.element.spans[0], s.first);
    EXPECT_EQ(s.doc.starts, 2);  // the views are updated all the same
}
