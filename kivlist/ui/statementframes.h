// The frames of the statements: each names its statement, keeps one saved
// window state shared by all its windows (applied before a window is
// created, stored when one closes) and, for formwork and concrete, opens the
// statement's property sheet.
#pragma once

#include "kivlist/ui/listframe.h"

// One saved window state per frame class, and the settings value it is
// kept under in the section "PaneBayState".
template <class Frame>
class CStatementFrameBase : public CEstimationListFrame {
public:
    static PaneBayWindowState& SavedState()
    {
        static PaneBayWindowState state;
        return state;
    }
    bool PreCreateWindow() override
    {
        LoadWindowState(SavedState());
        return CEstimationListFrame::PreCreateWindow();
    }
    void OnDestroy() override
    {
        SaveWindowState(SavedState());
        CEstimationListFrame::OnDestroy();
    }
};

class CMoldFrame : public CStatementFrameBase<CMoldFrame> {
public:
    static constexpr const char16_t* kStateName = u"MoldView";
    CStringW GetStatementName() const override { return u"型枠計算書"; }
    bool IsCloseRequested() const override;
    bool HasProperty() const override { return true; }
    // Opens "型枠計算書プロパティ" modally over the statement view.
    void OnProperty() override;
};

class CConcreteFrame : public CStatementFrameBase<CConcreteFrame> {
public:
    static constexpr const char16_t* kStateName = u"ConcreteView";
    CStringW GetStatementName() const override { return u"コンクリート計算書"; }
    bool IsCloseRequested() const override;
    bool HasProperty() const override { return true; }
    void OnProperty() override;
};

class CEarthWorkFrame : public CStatementFrameBase<CEarthWorkFrame> {
public:
    static constexpr const char16_t* kStateName = u"EarthWorkView";
    CStringW GetStatementName() const override { return u"土工・地業工事計算書"; }
    PlanView GetPlanViewClass() const override { return PlanView::EarthWork; }
    CStringW GetTitlePageName(int) const override { return u"集計表"; }
    bool IsCloseRequested() const override;
};

// The count and length statement: its plan shows the floor's bodies, and it
// has no detail tab.
class CEntityFrame : public CStatementFrameBase<CEntityFrame> {
public:
    static constexpr const char16_t* kStateName = u"EntityView";
    CStringW GetStatementName() const override { return u"個数・メーター計算書"; }
    PlanView GetPlanViewClass() const override { return PlanView::Entity; }
    bool HasDetailView() const override { return false; }
    CStringW GetTitlePageName(int) const override { return u"集計"; }
    bool IsCloseRequested() const override;
};

// The statement kinds of the viewer, in the order the project pane lists them.
enum class StatementKind { Mold = 0, Concrete = 1, EarthWork = 2, Entity = 3 };
inline constexpr int kStatementKinds = 4;

// The name of a statement kind ("型枠計算書" ...).
CStringW GetStatementKindName(StatementKind kind);
// A new frame and its statement view, not yet opened.
CEstimationListFrame* CreateStatementFrame(StatementKind kind, CEstimationListView** view);
// The saved window state of a kind's frames and its settings value name.
PaneBayWindowState& GetStatementWindowState(StatementKind kind);
const char16_t* GetStatementStateName(StatementKind kind);
// The property sheet the frame would open, made but not shown (the frame's
// command runs it modally); null for frames without one or without data.
class CPropertySheet;
CPropertySheet* CreatePropertySheet(CEstimationListFrame* frame);
