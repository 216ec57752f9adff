// CProjectUploader: the modal dialog that sends the buildings of one project
// to the web viewer server. It shows the project and its customer company,
// lists the buildings with check boxes, their estimation time, last upload
// time and the outcome of the last upload, and lets the user upload the
// checked buildings, stop an upload, delete the checked buildings from the
// server and switch the project's auto-sync flag (saved on OK).
//
// The upload runs on the session's worker thread; its refreshes are posted
// to this dialog's thread, so the worker never touches a widget.
#pragma once

#include <vector>

#include <QDialog>

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "shipper/upload/uploadsession.h"

class CDatabase;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SCompanyList;
class SProjectData;

#define SHIPPER_EXPORT __attribute__((visibility("default")))

class SHIPPER_EXPORT CProjectUploader : public QDialog {
public:
    using Status = shipper::UploadStatus;

    // Control IDs (object names of the controls).
    enum {
        IDC_COMPANYID = 2000,
        IDC_COMPANYNAME = 2001,
        IDC_BRANCH = 2002,
        IDC_ADDRESS = 2003,
        IDC_PROJECTID = 2005,
        IDC_PROJECTNAME = 2006,
        IDC_AUTOSYNC = 2007,
        IDC_LIST = 2008,
        IDC_SELECTALL = 2009,
        IDC_UNSELECTALL = 2010,
        IDC_PROGRESS = 2011,
        IDC_MESSAGE = 2012,
        IDC_STATUS = 2013,
        IDC_START = 2014,
        IDC_DELETE = 2023,
    };
    // Columns of the building list.
    enum { ColumnCheck, ColumnName, ColumnUpdated, ColumnUploaded, ColumnStatus, ColumnCount };

    // The project and company are not owned and may be null. With autoSync
    // true the auto-sync box starts checked whatever the table holds.
    // `connect` is the database the dialog opens for each of its reads and
    // writes ("Kiv Document" unless given).
    CProjectUploader(SProjectData* project, SCompanyList* company, bool autoSync, QWidget* parent = nullptr,
                     const CStringW& connect = u"ODBC;DSN=Kiv Document");
    ~CProjectUploader() override;

    INT_PTR DoModal();

    // Where the web viewer server is (tests use a loopback server).
    void SetServer(const CStringW& host, UINT port) { m_session.SetServer(host, port); }
    shipper::SUploadSession& Session() { return m_session; }
    Status GetStatus() const { return m_session.GetState().status; }

    void OnBnClickedStart();
    void OnBnClickedOK();
    void OnBnClickedSelectallbtn();
    void OnBnClickedUnselectallbtn();
    void OnBnClickedDelete();
    void OnItemChangedList();

    // Shows the status, progress and message; after a completed or failed
    // upload also that upload's rows of the sync log.
    void Update();
    void UpdateAutoSync();
    // Columns 3 and 4 of the checked rows from the sync-log rows of the
    // request.
    void ApplyUploadingStatus(const CStringW& requestID);
    // Columns 2 to 4 from the server's current status (after a completed
    // upload) or the outcome of another status.
    void DownloadAndApplyNewBuildingsStatus(Status status);
    void GetSelectedBuildings(std::vector<DWORD>& ids) const;

    QLineEdit* Edit(int id) const;
    QCheckBox* AutoSyncBox() const { return m_pAutoSync; }
    QTreeWidget* BuildingList() const { return m_pList; }
    QProgressBar* ProgressBar() const { return m_pProgress; }
    QPlainTextEdit* MessageBox() const { return m_pMessage; }
    QGroupBox* StatusBox() const { return m_pStatusBox; }
    QPushButton* StartButton() const { return m_pStart; }
    QPushButton* OkButton() const { return m_pOK; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QPushButton* DeleteButton() const { return m_pDelete; }

    // A date as the list shows it.
    static CStringW FormatDate(const COleDateTime& date);

protected:
    void OnInitDialog();

private:
    void Build();
    bool OpenDatabase(CDatabase& db) const;
    bool IsChecked(int row) const;
    void SetCell(int row, int column, const CStringW& text);
    void FitColumns();
    int RowCount() const;
    bool AnyChecked() const;

    SProjectData* m_pProject;
    SCompanyList* m_pCompany;
    bool m_bAutoSyncPreset;
    CStringW m_connect;
    shipper::SUploadSession m_session;

    QLineEdit* m_pEdits[7] = {};
    QCheckBox* m_pAutoSync = nullptr;
    QTreeWidget* m_pList = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPlainTextEdit* m_pMessage = nullptr;
    QGroupBox* m_pStatusBox = nullptr;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pDelete = nullptr;
    QPushButton* m_pSelectAll = nullptr;
    QPushButton* m_pUnselectAll = nullptr;
};
