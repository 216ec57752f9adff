// Property sheets: a dialog with one tab per page and OK, Cancel and Apply.
#pragma once

#include <functional>
#include <vector>

#include <QDialog>
#include <QWidget>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class QLabel;
class QPushButton;
class QTabWidget;

#define ID_APPLY_NOW 0x3021

class CPropertySheet;

class CPropertyPage : public QWidget {
public:
    explicit CPropertyPage(const char16_t* caption = nullptr, QWidget* parent = nullptr);
    // A page destroyed while its sheet lives on (a page held as a member of
    // its sheet, say) leaves the sheet first, so the sheet never calls it again.
    ~CPropertyPage() override;

    CStringW m_strCaption;
    // Shown above the page when set.
    CStringW m_strHeaderTitle;
    CStringW m_strHeaderSubTitle;

    virtual BOOL OnSetActive() { return TRUE; }
    virtual BOOL OnKillActive() { return TRUE; }
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual BOOL OnApply() {
        OnOK();
        return TRUE;
    }
    // Enables the sheet's Apply button while any page is modified.
    void SetModified(BOOL changed = TRUE);
    bool IsModified() const { return modified_; }

private:
    friend class CPropertySheet;
    bool modified_ = false;
    std::function<void()> onModified_;  // the sheet's Apply update
    CPropertySheet* sheet_ = nullptr;   // the sheet the page is on
};

class CPropertySheet : public QDialog {
public:
    CPropertySheet();
    CPropertySheet(UINT captionId, QWidget* parent = nullptr, UINT selectPage = 0);
    CPropertySheet(const char16_t* caption, QWidget* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    // Adds the page (the sheet takes it as a child). A null page raises the
    // invalid-argument exception.
    virtual void AddPage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const;
    BOOL SetActivePage(int index);
    void SetTitle(const char16_t* title);
    // IDOK or IDCANCEL.
    INT_PTR DoModal();

    QTabWidget* Tabs() const { return tabs_; }
    QPushButton* ApplyButton() const { return apply_; }

protected:
    // How a page is prepared for the sheet: here it takes the sheet's font,
    // the way the framework rewrites page templates.
    virtual void PreparePage(CPropertyPage* page);
    // The tab content for a page (the page itself, or the page under its header).
    QWidget* PageContainer(CPropertyPage* page);
    void Init(const CStringW& caption, UINT selectPage);

private:
    friend class CPropertyPage;
    void OnButton(int id);
    void UpdateApply();
    // Takes a page that is being destroyed off the sheet.
    void ForgetPage(CPropertyPage* page);
    // Takes the page at the index off the sheet and its tabs; returns the tab's
    // widget (the page, or the header box it sits in).
    QWidget* DetachPage(int index);
    void OnTabChanged(int index);

    std::vector<CPropertyPage*> pages_;
    QTabWidget* tabs_ = nullptr;
    QPushButton* apply_ = nullptr;
    UINT selectPage_ = 0;
    CPropertyPage* lastPage_ = nullptr;  // the page the sheet last showed
};
