#include "shipper/ui/projectuploader.h"

#include <map>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/projectdata.h"
#include "jobbook/project/synclog.h"
#include "morv/ui/dialogunits.h"
#include "platform/db/database.h"
#include "platform/os/uihook.h"
#include "shipper/autosync/autosynclist.h"
#include "staffdesk/company/companylist.h"

using shipper::UploadStatus;

namespace {

constexpr char16_t kUploadText[] = u"アップロード";
constexpr char16_t kStopText[] = u"中止";
constexpr char16_t kNoDate[] = u"-/-";
constexpr char16_t kNoBuildingChosen[] = u"少なくとも１つの建物を選択する必要があります。";
constexpr char16_t kNoStatus[] = u"サーバーから建物の状態を取得できませんでした。";
constexpr char16_t kNotOnServer[] = u"選択された建物はWeb Viewerに存在しません。";
constexpr char16_t kAskDelete[] = u"選択された建物をWeb Viewerから削除してもよろしいですか？";
constexpr char16_t kSkipped[] = u"スキップされました";
constexpr char16_t kFailed[] = u"失敗";
constexpr char16_t kSucceeded[] = u"成功";
constexpr char16_t kNoData[] = u"データなし";
constexpr char16_t kStatusUnavailable[] = u"Web Viewerからステータスを取得できませんでした";
constexpr int kUploadedWidth = 100;
constexpr int kStatusWidth = 170;

QString Q(const CStringW& s) { return QString::fromUtf16(s.GetString(), s.GetLength()); }
CStringW W(const QString& s) { return CStringW(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size())); }

}  // namespace

CProjectUploader::CProjectUploader(SProjectData* project, SCompanyList* company, bool autoSync, QWidget* parent,
                                   const CStringW& connect)
    : QDialog(parent), m_pProject(project), m_pCompany(company), m_bAutoSyncPreset(autoSync), m_connect(connect) {
    Build();
    // The worker only posts: the refresh runs here, on the dialog's thread.
    m_session.SetNotify([this] { QMetaObject::invokeMethod(this, [this] { Update(); }, Qt::QueuedConnection); });
    OnInitDialog();
}

CProjectUploader::~CProjectUploader() {
    m_session.SetNotify(nullptr);
    m_session.WaitForStop();
    m_session.StopBGThread();
}

INT_PTR CProjectUploader::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void CProjectUploader::Build() {
    setWindowTitle(QStringLiteral("プロジェクトの同期"));
    const DialogUnits du(font());
    resize(du(0, 0, 348, 465).size());
    auto label = [&](const char* text, QRect r) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(r);
    };
    auto edit = [&](int slot, int id, QRect r) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setObjectName(QString::number(id));
        e->setGeometry(r);
        m_pEdits[slot] = e;
    };
    auto button = [&](int id, const char* text, QRect r) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::number(id));
        b->setGeometry(r);
        b->setAutoDefault(false);
        return b;
    };
    (new QGroupBox(QStringLiteral("プロジェクト"), this))->setGeometry(du(7, 7, 332, 59));
    (new QGroupBox(QStringLiteral("会社:"), this))->setGeometry(du(7, 70, 332, 74));
    label("会社ID:", du(14, 82, 28, 8));
    label("会社名:", du(14, 96, 30, 8));
    label("ブランチ:", du(14, 112, 29, 8));
    label("アドレス:", du(15, 126, 29, 8));
    label("プロジェクトID:", du(14, 20, 47, 8));
    label("プロジェクト名:", du(14, 34, 49, 8));
    label("建物を選択:", du(7, 146, 42, 8));
    edit(0, IDC_COMPANYID, du(76, 78, 188, 14));
    edit(1, IDC_COMPANYNAME, du(76, 94, 187, 14));
    edit(2, IDC_BRANCH, du(76, 109, 187, 14));
    edit(3, IDC_ADDRESS, du(76, 124, 187, 14));
    edit(4, IDC_PROJECTID, du(76, 16, 188, 14));
    edit(5, IDC_PROJECTNAME, du(76, 32, 187, 14));
    m_pAutoSync = new QCheckBox(QStringLiteral("自動同期"), this);
    m_pAutoSync->setObjectName(QString::number(IDC_AUTOSYNC));
    m_pAutoSync->setGeometry(du(14, 52, 50, 10));

    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QString::number(IDC_LIST));
    m_pList->setGeometry(du(7, 156, 332, 207));
    m_pList->setRootIsDecorated(false);
    m_pList->header()->setStretchLastSection(false);
    m_pList->setColumnCount(ColumnCount);
    m_pList->setHeaderLabels({QString(), QStringLiteral("建物名"), QStringLiteral("更新日時"),
                              QStringLiteral("アップロード日時"), QStringLiteral("ステータス")});
    m_pList->headerItem()->setTextAlignment(ColumnCheck, Qt::AlignCenter);
    m_pList->headerItem()->setTextAlignment(ColumnUpdated, Qt::AlignCenter);
    m_pList->headerItem()->setTextAlignment(ColumnUploaded, Qt::AlignCenter);
    QObject::connect(m_pList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int) { OnItemChangedList(); });

    m_pSelectAll = button(IDC_SELECTALL, "全て選択", du(104, 367, 64, 14));
    m_pUnselectAll = button(IDC_UNSELECTALL, "全て選択解除", du(171, 367, 60, 14));
    m_pStatusBox = new QGroupBox(this);
    m_pStatusBox->setObjectName(QString::number(IDC_STATUS));
    m_pStatusBox->setGeometry(du(7, 382, 332, 59));
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QString::number(IDC_PROGRESS));
    m_pProgress->setGeometry(du(7, 391, 332, 14));
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pMessage = new QPlainTextEdit(this);
    m_pMessage->setObjectName(QString::number(IDC_MESSAGE));
    m_pMessage->setReadOnly(true);
    m_pMessage->setGeometry(du(7, 407, 332, 33));
    m_pStart = button(IDC_START, "アップロード", du(7, 443, 55, 14));
    m_pDelete = button(IDC_DELETE, "削除", du(65, 443, 41, 14));
    m_pOK = button(IDOK, "OK", du(235, 443, 50, 14));
    m_pOK->setDefault(true);
    m_pCancel = button(IDCANCEL, "キャンセル", du(289, 443, 50, 14));

    QObject::connect(m_pStart, &QPushButton::clicked, this, [this] { OnBnClickedStart(); });
    QObject::connect(m_pOK, &QPushButton::clicked, this, [this] { OnBnClickedOK(); });
    QObject::connect(m_pCancel, &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(m_pSelectAll, &QPushButton::clicked, this, [this] { OnBnClickedSelectallbtn(); });
    QObject::connect(m_pUnselectAll, &QPushButton::clicked, this, [this] { OnBnClickedUnselectallbtn(); });
    QObject::connect(m_pDelete, &QPushButton::clicked, this, [this] { OnBnClickedDelete(); });
}

QLineEdit* CProjectUploader::Edit(int id) const {
    static const int ids[] = {IDC_COMPANYID, IDC_COMPANYNAME, IDC_BRANCH, IDC_ADDRESS, IDC_PROJECTID, IDC_PROJECTNAME};
    for (int i = 0; i < 6; ++i)
        if (ids[i] == id) return m_pEdits[i];
    return nullptr;
}

bool CProjectUploader::OpenDatabase(CDatabase& db) const {
    try {
        return db.OpenEx(m_connect.GetString(), CDatabase::noOdbcDialog) != FALSE;
    } catch (CException&) {
        return false;
    }
}

CStringW CProjectUploader::FormatDate(const COleDateTime& date) { return date.Format(u"%Y-%m-%d %H:%M:%S"); }

int CProjectUploader::RowCount() const { return m_pList->topLevelItemCount(); }

bool CProjectUploader::IsChecked(int row) const {
    const QTreeWidgetItem* item = m_pList->topLevelItem(row);
    return item && item->checkState(ColumnCheck) == Qt::Checked;
}

bool CProjectUploader::AnyChecked() const {
    for (int i = 0; i < RowCount(); ++i)
        if (IsChecked(i)) return true;
    return false;
}

void CProjectUploader::SetCell(int row, int column, const CStringW& text) {
    if (QTreeWidgetItem* item = m_pList->topLevelItem(row)) item->setText(column, Q(text));
}

void CProjectUploader::FitColumns() {
    for (int c = ColumnCheck; c <= ColumnUploaded; ++c) m_pList->resizeColumnToContents(c);
    m_pList->setColumnWidth(ColumnStatus, kStatusWidth);
}

void CProjectUploader::OnInitDialog() {
    if (m_pCompany) {
        m_pEdits[0]->setText(QString::number(m_pCompany->m_CompanyID));
        m_pEdits[1]->setText(Q(m_pCompany->GetCompanyName(0)));
        m_pEdits[2]->setText(Q(m_pCompany->m_Branch));
        m_pEdits[3]->setText(Q(m_pCompany->m_Address));
    }
    // Without a project the dialog shows its idle state and an empty list.
    if (!m_pProject) {
        Update();
        return;
    }
    m_pEdits[4]->setText(QString::number(m_pProject->ProjectID));
    m_pEdits[5]->setText(Q(m_pProject->Name));

    CDatabase db;
    const bool open = OpenDatabase(db);
    const int checked = m_bAutoSyncPreset ? 1 : AutoSyncList::GetChecked(m_pProject->ProjectID, AutoSyncList::Project, open ? &db : nullptr);
    m_pAutoSync->setChecked(checked != 0);

    const QSignalBlocker quiet(m_pList);
    for (int i = 0; i < m_pProject->GetBuildingSize(); ++i) {
        const SBuildingData* b = (*m_pProject)[i];
        auto* item = new QTreeWidgetItem(m_pList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ColumnCheck, Qt::Checked);
        item->setText(ColumnName, Q(b->Name));
        item->setTextAlignment(ColumnUpdated, Qt::AlignCenter);
        item->setTextAlignment(ColumnUploaded, Qt::AlignCenter);
        const double estimated = b->EstimatedDate;
        item->setText(ColumnUpdated, estimated > 0 ? Q(FormatDate(b->EstimatedDate)) : QString::fromUtf16(kNoDate));
        SSyncLog log;
        const bool uploaded = open && SSyncLog::GetLatestBuildingLog(&db, b->BuildingID, log);
        item->setText(ColumnUploaded, uploaded ? Q(FormatDate(log.m_CreatedDate)) : QString::fromUtf16(kNoDate));
    }
    m_pList->resizeColumnToContents(ColumnCheck);
    m_pList->resizeColumnToContents(ColumnName);
    m_pList->resizeColumnToContents(ColumnUpdated);
    m_pList->setColumnWidth(ColumnUploaded, kUploadedWidth);
    m_pList->setColumnWidth(ColumnStatus, kStatusWidth);
    Update();
    if (open) db.Close();
}

void CProjectUploader::Update() {
    const shipper::SUploadSession::State s = m_session.GetState();
    int position = shipper::ProgressPosition(s.progress);
    switch (s.status) {
        case UploadStatus::Completed:
        case UploadStatus::Failed:
            m_pStatusBox->setTitle(QString::fromUtf16(shipper::StatusCaption(s.status)));
            position = 100;
            ApplyUploadingStatus(shipper::RequestIDOf(s.message));
            break;
        case UploadStatus::Cancelled:
            m_pStatusBox->setTitle(QString::fromUtf16(shipper::StatusCaption(s.status)));
            position = 0;
            break;
        case UploadStatus::InProgress:
        case UploadStatus::NotStarted:
            m_pStatusBox->setTitle(QString::fromUtf16(shipper::StatusCaption(s.status)));
            break;
        case UploadStatus::Deleting: break;
    }
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(position);
    if (W(m_pMessage->toPlainText()) != s.message) m_pMessage->setPlainText(Q(s.message));
    const bool running = s.status == UploadStatus::InProgress;
    if (!running) {
        m_pStart->setEnabled(s.status != UploadStatus::Deleting);
        if (s.status != UploadStatus::Deleting) m_pStart->setText(QString::fromUtf16(kUploadText));
    }
    m_pOK->setEnabled(!running);
    m_pCancel->setEnabled(!running && s.status != UploadStatus::Completed);
    m_pDelete->setEnabled(!running);
}

void CProjectUploader::ApplyUploadingStatus(const CStringW& requestID) {
    CDatabase db;
    if (!OpenDatabase(db)) return;
    CArray<SSyncLog> logs;
    const bool found = SSyncLog::GetBuildingLog(&db, requestID.GetString(), logs);
    db.Close();
    if (!found) return;
    // The request ID is looked up as a pattern: only rows of exactly this
    // request (in any letter case) count, so that a reply text with '%' or
    // '_' matches no others.
    std::map<DWORD, const SSyncLog*> byBuilding;
    for (INT_PTR i = 0; i < logs.GetSize(); ++i) {
        CStringW guid = logs[i].m_RequestGuid;
        guid.TrimRight();
        if (guid.CompareNoCase(requestID) == 0) byBuilding[logs[i].m_ID] = &logs[i];
    }
    if (byBuilding.empty() || !m_pProject) return;
    for (int i = 0; i < RowCount() && i < m_pProject->GetBuildingSize(); ++i) {
        if (!IsChecked(i)) continue;
        const auto it = byBuilding.find((*m_pProject)[i]->BuildingID);
        if (it == byBuilding.end()) {
            SetCell(i, ColumnStatus, kNoData);
            continue;
        }
        SetCell(i, ColumnUploaded, FormatDate(it->second->m_CreatedDate));
        SetCell(i, ColumnStatus, it->second->m_SyncStatus != 0 ? kFailed : kSucceeded);
    }
}

void CProjectUploader::DownloadAndApplyNewBuildingsStatus(Status status) {
    const int rows = RowCount();
    auto skippedOr = [&](const char16_t* checked) {
        for (int i = 0; i < rows; ++i) SetCell(i, ColumnStatus, IsChecked(i) ? checked : kSkipped);
    };
    if (status != Status::Completed) {
        skippedOr(kFailed);
    } else {
        CStringW text;
        if (m_session.GetBuildingsStatus(m_pProject, text) != tether::ReplySuccess) {
            skippedOr(kStatusUnavailable);
        } else {
            CTether::BuildingArray server;
            CTether::ParseBuildingsStatus(text, server);
            std::map<DWORD, SimpleBuilding> byID;
            for (INT_PTR i = 0; i < server.GetSize(); ++i) byID[server[i].BuildingID] = server[i];
            for (int i = 0; i < rows; ++i) {
                if (!IsChecked(i)) {
                    SetCell(i, ColumnStatus, kSkipped);
                    continue;
                }
                const DWORD id = m_pProject && i < m_pProject->GetBuildingSize() ? (*m_pProject)[i]->BuildingID : 0x7FFFFFFF;
                const auto it = byID.find(id);
                if (it == byID.end()) {
                    SetCell(i, ColumnStatus, kFailed);
                    continue;
                }
                const SimpleBuilding& b = it->second;
                SetCell(i, ColumnUpdated, double(b.UpdatedDate) > 0 ? FormatDate(b.UpdatedDate) : CStringW(kNoData));
                SetCell(i, ColumnUploaded, double(b.UploadedDate) > 0 ? FormatDate(b.UploadedDate) : CStringW(kNoData));
                SetCell(i, ColumnStatus, kSucceeded);
            }
        }
    }
    FitColumns();
}

void CProjectUploader::GetSelectedBuildings(std::vector<DWORD>& ids) const {
    if (!m_pProject) return;
    for (int i = 0; i < RowCount() && i < m_pProject->GetBuildingSize(); ++i)
        if (IsChecked(i)) ids.push_back((*m_pProject)[i]->BuildingID);
}

void CProjectUploader::OnBnClickedStart() {
    if (m_pStart->text() == QString::fromUtf16(kUploadText)) {
        if (RowCount() == 0 || !AnyChecked()) {
            platform::ui::MessageBox(kNoBuildingChosen, CStringW(), MB_OK | MB_ICONERROR);
            return;
        }
        std::vector<DWORD> ids;
        GetSelectedBuildings(ids);
        m_pStart->setText(QString::fromUtf16(kStopText));
        m_pOK->setEnabled(false);
        m_pCancel->setEnabled(false);
        m_pStatusBox->setTitle(QString::fromUtf16(shipper::StatusCaption(Status::InProgress)));
        m_session.SetState(Status::InProgress, 0.0, CStringW());
        Update();
        m_session.Start(m_pProject ? m_pProject->ProjectID : 0x7FFFFFFF, std::move(ids));
        return;
    }
    // Stop: the worker is aborted and joined on a stop thread; this thread
    // shows the cancelled state at once.
    m_session.RequestStop();
    m_pStart->setText(QString::fromUtf16(kUploadText));
    m_pStart->setEnabled(true);
    m_pOK->setEnabled(true);
    m_pCancel->setEnabled(true);
    Update();
}

void CProjectUploader::OnBnClickedOK() {
    UpdateAutoSync();
    accept();
}

void CProjectUploader::UpdateAutoSync() {
    const bool checked = m_pAutoSync->isChecked();
    if (!m_pProject) return;
    CDatabase db;
    if (!OpenDatabase(db)) return;
    if (AutoSyncList::CreateIfNotExist(&db)) {
        AutoSyncList record;
        record.m_ID = static_cast<LONG>(m_pProject->ProjectID);
        record.m_Type = AutoSyncList::Project;
        record.m_Enabled = checked ? TRUE : FALSE;
        record.Save(&db);
    }
    db.Close();
}

void CProjectUploader::OnBnClickedSelectallbtn() {
    for (int i = 0; i < RowCount(); ++i) m_pList->topLevelItem(i)->setCheckState(ColumnCheck, Qt::Checked);
}

void CProjectUploader::OnBnClickedUnselectallbtn() {
    for (int i = 0; i < RowCount(); ++i) m_pList->topLevelItem(i)->setCheckState(ColumnCheck, Qt::Unchecked);
}

void CProjectUploader::OnItemChangedList() { m_pDelete->setEnabled(AnyChecked()); }

void CProjectUploader::OnBnClickedDelete() {
    m_pDelete->setEnabled(false);
    struct Reenable {
        QPushButton* button;
        ~Reenable() { button->setEnabled(true); }
    } reenable{m_pDelete};
    if (RowCount() == 0 || !AnyChecked()) {
        platform::ui::MessageBox(kNoBuildingChosen, CStringW(), MB_OK | MB_ICONERROR);
        return;
    }
    CStringW text;
    if (m_session.GetBuildingsStatus(m_pProject, text) != tether::ReplySuccess) {
        platform::ui::MessageBox(kNoStatus, CStringW(), MB_OK | MB_ICONERROR);
        return;
    }
    CTether::BuildingArray server;
    CTether::ParseBuildingsStatus(text, server);
    std::vector<DWORD> ids;
    GetSelectedBuildings(ids);
    int onServer = 0;
    for (INT_PTR i = 0; i < server.GetSize(); ++i)
        for (DWORD id : ids)
            if (server[i].BuildingID == id) {
                ++onServer;
                break;
            }
    if (onServer == 0) {
        platform::ui::MessageBox(kNotOnServer, CStringW(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (platform::ui::MessageBox(kAskDelete, CStringW(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_session.SendDeleteBuilding(m_pProject ? m_pProject->ProjectID : 0x7FFFFFFF, ids);
    Update();
}
