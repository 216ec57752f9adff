// The directory sheet: the search page ("検索"), which finds companies and
// persons by name, telephone number, postal code or address and company
// number, and the information page ("ユーザー情報"), which shows a company
// and/or a person with departments and colleagues. One sheet serves the
// whole process; ShowStaffDeskDialog and ShowUserSearchDialog open it.
#pragma once

#include <QIcon>

#include "morv/ui/propsheet.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "platform/ui/viewmode.h"
#include "staffdesk/directory/directoryinfo.h"
#include "staffdesk/directory/directorysearch.h"

class CDatabase;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Called with the database, the page, a company ID and a person ID (each
// 0x7FFFFFFF when not given), like ShowStaffDeskDialog.
using DirectoryOpenProc = int (*)(CDatabase* database, QWidget* page, DWORD companyID, DWORD personID);

extern "C" {
// Shows the information page for the company and/or person; 1, or 0 when
// the sheet cannot be made. Returns at once.
__attribute__((visibility("default"))) int ShowStaffDeskDialog(CDatabase* database, QWidget* parent,
                                                               DWORD companyID, DWORD personID);
// Shows the search page; a double-click on a result calls `open` (or
// ShowStaffDeskDialog when null). 1, or 0 when the sheet cannot be made.
__attribute__((visibility("default"))) int ShowUserSearchDialog(CDatabase* database, QWidget* parent,
                                                                DirectoryOpenProc open);
}

// The three row images: company, person, department.
QIcon DirectoryImage(int image);

class CUserSearch : public CPropertyPage {
public:
    explicit CUserSearch(CDatabase* database);

    // Runs the search with the page's data; no switch set leaves the list.
    void SearchUsers();
    // Hands the row's entry to the sheet's callback.
    void OpenRow(int row);

    staffdesk::SDirectoryCriteria& Data() { return m_data; }
    // UpdateData: TRUE reads the controls, FALSE writes them.
    void UpdateData(BOOL save);
    QTreeWidget* ResultList() const { return m_pList; }
    QLineEdit* Field(int index) const { return m_pEdits[index]; }  // name, tel, address, number
    QCheckBox* Switch(int index) const { return m_pChecks[index]; }
    QPushButton* SearchButton() const { return m_pSearch; }
    CDatabase* GetDatabase() const { return m_pDatabase; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Normalise(int field);

    staffdesk::SDirectoryCriteria m_data;
    CDatabase* m_pDatabase;
    QCheckBox* m_pChecks[4] = {};
    QLineEdit* m_pEdits[4] = {};
    // The number fields (telephone, company number) take no input method.
    platform::ui::InputMethodSwitch m_numberInput[4];
    QPushButton* m_pSearch = nullptr;
    QTreeWidget* m_pList = nullptr;
    bool m_bUpdating = false;
};

class CStaffDesk : public CPropertyPage {
public:
    explicit CStaffDesk(CDatabase* database);

    bool FillInfoList(DWORD companyID, DWORD personID);
    QTreeWidget* InfoList() const { return m_pList; }
    // Ctrl+C: the selected row's value to the clipboard.
    void CopyValue();
    // A double-click on a row of the persons block shows that person.
    void OpenPerson(int row);

private:
    staffdesk::SDirectoryInfo m_info;
    QTreeWidget* m_pList = nullptr;
};

class CStaffDeskSheet : public CMorvPropertySheet {
public:
    CStaffDeskSheet();
    ~CStaffDeskSheet() override;

    CUserSearch* SearchPage() const { return m_pSearch; }
    CStaffDesk* InfoPage() const { return m_pInfo; }
    DirectoryOpenProc GetOpenProc() const { return m_pOpen; }

    // The sheet of the process, or null.
    static CStaffDeskSheet* GetSingle();

private:
    friend int ShowStaffDeskDialog(CDatabase*, QWidget*, DWORD, DWORD);
    friend int ShowUserSearchDialog(CDatabase*, QWidget*, DirectoryOpenProc);
    static CStaffDeskSheet* Prepare(QWidget* parent, const std::function<void(CStaffDeskSheet&)>& addPage, bool& made);

    CUserSearch* m_pSearch = nullptr;
    CStaffDesk* m_pInfo = nullptr;
    DirectoryOpenProc m_pOpen = nullptr;
};
