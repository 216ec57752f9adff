#include "morv/appstate.h"

#include <algorithm>

#include "platform/os/message.h"

CAppStateManager& CAppStateManager::getInstance() {
    static CAppStateManager instance;
    return instance;
}

void CAppStateManager::Notify() {
    // A copy, so an observer may remove itself while being told.
    const std::vector<IModeObserver*> observers = m_observers;
    for (IModeObserver* o : observers) o->OnModeChanged(m_mode);
}

void CAppStateManager::SetMode(AppMode mode) {
    if (mode == m_mode) return;
    m_previous = m_mode;
    m_mode = mode;
    Notify();
}

void CAppStateManager::ToggleViewMode() {
    if (!IsViewMode()) {
        m_previous = m_mode;
        m_mode = AppModeView;
    } else {
        m_mode = m_previous;
    }
    Notify();
}

CString CAppStateManager::GetModeText() const {
    return IsViewMode() ? CString(u"閲覧モード (Ctrl+Shift+V)") : CString(u"編集モード (Ctrl+Shift+V)");
}

COLORREF CAppStateManager::GetViewModeColor() const {
    // The button face of the desktop theme the programs were designed on.
    return IsViewMode() ? RGB(255, 200, 100) : RGB(240, 240, 240);
}

void CAppStateManager::AddObserver(IModeObserver* observer) { m_observers.push_back(observer); }

void CAppStateManager::RemoveObserver(IModeObserver* observer) {
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end()) m_observers.erase(it);
}

void CAppStateManager::UpdateControls(HWND first, const std::vector<int>& keepIds) {
    for (platform::os::Window* w = platform::os::WindowFromHandle(first); w; w = w->NextSibling()) {
        if (std::find(keepIds.begin(), keepIds.end(), w->ControlId()) == keepIds.end()) w->Enable(false);
    }
}
