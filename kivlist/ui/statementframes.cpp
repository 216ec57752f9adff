#include "kivlist/ui/statementframes.h"

#include "jobbook/estimation/estimationdata.h"
#include "kivlist/statements/concreteview.h"
#include "kivlist/statements/earthview.h"
#include "kivlist/statements/entityview.h"
#include "kivlist/statements/moldview.h"
#include "kivlist/ui/pagewidget.h"
#include "kivlist/ui/properties.h"

bool CMoldFrame::IsCloseRequested() const
{
    auto* view = dynamic_cast<CMoldView*>(GetStatementView());
    return !view || view->IsCloseRequested();
}

bool CConcreteFrame::IsCloseRequested() const
{
    auto* view = dynamic_cast<CConcreteView*>(GetStatementView());
    return !view || view->IsCloseRequested();
}

bool CEarthWorkFrame::IsCloseRequested() const
{
    auto* view = dynamic_cast<CEarthWorkView*>(GetStatementView());
    return !view || view->IsCloseRequested();
}

bool CEntityFrame::IsCloseRequested() const
{
    auto* view = dynamic_cast<CEntityView*>(GetStatementView());
    return !view || view->IsCloseRequested();
}

CPropertySheet* CreatePropertySheet(CEstimationListFrame* frame)
{
    if (!frame)
        return nullptr;
    CEstimationListView* view = frame->GetStatementView();
    QWidget* parent = frame->GetPageWidget();
    if (dynamic_cast<CMoldFrame*>(frame)) {
        const SEstimationData* data = frame->GetDocument().GetEstimationData();
        return data ? new CMoldProperty(view, data, parent) : nullptr;
    }
    if (dynamic_cast<CConcreteFrame*>(frame))
        return new CConcreteProperty(view, parent);
    return nullptr;
}

namespace {

void RunPropertySheet(CEstimationListFrame* frame)
{
    // Without a building document there is nothing to show.
    if (!frame->GetDocument().GetBuilding())
        return;
    std::unique_ptr<CPropertySheet> sheet(CreatePropertySheet(frame));
    if (sheet)
        sheet->DoModal();
}

}  // namespace

void CMoldFrame::OnProperty() { RunPropertySheet(this); }

void CConcreteFrame::OnProperty() { RunPropertySheet(this); }

CStringW GetStatementKindName(StatementKind kind)
{
    switch (kind) {
    case StatementKind::Mold:
        return u"型枠計算書";
    case StatementKind::Concrete:
        return u"コンクリート計算書";
    case StatementKind::EarthWork:
        return u"土工・地業工事計算書";
    case StatementKind::Entity:
        return u"個数・メーター計算書";
    }
    return CStringW();
}

CEstimationListFrame* CreateStatementFrame(StatementKind kind, CEstimationListView** view)
{
    switch (kind) {
    case StatementKind::Mold:
        *view = new CMoldView;
        return new CMoldFrame;
    case StatementKind::Concrete:
        *view = new CConcreteView;
        return new CConcreteFrame;
    case StatementKind::EarthWork:
        *view = new CEarthWorkView;
        return new CEarthWorkFrame;
    case StatementKind::Entity:
        *view = new CEntityView;
        return new CEntityFrame;
    }
    *view = nullptr;
    return nullptr;
}

PaneBayWindowState& GetStatementWindowState(StatementKind kind)
{
    switch (kind) {
    case StatementKind::Concrete:
        return CConcreteFrame::SavedState();
    case StatementKind::EarthWork:
        return CEarthWorkFrame::SavedState();
    case StatementKind::Entity:
        return CEntityFrame::SavedState();
    case StatementKind::Mold:
    default:
        return CMoldFrame::SavedState();
    }
}

const char16_t* GetStatementStateName(StatementKind kind)
{
    switch (kind) {
    case StatementKind::Concrete:
        return CConcreteFrame::kStateName;
    case StatementKind::EarthWork:
        return CEarthWorkFrame::kStateName;
    case StatementKind::Entity:
        return CEntityFrame::kStateName;
    case StatementKind::Mold:
    default:
        return CMoldFrame::kStateName;
    }
}
