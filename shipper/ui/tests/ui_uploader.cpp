// The uploader dialog against a scripted web viewer server on loopback and
// an SQLite database: the opening (company, project, building rows, the
// auto-sync box), an upload to its end with the sync-log columns, the bar
// of progress texts, Stop with later replies ignored, the delete flow and
// its messages, and the auto-sync flag saved on OK only.
#include <gtest/gtest.h>

#include <chrono>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/projectdata.h"
#include "jobbook/project/tablecells.h"
#include "morv/tests/ui_testenv.h"
#include "platform/db/value.h"
#include "platform/os/uihook.h"
#include "platform/tests/db_testenv.h"
#include "shipper/autosync/autosynclist.h"
#include "shipper/ui/projectuploader.h"
#include "shipper/upload/tests/fakeexchange.h"
#include "staffdesk/company/companylist.h"

using namespace shippertest;
using platform::db::DbValue;

namespace {

constexpr char16_t kGuid[] = u"0F8FAD5B-D9CB-469F-A165-70867728950E";

QString Q(const char16_t* s) { return QString::fromUtf16(s); }

struct Boxes : platform::ui::Hooks {
    std::vector<CStringW> texts;
    std::vector<UINT> flags;
    int answer = IDOK;
    platform::ui::Hooks* old;
    Boxes() { old = platform::ui::SetHooks(this); }
    ~Boxes() override { platform::ui::SetHooks(old); }
    int MessageBox(const CStringW& text, const CStringW&, UINT f) override {
        texts.push_back(text);
        flags.push_back(f);
        return (f & MB_TYPEMASK) == MB_YESNO ? answer : IDOK;
    }
};

TIMESTAMP_STRUCT Stamp(int day, int hour) {
    TIMESTAMP_STRUCT t{};
    t.year = 2024;
    t.month = 5;
    t.day = static_cast<SQLUSMALLINT>(day);
    t.hour = static_cast<SQLUSMALLINT>(hour);
    return t;
}

class Uploader : public ::testing::Test {
protected:
    void SetUp() override {
        UiApp();
        ASSERT_TRUE(db.OpenEx(scratch.connect.c_str(), CDatabase::noOdbcDialog));
        db.ExecuteSQL(kivtable::SyncLogTableSql());
        ASSERT_TRUE(AutoSyncList::CreateIfNotExist(&db));
        project.ProjectID = 501;
        project.Name = u"駅前計画";
        const struct {
            DWORD id;
            const char16_t* name;
            double estimated;
        } buildings[] = {{11, u"A棟", 45000.5}, {12, u"B棟", 0.0}, {13, u"C棟", 45001.25}, {14, u"D棟", 0.0}};
        for (const auto& b : buildings) {
            auto* building = new SBuildingData();
            building->BuildingID = b.id;
            building->Name = b.name;
            building->EstimatedDate = COleDateTime(b.estimated);
            project.Add(building);
        }
        company.m_CompanyID = 3001;
        company.m_CompanyName = u"株式会社テスト建設";
        company.m_Branch = u"東京支店";
        company.m_Address = u"東京都千代田区1-1";
    }
    void TearDown() override { db.Close(); }

    void Log(DWORD building, int status, int day, const char16_t* guid) {
        db.ExecuteSQL(u"INSERT INTO [SyncLog] ([ID], [RecordType], [SyncStatus], [CreatedDate], [Remark], [RequestGuid]) "
                      u"VALUES (?, 2, ?, ?, NULL, ?)",
                      {DbValue::FromInt(building), DbValue::FromInt(status), DbValue::FromTimestamp(Stamp(day, 9)),
                       DbValue::FromText(guid)});
    }
    std::unique_ptr<CProjectUploader> Open(FakeExchange* server, bool preset = false, bool withProject = true) {
        auto d = std::make_unique<CProjectUploader>(withProject ? &project : nullptr, &company, preset, nullptr,
                                                    CStringW(scratch.connect.c_str()));
        if (server) d->SetServer(u"127.0.0.1", server->port);
        d->show();
        return d;
    }
    static QString Cell(CProjectUploader& d, int row, int column) {
        return d.BuildingList()->topLevelItem(row)->text(column);
    }
    static void Check(CProjectUploader& d, int row, bool on) {
        d.BuildingList()->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }

    dbtest::Scratch scratch{dbtest::Engine::SQLite};
    CDatabase db;
    SProjectData project;
    SCompanyList company;
};

TEST_F(Uploader, OpeningShowsCompanyProjectAndOneCheckedRowPerBuilding) {
    Log(12, 0, 1, u"11111111-1111-1111-1111-111111111111");
    Log(12, 1, 3, u"22222222-2222-2222-2222-222222222222");
    auto d = Open(nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("プロジェクトの同期"));
    EXPECT_EQ(d->Edit(CProjectUploader::IDC_COMPANYID)->text(), QStringLiteral("3001"));
    EXPECT_EQ(d->Edit(CProjectUploader::IDC_COMPANYNAME)->text(), QStringLiteral("株式会社テスト建設"));
    EXPECT_EQ(d->Edit(CProjectUploader::IDC_BRANCH)->text(), QStringLiteral("東京支店"));
    EXPECT_EQ(d->Edit(CProjectUploader::IDC_ADDRESS)->text(), QStringLiteral("東京都千代田区1-1"));
    EXPECT_EQ(d->Edit(CProjectUploader::IDC_PROJECTID)->text(), QStringLiteral("501"));
    EXPECT_EQ(d->Edit(CProjectUploader::IDC_PROJECTNAME)->text(), QStringLiteral("駅前計画"));
    EXPECT_TRUE(d->AutoSyncBox()->isChecked());  // no row: on
    QTreeWidget* list = d->BuildingList();
    ASSERT_EQ(list->columnCount(), 5);
    EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("アップロード日時"));
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(Cell(*d, 0, 1), QStringLiteral("A棟"));
    EXPECT_EQ(Cell(*d, 0, 2), QStringLiteral("2023-03-15 12:00:00"));
    EXPECT_EQ(Cell(*d, 1, 2), QStringLiteral("-/-"));
    EXPECT_EQ(Cell(*d, 0, 3), QStringLiteral("-/-"));
    EXPECT_EQ(Cell(*d, 1, 3), QStringLiteral("2024-05-03 09:00:00"));  // the newest row
    EXPECT_EQ(list->columnWidth(4), 170);
    EXPECT_EQ(d->StatusBox()->title(), QStringLiteral("未開始"));
    EXPECT_EQ(d->StartButton()->text(), QStringLiteral("アップロード"));
    EXPECT_TRUE(d->CancelButton()->isEnabled());
}

TEST_F(Uploader, AutoSyncBoxFollowsTheTableUnlessPresetAndIsSavedOnOkOnly) {
    AutoSyncList off;
    off.m_ID = 501;
    off.m_Enabled = FALSE;
    ASSERT_TRUE(off.Save(&db));
    EXPECT_FALSE(Open(nullptr, false)->AutoSyncBox()->isChecked());
    EXPECT_TRUE(Open(nullptr, true)->AutoSyncBox()->isChecked());

    auto cancelled = Open(nullptr, true);
    cancelled->CancelButton()->click();
    EXPECT_EQ(AutoSyncList::GetChecked(501, AutoSyncList::Project, &db), 0);

    auto ok = Open(nullptr, true);
    ok->OkButton()->click();
    EXPECT_EQ(ok->result(), QDialog::Accepted);
    EXPECT_EQ(AutoSyncList::GetChecked(501, AutoSyncList::Project, &db), 1);
    auto again = Open(nullptr, false);
    again->AutoSyncBox()->setChecked(false);
    again->OkButton()->click();
    EXPECT_EQ(AutoSyncList::GetChecked(501, AutoSyncList::Project, &db), 0);
    EXPECT_EQ(db.CountRows(u"SELECT * FROM [AutoSyncList]", {}), 1);
}

TEST_F(Uploader, UploadRunsToCompletedAndShowsTheSyncLogOfItsRequest) {
    Log(11, 0, 7, kGuid);
    Log(12, 0, 7, kGuid);
    Log(12, 1, 8, kGuid);  // read last: it decides
    Log(13, 0, 9, u"33333333-3333-3333-3333-333333333333");
    Log(14, 0, 9, kGuid);  // unchecked row: untouched
    FakeExchange server([](FakeExchange& s, int fd, const Bytes&) {
        FakeExchange::Reply(fd, 14, u"0.456");
        s.MarkHeld();
        s.Hold();
        FakeExchange::Reply(fd, 15, u"建物を変換しています");
        FakeExchange::Reply(fd, 16, (std::u16string(u"アップロードしました。RequestID=") + kGuid).c_str());
    });
    auto d = Open(&server);
    Check(*d, 3, false);
    d->StartButton()->click();
    EXPECT_EQ(d->StartButton()->text(), QStringLiteral("中止"));
    EXPECT_EQ(d->StatusBox()->title(), QStringLiteral("進行中"));
    EXPECT_FALSE(d->OkButton()->isEnabled());
    EXPECT_FALSE(d->CancelButton()->isEnabled());
    UiWaitFor([&] { return d->ProgressBar()->value() == 46; }, "the progress bar at 46");
    EXPECT_EQ(d->GetStatus(), CProjectUploader::Status::InProgress);
    server.Open();
    UiWaitFor([&] { return d->StatusBox()->title() == QStringLiteral("完了"); }, "the upload to end");
    EXPECT_EQ(d->ProgressBar()->value(), 100);
    EXPECT_TRUE(d->OkButton()->isEnabled());
    EXPECT_FALSE(d->CancelButton()->isEnabled());
    EXPECT_TRUE(d->DeleteButton()->isEnabled());
    EXPECT_EQ(d->StartButton()->text(), QStringLiteral("アップロード"));
    EXPECT_TRUE(d->MessageBox()->toPlainText().endsWith(Q(kGuid)));
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].size(), 24u + 4 * 3);
    EXPECT_EQ(Cell(*d, 0, 4), QStringLiteral("成功"));
    EXPECT_EQ(Cell(*d, 0, 3), QStringLiteral("2024-05-07 09:00:00"));
    EXPECT_EQ(Cell(*d, 1, 4), QStringLiteral("失敗"));
    EXPECT_EQ(Cell(*d, 1, 3), QStringLiteral("2024-05-08 09:00:00"));
    EXPECT_EQ(Cell(*d, 2, 4), QStringLiteral("データなし"));
    EXPECT_EQ(Cell(*d, 3, 4), QString());
}

TEST_F(Uploader, ARequestIDThatIsAPatternOrMissingMatchesNoSyncLogRow) {
    Log(11, 0, 7, kGuid);
    Log(12, 1, 7, kGuid);
    for (const char16_t* reply : {u"done=%", u"done=0F8FAD5B_D9CB_469F_A165_70867728950E", u"no request ID here"}) {
        FakeExchange server([reply](FakeExchange&, int fd, const Bytes&) { FakeExchange::Reply(fd, 16, reply); });
        auto d = Open(&server);
        d->findChild<QPushButton*>(QString::number(CProjectUploader::IDC_UNSELECTALL))->click();
        Check(*d, 0, true);
        Check(*d, 2, true);  // no row at all
        d->StartButton()->click();
        UiWaitFor([&] { return d->StatusBox()->title() == QStringLiteral("完了"); }, "the upload to end");
        EXPECT_EQ(Cell(*d, 0, 4), QString()) << CStringW(reply).ToUtf8();
        EXPECT_EQ(Cell(*d, 2, 4), QString());
        EXPECT_EQ(Cell(*d, 1, 4), QString());
    }
}

TEST_F(Uploader, ProgressTextsSetTheBarAndStopCancelsWithinABoundedTime) {
    const struct {
        const char16_t* text;
        int bar;
    } cases[] = {{u"0.456", 46}, {u"1.5", 100}, {u"-0.2", 0}};
    for (const auto& c : cases) {
        FakeExchange server([&c](FakeExchange& s, int fd, const Bytes&) {
            FakeExchange::Reply(fd, 14, u"0.3");
            FakeExchange::Reply(fd, 14, c.text);
            FakeExchange::Reply(fd, 15, u"marker");
            s.MarkHeld();
            s.Hold();
            FakeExchange::Reply(fd, 16, u"late=");
        });
        auto d = Open(&server);
        d->StartButton()->click();
        UiWaitFor([&] { return d->MessageBox()->toPlainText() == QStringLiteral("marker"); }, "the marker");
        EXPECT_EQ(d->ProgressBar()->value(), c.bar) << CStringW(c.text).ToUtf8();
        UiWaitFor([&] { return server.Held(); }, "the server to hold the connection");

        const auto begin = std::chrono::steady_clock::now();
        d->StartButton()->click();  // Stop
        EXPECT_EQ(d->StatusBox()->title(), QStringLiteral("中止されました"));
        EXPECT_EQ(d->ProgressBar()->value(), 0);
        EXPECT_EQ(d->MessageBox()->toPlainText(), QStringLiteral("ユーザーによって中止されました"));
        EXPECT_EQ(d->StartButton()->text(), QStringLiteral("アップロード"));
        EXPECT_TRUE(d->OkButton()->isEnabled());
        EXPECT_TRUE(d->CancelButton()->isEnabled());
        server.Open();
        d->Session().WaitForStop();
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1500));
        UiDrain();  // any late refresh would land now
        EXPECT_EQ(d->StatusBox()->title(), QStringLiteral("中止されました"));
        EXPECT_EQ(d->GetStatus(), CProjectUploader::Status::Cancelled);
        EXPECT_EQ(d->ProgressBar()->value(), 0);
    }
}

TEST_F(Uploader, StartWithoutACheckedRowAsksForOne) {
    FakeExchange server([](FakeExchange&, int, const Bytes&) {});
    auto d = Open(&server);
    d->findChild<QPushButton*>(QString::number(CProjectUploader::IDC_UNSELECTALL))->click();
    EXPECT_FALSE(d->DeleteButton()->isEnabled());
    Boxes boxes;
    d->StartButton()->click();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], CStringW(u"少なくとも１つの建物を選択する必要があります。"));
    EXPECT_EQ(boxes.flags[0] & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(d->StartButton()->text(), QStringLiteral("アップロード"));
    EXPECT_EQ(server.RequestCount(), 0u);
    d->findChild<QPushButton*>(QString::number(CProjectUploader::IDC_SELECTALL))->click();
    EXPECT_TRUE(d->DeleteButton()->isEnabled());
}

TEST_F(Uploader, DeleteChecksTheServerAsksAndReportsTheOutcome) {
    // Status: building 11 on the server; 12 to 14 not.
    FakeExchange server([](FakeExchange&, int fd, const Bytes& request) {
        const DWORD type = tether::GetUInt32(&request[8]);
        if (type == 13) FakeExchange::Reply(fd, 16, u"1\t11\t0\tA棟\tnull\tnull\t45000.5\t45001");
        if (type == 19) {
            FakeExchange::Reply(fd, 15, u"削除中");
            FakeExchange::Reply(fd, 16, u"done");
        }
    });
    auto d = Open(&server);
    Boxes boxes;

    Check(*d, 0, false);  // only 12 to 14: none on the server
    d->DeleteButton()->click();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], CStringW(u"選択された建物はWeb Viewerに存在しません。"));
    EXPECT_EQ(boxes.flags[0] & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_TRUE(d->DeleteButton()->isEnabled());

    Check(*d, 0, true);
    boxes.answer = IDNO;
    d->DeleteButton()->click();
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1], CStringW(u"選択された建物をWeb Viewerから削除してもよろしいですか？"));
    EXPECT_EQ(boxes.flags[1], MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(server.Types(), (std::vector<DWORD>{13, 13}));

    boxes.answer = IDYES;
    d->DeleteButton()->click();
    ASSERT_EQ(boxes.texts.size(), 4u);
    EXPECT_EQ(boxes.texts[3], CStringW(u"選択された建物がWeb Viewerから削除されました。"));
    EXPECT_EQ(server.Types(), (std::vector<DWORD>{13, 13, 13, 19}));
    EXPECT_EQ(server.Requests()[3].size(), 20u + 4 * 4);
    UiDrain();  // any late refresh would land now
    EXPECT_EQ(d->StatusBox()->title(), QStringLiteral("未開始"));
    EXPECT_EQ(d->MessageBox()->toPlainText(), QString());
    EXPECT_TRUE(d->DeleteButton()->isEnabled());
}

TEST_F(Uploader, DeleteWithoutTheServerStatusSaysSo) {
    UINT port = 0;
    ::close(loopback::RawListen(&port));
    auto d = Open(nullptr);
    d->SetServer(u"127.0.0.1", port);
    Boxes boxes;
    d->DeleteButton()->click();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], CStringW(u"サーバーから建物の状態を取得できませんでした。"));
    EXPECT_EQ(boxes.flags[0] & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(Uploader, WithoutAProjectOnlyTheCompanyShowsAndNothingIsChosenOrSaved) {
    auto d = Open(nullptr, false, false);
    EXPECT_EQ(d->Edit(CProjectUploader::IDC_COMPANYID)->text(), QStringLiteral("3001"));
    EXPECT_EQ(d->Edit(CProjectUploader::IDC_PROJECTID)->text(), QString());
    EXPECT_EQ(d->BuildingList()->topLevelItemCount(), 0);
    EXPECT_EQ(d->BuildingList()->columnCount(), 5);
    Boxes boxes;
    d->DeleteButton()->click();
    d->StartButton()->click();
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], CStringW(u"少なくとも１つの建物を選択する必要があります。"));
    EXPECT_EQ(boxes.texts[1], CStringW(u"少なくとも１つの建物を選択する必要があります。"));
    d->OkButton()->click();
    EXPECT_EQ(db.CountRows(u"SELECT * FROM [AutoSyncList]", {}), 0);
}

TEST_F(Uploader, ServerStatusDownloadFillsTheColumnsOfCheckedRows) {
    FakeExchange server([](FakeExchange&, int fd, const Bytes&) {
        FakeExchange::Reply(fd, 16, u"2\t11\t0\tA棟\tnull\tnull\t45000.5\t45001\t13\t0\tC棟\tnull\tnull\tnull\tnull");
    });
    auto d = Open(&server);
    Check(*d, 3, false);
    d->DownloadAndApplyNewBuildingsStatus(CProjectUploader::Status::Completed);
    EXPECT_EQ(Cell(*d, 0, 2), QStringLiteral("2023-03-15 12:00:00"));
    EXPECT_EQ(Cell(*d, 0, 3), QStringLiteral("2023-03-16 00:00:00"));
    EXPECT_EQ(Cell(*d, 0, 4), QStringLiteral("成功"));
    EXPECT_EQ(Cell(*d, 1, 4), QStringLiteral("失敗"));
    EXPECT_EQ(Cell(*d, 2, 2), QStringLiteral("データなし"));
    EXPECT_EQ(Cell(*d, 2, 4), QStringLiteral("成功"));
    EXPECT_EQ(Cell(*d, 3, 4), QStringLiteral("スキップされました"));
    d->DownloadAndApplyNewBuildingsStatus(CProjectUploader::Status::Failed);
    EXPECT_EQ(Cell(*d, 0, 4), QStringLiteral("失敗"));
    EXPECT_EQ(Cell(*d, 3, 4), QStringLiteral("スキップされました"));
}

}  // namespace
