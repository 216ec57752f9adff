// CProjectManager: the modal dialog for choosing one project of "Kiv
// Document". It lists the live projects narrowed by name words, orderer,
// prefecture and ordered date, sorted by a clicked column, marks projects
// without a check list, removes a project after a confirmation, and keeps
// its layout, column widths and filters in the settings. The caller owns
// the open database; after IDOK, GetProjectID gives the chosen project.
#pragma once

#include <QDialog>

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "portfolio/picker/projectpicker.h"

class CCompanyComboBox;
class CDatabase;
class CMorvEditBox;
class QPushButton;
class QTreeWidget;
class SCompanyList;
class SUserList;

#define PORTFOLIO_EXPORT __attribute__((visibility("default")))

class PORTFOLIO_EXPORT CProjectManager : public QDialog {
public:
    // The result when the database failed while the dialog opened or
    // refreshed after the options dialog.
    static constexpr INT_PTR kDatabaseFailed = 3;

    // Control IDs (object names of the controls).
    enum { IDC_NAME = 1027, IDC_COMPANY = 1042, IDC_LIST = 1016, IDC_OPTION = 1018, IDC_OPEN = 1002 };

    CProjectManager();
    explicit CProjectManager(CDatabase* database, QWidget* parent = nullptr);
    ~CProjectManager() override;

    // IDOK after a project was opened, IDCANCEL, 3 after a database failure
    // (also without a database), -1 when the dialog could not be made.
    INT_PTR DoModal();

    DWORD GetProjectID() const { return m_picker.m_settings.ProjectID; }
    // The first selected row's project; 0x7FFFFFFF when none is selected.
    DWORD GetSelectProjectID() const;
    bool FindProject(int& index, DWORD projectID) const { return m_picker.FindProject(index, projectID); }
    SCompanyList* GetCompanyList(DWORD companyID) const { return m_picker.GetCompanyList(companyID); }
    SUserList* GetUserList(DWORD userID) const { return m_picker.GetUserList(userID); }
    int GetUserIDs(SArray<DWORD>& ids, DWORD companyID) const { return m_picker.GetUserIDs(ids, companyID); }

    void LoadRegister() { m_picker.m_settings.Load(); }
    void SaveRegister();
    void SaveOptionRegister() { m_picker.m_settings.SaveOption(); }
    void SetupFilter() { m_picker.SetupFilter(); }
    // Re-reads and shows the list; false after a database error, which is
    // reported, leaving the rows shown before.
    bool UpdateListView();

    // The filters, which the options dialog edits.
    portfolio::SPickerOptions& Options() { return m_picker.m_settings.Options; }
    const SPArray<SCompanyList>& GetCompanies() const { return m_picker.GetCompanies(); }
    const portfolio::SProjectFilter& GetFilter() const { return m_picker.m_filter; }
    const CStringW& GetSort() const { return m_picker.m_sort; }
    const std::vector<portfolio::SProjectRow>& GetRows() const { return m_picker.GetRows(); }

    CMorvEditBox* NameBox() const { return m_pName; }
    CCompanyComboBox* CompanyBox() const { return m_pCompany; }
    QTreeWidget* ProjectList() const { return m_pList; }
    QPushButton* OptionButton() const { return m_pOption; }
    QPushButton* OpenButton() const { return m_pOpen; }
    QPushButton* CancelButton() const { return m_pCancel; }

    // The open command as the window with the keyboard focus asks for it
    // (the name box, the company box, or anything else).
    void OnOpenProject(QWidget* focus);
    // Runs the options dialog; refreshes after OK.
    void OnOption();
    void OnColumnClick(int column);
    // The Delete key in the list.
    void OnDeleteProject();
    void OnSelEndOkCompanyList();
    void OnKillFocusProjectName();
    void OnKillFocusCompanyList();

protected:
    // False when the database failed (the dialog then ends with 3).
    bool OnInitDialog();
    void OnCancel();
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    class Delegate;

    void Build();
    void PlaceControls();
    void RecordWindowRect();
    void ShowFirstOrderer();

    portfolio::SProjectPicker m_picker;
    portfolio::SPickerLayout m_layout;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pOption = nullptr;
    QPushButton* m_pOpen = nullptr;
    CMorvEditBox* m_pName = nullptr;
    CCompanyComboBox* m_pCompany = nullptr;
    QTreeWidget* m_pList = nullptr;
    bool m_bRestoreWindow = false;
    bool m_bShown = false;
    bool m_bReady = false;
};
