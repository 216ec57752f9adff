// COptionDialog: the picker's filter options. It edits the orderer,
// prefecture and date filters of its parent CProjectManager: on OK it writes
// them, on Cancel nothing changes. Orderers are picked from the parent's
// company cache, narrowed by work category and the first kana of the
// reading.
#pragma once

#include <QDialog>

#include "platform/core/datetime.h"
#include "platform/core/types.h"

class CProjectManager;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTreeWidget;

class COptionDialog : public QDialog {
public:
    enum {
        IDC_ORDERER = 1033, IDC_CATEGORY = 1037, IDC_KANA = 1039, IDC_COMPANIES = 1022, IDC_PREFECTURE = 1034,
        IDC_PREFECTURES = 1025, IDC_NODATE = 1031, IDC_PASTDAYS = 1026, IDC_DAYS = 1030, IDC_PERIOD = 1024,
        IDC_START = 1028, IDC_END = 1029,
    };

    explicit COptionDialog(CProjectManager* parent);

    // IDOK or IDCANCEL.
    INT_PTR DoModal();
    // OK: writes the parent's filters and closes with IDOK.
    void OnOK();

    // Refills the company list for the tabs' current choice.
    void FillCompanyList();

    QCheckBox* OrdererCheck() const { return m_pOrderer; }
    QCheckBox* PrefectureCheck() const { return m_pPrefecture; }
    QTabBar* CategoryTabs() const { return m_pCategory; }
    QTabBar* KanaTabs() const { return m_pKana; }
    QTreeWidget* CompanyList() const { return m_pCompanies; }
    QListWidget* PrefectureList() const { return m_pPrefectures; }
    QRadioButton* DateRadio(int type) const { return m_pDate[type]; }
    QLineEdit* DaysBox() const { return m_pDays; }
    QDateTimeEdit* StartPicker() const { return m_pStart; }
    QDateTimeEdit* EndPicker() const { return m_pEnd; }
    QPushButton* OkButton() const { return m_pOk; }

private:
    void Build();
    void OnInitDialog();
    void EnableOrderer(bool on);
    void EnableDates(int type);

    CProjectManager* m_pParent;
    QCheckBox* m_pPrefecture = nullptr;
    QCheckBox* m_pOrderer = nullptr;
    QRadioButton* m_pDate[3] = {};
    QLineEdit* m_pDays = nullptr;
    QListWidget* m_pPrefectures = nullptr;
    QTabBar* m_pCategory = nullptr;
    QTabBar* m_pKana = nullptr;
    QTreeWidget* m_pCompanies = nullptr;
    QDateTimeEdit* m_pStart = nullptr;
    QDateTimeEdit* m_pEnd = nullptr;
    QPushButton* m_pOk = nullptr;
    BOOL m_bOrderer = FALSE;
    COleDateTime m_EndDate;
    COleDateTime m_StartDate;
};
