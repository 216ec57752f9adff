#include "panebay/ui/panes.h"

#include <QMainWindow>
#include <QVBoxLayout>

#include <algorithm>

#include "panebay/ui/mdiframe.h"
#include "platform/core/qstring_conv.h"

// ---- dialog pane ----

CPaneBayDialog::CPaneBayDialog(UINT templateId, const QString& title, QWidget* parent)
    : QDockWidget(title, parent), m_nTemplateId(templateId), m_pBody(new QWidget(this))
{
    setObjectName(QStringLiteral("pane%1").arg(templateId));
    setWidget(m_pBody);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}

bool CPaneBayDialog::Create(CPaneBayMDIFrameWnd* frame, Qt::DockWidgetArea area)
{
    if (!frame)
        return false;
    if (!m_bInitialised) {
        if (!OnInitDialog())
            return false;
        m_bInitialised = true;
    }
    frame->addDockWidget(area, this);
    return true;
}

// ---- toolbar ----

CPaneBayToolBar::CPaneBayToolBar(const QString& title, QWidget* parent) : CToolBarEx(parent)
{
    setWindowTitle(title);
    setObjectName(title);
}

QAction* CPaneBayToolBar::AddButton(UINT id, const QString& text, const QIcon& icon)
{
    QAction* action = addAction(icon, text);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] {
        if (m_route)
            m_route(id);
    });
    return action;
}

bool CPaneBayToolBar::ReplaceButton(UINT id, CPaneBayComboButton* combo)
{
    QAction* button = ActionForCommand(id);
    if (!button || !combo)
        return false;
    QAction* placed = insertWidget(button, combo);
    placed->setData(id);
    removeAction(button);
    button->deleteLater();
    return true;
}

// ---- combo button ----

namespace {

std::vector<CPaneBayComboButton*>& LiveCombos()
{
    static std::vector<CPaneBayComboButton*> combos;
    return combos;
}

}  // namespace

CPaneBayComboButton::CPaneBayComboButton(UINT id, DWORD style, int width, bool imeOff)
    : CMorvComboBox(imeOff ? 1 : 0, nullptr), m_nID(id)
{
    setEditable((style & 3) == kDropDown);
    setFixedWidth(std::max(width, 20));
    LiveCombos().push_back(this);
}

CPaneBayComboButton::~CPaneBayComboButton()
{
    auto& combos = LiveCombos();
    combos.erase(std::remove(combos.begin(), combos.end(), this), combos.end());
}

CPaneBayComboButton* CPaneBayComboButton::GetByCmd(UINT id)
{
    const auto& combos = LiveCombos();
    for (auto it = combos.rbegin(); it != combos.rend(); ++it)
        if ((*it)->m_nID == id)
            return *it;
    return nullptr;
}

int CPaneBayComboButton::InsertItem(int index, const CStringW& text, DWORD_PTR data)
{
    if (index < 0 || index > count())
        index = count();
    insertItem(index, ToQString(text), QVariant::fromValue(static_cast<qulonglong>(data)));
    return index;
}

DWORD_PTR CPaneBayComboButton::GetItemData(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    return static_cast<DWORD_PTR>(itemData(index).toULongLong());
}
