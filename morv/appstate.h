// The process-wide application state: view or edit mode, the product
// variant and whether the underlay dialog is open. Used from the
// user-interface thread only.
#pragma once

#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

// 1 is the view mode; every other value counts as edit mode.
enum AppMode : int32_t { AppModeEdit = 0, AppModeView = 1 };

// The product variant; the element model's hit tests choose their selection
// rule by whether it is 0.
enum EKivVariant : int32_t { KivVariant0 = 0, KivVariant1 = 1 };

class IModeObserver {
public:
    virtual ~IModeObserver() = default;
    virtual void OnModeChanged(AppMode newMode) = 0;

protected:
    bool m_bModeFlag = false;  // kept for derived windows; the state never reads it
};

class CAppStateManager {
public:
    static CAppStateManager& getInstance();

    AppMode GetMode() const { return m_mode; }
    bool IsViewMode() const { return m_mode == AppModeView; }
    // A different mode becomes current (the old one is remembered) and every
    // observer hears of it in registration order; the same mode does nothing.
    void SetMode(AppMode mode);
    // Into view mode, or back to the mode before it; observers hear of both.
    void ToggleViewMode();
    CString GetModeText() const;
    // 0x0064C8FF in view mode, the button-face colour otherwise.
    COLORREF GetViewModeColor() const;

    void AddObserver(IModeObserver* observer);
    void RemoveObserver(IModeObserver* observer);

    EKivVariant GetKivVersion() const { return m_variant; }
    void SetKivVersion(EKivVariant variant) { m_variant = variant; }
    bool IsUnderlayDialogOpen() const { return m_underlayOpen; }
    void SetUnderlayDialogOpen(bool open) { m_underlayOpen = open; }

    // Disables `first` and its following siblings whose control ID is not in
    // keepIds; the listed ones are left as they are.
    void UpdateControls(HWND first, const std::vector<int>& keepIds);

private:
    CAppStateManager() = default;
    ~CAppStateManager() = default;
    CAppStateManager(const CAppStateManager&) = delete;
    CAppStateManager& operator=(const CAppStateManager&) = delete;
    void Notify();

    AppMode m_mode = AppModeEdit;
    AppMode m_previous = AppModeEdit;
    std::vector<IModeObserver*> m_observers;
    EKivVariant m_variant = KivVariant1;
    bool m_underlayOpen = false;
};
