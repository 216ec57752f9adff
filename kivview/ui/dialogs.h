// The viewer's dialogs: the options ("オプション設定"), the choice of the
// shown span entries ("スパンの選択") and the about box.
#pragma once

#include <QDialog>

#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class CKivViewerApp;
class CProjectDoc;

class COptionDlg : public QDialog {
public:
    enum : UINT { kDialogId = 135 };

    // The members are filled from the application.
    explicit COptionDlg(CKivViewerApp* app, QWidget* parent = nullptr);

    // "既定値に戻す": anti-aliasing and smooth faces on, fog 5, background
    // the plan colour of code 0, white lines; the application's formwork
    // colours are reset at once. Frame rate, buffer and the initial display
    // are kept.
    void OnReset();
    // The controls' values into the application (OK).
    void Store();
    void accept() override;
    // The initial-display controls are off while the last settings are used.
    void EnableInitialControls();
    // Colour chooser buttons (the system colour dialog).
    void OnBackColor();
    void OnLineColor();

    COLORREF m_crBack;
    COLORREF m_crLine;
    QSlider* m_pFogDepth = nullptr;
    QSlider* m_pFrameRate = nullptr;
    QCheckBox* m_pAntiAlias = nullptr;
    QCheckBox* m_pSmoothFace = nullptr;
    QComboBox* m_pBufferSize = nullptr;
    QCheckBox* m_pUseLastSettings = nullptr;
    QComboBox* m_pViewType = nullptr;
    QComboBox* m_pColorType = nullptr;
    QCheckBox* m_pCenterLine = nullptr;
    QCheckBox* m_pGroundLine = nullptr;
    QCheckBox* m_pPerspective = nullptr;
    QLabel* m_pBackSwatch = nullptr;
    QLabel* m_pLineSwatch = nullptr;
    QPushButton* m_pReset = nullptr;

private:
    void PaintSwatches();

    CKivViewerApp* m_pApp;
};

class CSelectSpanDlg : public QDialog {
public:
    enum : UINT { kDialogId = 140 };
    static constexpr const char16_t* kNoneChecked = u"一つ以上のスパンを選択してください。";

    explicit CSelectSpanDlg(CProjectDoc* document, QWidget* parent = nullptr);

    void CheckAll(bool check);
    void accept() override;
    // Copies the result into the span entries' visibility (after OK).
    void Apply() const;
    QListWidget* GetList() const { return m_pList; }

    CProjectDoc* m_pDocument;
    SArray<bool> m_abSelected;

private:
    QListWidget* m_pList = nullptr;
};

class CUrlText;

// The about box: the version text and the maker's home page as a link.
class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr, const CStringW& homePage = CStringW());
    QString GetVersionText() const;
    CUrlText* GetHomePageLink() const { return m_pHomePage; }

private:
    QLabel* m_pVersion = nullptr;
    CUrlText* m_pHomePage = nullptr;
};
