// The property sheets of the formwork and concrete statements. In the
// statement viewer they only show: the common page disables its controls
// and the sheet's OK button, the extraction settings page lets the user
// select items to see their match conditions and nothing else, so the sheet
// always ends with Cancel and nothing changes.
#pragma once

#include <QPushButton>

#include "jobbook/estimation/extractdata.h"
#include "morv/ui/controls.h"
#include "platform/ui/propsheet.h"

class QComboBox;
class QTreeWidget;
class CEstimationListView;
class SEstimationData;

// The common page "共通" (dialog 148): the cover options of the statement.
class CCommonPage : public CPropertyPage {
public:
    enum : int { kDialogId = 148 };

    explicit CCommonPage(QWidget* parent = nullptr);

    // Disables every control.
    virtual BOOL OnInitDialog();
    // Disables the sheet's OK button.
    BOOL OnSetActive() override;

    CMorvCheckBox* m_pShowDate;
    CMorvCheckBox* m_pShowAddress;
    CMorvCheckBox* m_pLeftAlign;
    BOOL m_bShowDate = TRUE;
    BOOL m_bShowAddress = TRUE;
    BOOL m_bLeftAlign = FALSE;
};

// The extraction settings page "抽出設定" (dialog 156) of the formwork sheet.
class CExtractOption : public CPropertyPage {
public:
    enum : int {
        kDialogId = 156,
        kItemListId = 1031,
        kConditionListId = 1028,
        kConditionComboId = 1029,
        kAllStatementsId = 1061,
        kDefaultId = 32783,
        kImportId = 32784,
        kExportId = 32785,
    };

    // A copy of the estimation's extraction settings (without its lookup
    // table); the estimation names the parts.
    explicit CExtractOption(const SEstimationData* data, QWidget* parent = nullptr);

    BOOL OnInitDialog();
    void ShowItems();
    void ShowConditions();
    void DisableEditing();

    QTreeWidget* GetItemList() const { return m_pItems; }
    QTreeWidget* GetConditionList() const { return m_pConditions; }
    QComboBox* GetConditionCombo() const { return m_pCombo; }
    CMorvCheckBox* GetAllStatementsBox() const { return m_pAllStatements; }
    QPushButton* GetButton(int id) const;
    const SMoldReportExtractData& GetData() const { return m_ExtractData; }
    bool IsModified() const { return m_bModified; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const SEstimationData* m_pData;
    SMoldReportExtractData m_ExtractData;
    QTreeWidget* m_pItems;
    QTreeWidget* m_pConditions;
    QComboBox* m_pCombo;
    CMorvCheckBox* m_pAllStatements;
    QPushButton* m_pDefault;
    QPushButton* m_pImport;
    QPushButton* m_pExport;
    bool m_bModified = false;
    bool m_bFilling = false;
};

// "型枠計算書プロパティ": the common page and the extraction settings page.
class CMoldProperty : public CPropertySheet {
public:
    CMoldProperty(CEstimationListView* view, const SEstimationData* data, QWidget* parent = nullptr);
    CCommonPage m_pageCommon;
    CExtractOption m_pageExtract;
};

// "コンクリート計算書プロパティ": the common page only.
class CConcreteProperty : public CPropertySheet {
public:
    explicit CConcreteProperty(CEstimationListView* view, QWidget* parent = nullptr);
    CCommonPage m_pageCommon;
};

// The OK button of the sheet that holds a page; null outside a sheet.
QPushButton* SheetOkButton(QWidget* page);
