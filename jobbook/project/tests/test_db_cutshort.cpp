// A store of a whole project cut short leaves the whole old or the whole new
// project, and the caller is told: the storing process killed, the disk
// full (SQLite's page limit), the server's end of the connection ended from
// a second connection (PostgreSQL); for a project saved back and a new one,
// on its own and inside a transaction of the caller's. The next store
// succeeds and loads whole; a new project stored again after a failed
// store is there once.
//
// Kills and ended connections cut at points the store itself reaches: a
// tap on the storing connection counts what it sends (statements, and the
// begin and end of transactions) and cuts before one of them goes, spread
// from the second to the commit, or just after the commit; each cut must
// fall there, and leave the whole old before the commit and the whole new
// after it. The full disk is told at the statement that needed the room.
//
// KIV_STORE_CUTS=n cuts each way n times (a handful by default) and prints
// the counts of what was left; KIV_STORE_STEPS=1 stores as the row and part
// calls one by one instead of the whole-project store, for comparison.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "jobbook/project/tests/full_project.h"
#include "jobbook/project/tests/store_db.h"
#include "morv/database.h"
#include "platform/db/sqlitedirect.h"
#include "platform/db/statement.h"
#include "platform/tests/db_tap.h"

namespace {

using namespace storetest;

constexpr DWORD kUser = 5;

int Cuts() {
    const char* e = std::getenv("KIV_STORE_CUTS");
    return e != nullptr && std::atoi(e) > 0 ? std::atoi(e) : 4;
}

// Where a cut falls: before the store's send of that number (from 1) goes,
// or just after it was sent.
struct CutPoint {
    int send = 0;
    bool after = false;
    std::string Text() const { return (after ? "after send " : "before send ") + std::to_string(send); }
};

// The cut points of a store of `sends` sends: spread from before the
// second send to before the last (the commit), and just after the last.
std::vector<CutPoint> CutPoints(int sends) {
    const int n = std::max(Cuts(), 3);
    std::vector<CutPoint> points;
    for (int i = 0; i + 1 < n; ++i) points.push_back({2 + (sends - 2) * i / (n - 2), false});
    points.push_back({sends, true});
    return points;
}

// Counts what a connection sends and cuts at its point (none: send 0);
// where a send failed.
class CutTap : public platform::db::StatementTap {
public:
    CutTap(CutPoint point, std::function<void()> cut) : m_point(point), m_cut(std::move(cut)) {}
    void Sending(std::u16string&) override {
        if (failed == 0 && sent < sends) failed = sends;
        ++sends;
        if (!m_point.after && sends == m_point.send) Cut();
    }
    void Sent(const std::u16string&) override {
        sent = sends;
        if (m_point.after && sends == m_point.send) Cut();
    }
    // The first send that failed (0: none).
    int Failed() const { return failed != 0 ? failed : sent < sends ? sends : 0; }

    int sends = 0, sent = 0, failed = 0;
    bool cut = false;

private:
    void Cut() {
        cut = true;
        if (m_cut) m_cut();
    }
    CutPoint m_point;
    std::function<void()> m_cut;
};

bool InSteps() {
    const char* e = std::getenv("KIV_STORE_STEPS");
    return e != nullptr && e[0] == '1';
}

// The project's rows one call after another, as the row and part calls
// give them to a program.
bool StoreInSteps(SProjectData& p, CDatabase& db) {
    bool ok = p.IsDatabase() ? SProjectTable::SaveData(&p, &db, kUser) : SProjectTable::CreateData(&p, &db, kUser);
    for (int i = 0; ok && i < p.GetBuildingSize(); ++i) {
        SBuildingData* b = p[i];
        if (b->IsDatabase()) {
            ok = SBuildingTable::SaveData(b, &db, kUser, true);
        } else {
            b->ProjectID = p.ProjectID;
            ok = SBuildingTable::CreateData(b, &db, kUser);
        }
        ok = ok && SBuildingTable::WriteData(b, &db);
    }
    return ok;
}

// Stores the project; inside a transaction of the caller's when asked,
// which the caller commits when the store succeeded and rolls back when not.
bool Store(SProjectData& p, CDatabase& db, bool callers) {
    if (callers) db.BeginTrans();
    bool ok = false;
    try {
        ok = InSteps() ? StoreInSteps(p, db) : SProjectTable::StoreProject(&p, &db, kUser);
    } catch (CException&) {
        if (callers) db.Rollback();
        throw;
    }
    if (callers) {
        if (ok) db.CommitTrans();
        else db.Rollback();
    }
    return ok;
}

// The cells of one row ("project 3", "building 7").
Cells RowOf(const Cells& cells, const std::string& row) {
    Cells out;
    for (const auto& [k, v] : cells)
        if (k.compare(0, row.size() + 1, row + " ") == 0) out[k] = v;
    return out;
}

std::vector<std::string> Rows(const Cells& a, const Cells& b) {
    std::vector<std::string> rows;
    for (const Cells* c : {&a, &b})
        for (const auto& [k, v] : *c) {
            const std::string row = k.substr(0, k.find(' ', k.find(' ') + 1));
            if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
        }
    return rows;
}

// The cells that hold neither what `want` holds: "name: old/new/other/none".
std::string Otherwise(const Cells& got, const Cells& want, const Cells& old, const Cells& changed) {
    std::string out;
    auto kind = [](const Cells& c, const std::string& k, const std::vector<BYTE>& v) {
        const auto it = c.find(k);
        return it != c.end() && it->second == v;
    };
    for (const std::string& k : [&] {
             std::vector<std::string> keys;
             for (const Cells* c : {&got, &want})
                 for (const auto& [key, v] : *c)
                     if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
             return keys;
         }()) {
        const auto g = got.find(k);
        const auto w = want.find(k);
        if (g != got.end() && w != want.end() && g->second == w->second) continue;
        const char* what = g == got.end()                     ? "none"
                           : kind(old, k, g->second)          ? "old"
                           : kind(changed, k, g->second)      ? "new"
                                                              : "other";
        out += k + ": " + what + "; ";
    }
    return out;
}

// The part columns of one building's row.
Cells PartsOf(const Cells& cells, const std::string& row) {
    Cells out;
    for (const auto& [k, v] : RowOf(cells, row))
        if (k.find(" [") != std::string::npos) out[k] = v;
    return out;
}

// What a cut left: the whole old, the whole new, or a mix; of the mixes,
// those where one building's parts are some old and some new (or some
// missing), and those where a building's row and its parts are apart (a
// new row without its parts, new fields over old parts).
struct Tally {
    int old = 0, whole = 0, mixed = 0, partsMixed = 0, rowApart = 0, told = 0;
    void Add(const Cells& got, const Cells& before, const Cells& after) {
        if (got == before) {
            ++old;
            return;
        }
        if (got == after) {
            ++whole;
            return;
        }
        ++mixed;
        bool parts = false, apart = false;
        for (const std::string& row : Rows(before, after)) {
            if (row.rfind("building", 0) != 0) continue;
            const Cells g = RowOf(got, row);
            if (g.empty() || g == RowOf(before, row) || g == RowOf(after, row)) continue;
            const Cells gp = PartsOf(got, row), bp = PartsOf(before, row), ap = PartsOf(after, row);
            const bool noParts = std::all_of(gp.begin(), gp.end(), [](const auto& c) { return c.second.empty(); });
            if (gp != ap && gp != bp && !(bp.empty() && noParts)) parts = true;
            else apart = true;
        }
        partsMixed += parts;
        rowApart += apart && !parts;
    }
    std::string Text() const {
        return "whole old " + std::to_string(old) + ", whole new " + std::to_string(whole) + ", mixed " +
               std::to_string(mixed) + " (a building's parts mixed " + std::to_string(partsMixed) +
               ", a building's row apart from its parts " + std::to_string(rowApart) + "), failure told " +
               std::to_string(told);
    }
};

class CutShort : public StoreDb {
protected:
    // The project as first stored, and as its user changed it: other names,
    // more elements, so other models, statements and references.
    static void FillOld(SProjectData& p) {
        p.Name = u"二棟";
        p.Add(fullproject::Building(kivtable::kNone, u"本館", 2));
        p.Add(fullproject::Building(kivtable::kNone, u"別館", 1));
        for (int i = 0; i < p.GetBuildingSize(); ++i) p[i]->CreateBuildingReferenceData();
    }
    static void FillNew(SProjectData& p, const SProjectData* saved) {
        p.Name = u"二棟（改）";
        p.Add(fullproject::Building(kivtable::kNone, u"本館（改）", 3));
        p.Add(fullproject::Building(kivtable::kNone, u"別館（改）", 2));
        for (int i = 0; i < p.GetBuildingSize(); ++i) p[i]->CreateBuildingReferenceData();
        if (!saved) return;
        // Saved back over the rows of the saved project.
        p.ProjectID = saved->ProjectID;
        p.CreatedDate = saved->CreatedDate;
        p.CreatorID = saved->CreatorID;
        p.SetDatabase(true);
        for (int i = 0; i < p.GetBuildingSize(); ++i) {
            SBuildingData* b = p[i];
            const SBuildingData* s = (*saved)[i];
            b->BuildingID = s->BuildingID;
            b->ProjectID = s->ProjectID;
            b->CreatedDate = s->CreatedDate;
            b->CreatorID = s->CreatorID;
            b->SetDatabase(true);
        }
    }

    void Reopen() {
        try {
            db.Close();
        } catch (CException&) {
        }
        ASSERT_TRUE(db.OpenEx(scratch->connect.c_str(), CDatabase::noOdbcDialog));
    }

    // Puts the database back as the cut found it: the old project saved
    // back (or, for a new project, no project and the counters where they
    // were), at the old project's time.
    void PutBack(SProjectData* old) {
        clock.SetLocal(2024, 5, 6, 7, 8, 9);
        if (old) {
            ASSERT_TRUE(Store(*old, db, false));
        } else {
            Exec(u"DELETE FROM [Building]");
            Exec(u"DELETE FROM [Project]");
            Exec(u"DELETE FROM [IDManager]");
            Exec(u"INSERT INTO [IDManager] ([UserID], [CompanyID], [ProjectID], [BuildingID], [ChargeID]) "
                 u"VALUES (0, 0, 100, 200, 0)");
        }
        if (!Pg()) Exec(u"VACUUM");
    }

    // The new project stored once more after the cut (saved back over the
    // rows when the cut left it stored): told it was stored, loads whole,
    // and is there once.
    void ExpectNextStoreWhole(bool newProject, bool leftNew) {
        clock.SetLocal(2024, 6, 7, 8, 9, 10);
        SProjectData retry;
        std::unique_ptr<SProjectData> saved;
        if (!newProject || leftNew) saved = LoadFromDatabase(newProject ? 100 : firstID);
        FillNew(retry, saved.get());
        bool ok = false;
        try {
            ok = Store(retry, db, false);
        } catch (CException& e) {
            ADD_FAILURE() << "the next store raised " << e.GetMessageText().ToUtf8();
        }
        EXPECT_TRUE(ok) << "the next store";
        EXPECT_EQ(Count(u"SELECT 1 FROM [Project] WHERE [Name] = ?", {T(u"二棟（改）")}), 1);
        std::unique_ptr<SProjectData> loaded = LoadFromDatabase(retry.ProjectID);
        if (loaded) {
            EXPECT_EQ(Shown(*loaded), Shown(retry));
        }
    }

    // Stores the old project (unless the cut is of a new one) and takes the
    // cells before and after a whole store of the new one (inside a
    // transaction of the caller's when asked), and what that store sends.
    void Prepare(bool newProject, bool callers, std::unique_ptr<SProjectData>& old, Cells& before, Cells& after) {
        old.reset();
        if (!newProject) {
            old = std::make_unique<SProjectData>();
            FillOld(*old);
            clock.SetLocal(2024, 5, 6, 7, 8, 9);
            ASSERT_TRUE(Store(*old, db, false));
            firstID = old->ProjectID;
        }
        PutBack(old.get());
        before = ReadCells(db);
        clock.SetLocal(2024, 6, 7, 8, 9, 10);
        SProjectData changed;
        FillNew(changed, old.get());
        CutTap count({}, nullptr);
        db.SetTap(&count);
        const bool stored = Store(changed, db, callers);
        db.SetTap(nullptr);
        ASSERT_TRUE(stored);
        storeSends = count.sends;
        after = ReadCells(db);
        ASSERT_TRUE(before != after);
        ASSERT_GT(storeSends, 3);
        PutBack(old.get());
        ASSERT_TRUE(ReadCells(db) == before);
    }

    // A child process stores the new project on its own connection and is
    // killed at the point; how it ended.
    int RunChild(bool callers, SProjectData* old, const CutPoint& point) {
        clock.SetLocal(2024, 6, 7, 8, 9, 10);
        SProjectData changed;
        FillNew(changed, old);
        // The child gets no connection of ours: SQLite's locks and a
        // server's socket belong to one process.
        db.Close();
        const pid_t pid = fork();
        if (pid == 0) {
            int code = 3;
            try {
                CDatabase own;
                if (own.OpenEx(scratch->connect.c_str(), CDatabase::noOdbcDialog)) {
                    CutTap tap(point, [] { raise(SIGKILL); });
                    own.SetTap(&tap);
                    code = Store(changed, own, callers) ? 0 : 2;
                }
            } catch (CException&) {
                code = 4;
            }
            _exit(code);
        }
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        return status;
    }

    void KillTrial(bool newProject, bool callers, SProjectData* old, const CutPoint& point, const Cells& before,
                   const Cells& after, Tally& tally) {
        SCOPED_TRACE("killed " + point.Text() + " of " + std::to_string(storeSends));
        const int status = RunChild(callers, old, point);
        Reopen();
        if (HasFatalFailure()) return;
        const Cells got = ReadCells(db);
        tally.Add(got, before, after);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the store ended before its cut: " << status;
        if (WIFEXITED(status)) {
            // A store that ran to its end tells how it went.
            if (WEXITSTATUS(status) == 0) {
                EXPECT_TRUE(got == after) << "told stored, but " << Otherwise(got, after, before, after);
            } else {
                ++tally.told;
                EXPECT_TRUE(got == before) << "told not stored (" << WEXITSTATUS(status) << "), but "
                                           << Otherwise(got, before, before, after);
            }
        } else if (point.after) {
            EXPECT_TRUE(got == after) << "killed after the commit, but " << Otherwise(got, after, before, after);
        } else {
            EXPECT_TRUE(got == before) << "killed before the commit, but " << Otherwise(got, before, before, after);
        }
        ExpectNextStoreWhole(newProject, got == after);
        PutBack(old);
    }

    void Report(const std::string& way, const Tally& t) {
        std::cout << "[cuts] " << (Pg() ? "PostgreSQL" : "SQLite") << " " << way << (InSteps() ? " (in steps)" : "")
                  << ", a store of " << storeSends << " sends: " << t.Text() << std::endl;
    }

    template <class Trial>
    void EachWay(const char* cut, Trial trial) {
        for (const bool newProject : {false, true})
            for (const bool callers : {false, true}) {
                const std::string way = std::string(cut) + (newProject ? ", new project" : ", saved back") +
                                        (callers ? ", in the caller's transaction" : "");
                SCOPED_TRACE(way);
                std::unique_ptr<SProjectData> old;
                Cells before, after;
                Prepare(newProject, callers, old, before, after);
                if (HasFatalFailure()) return;
                Tally tally;
                trial(newProject, callers, old.get(), before, after, tally);
                Report(way, tally);
                EXPECT_EQ(tally.mixed, 0) << tally.Text();
                if (HasFatalFailure()) return;
            }
    }

    DWORD firstID = kivtable::kNone;
    int storeSends = 0;  // what a whole store of the new project sends
};

TEST_P(CutShort, AStoreKilledLeavesTheWholeOldOrTheWholeNew) {
    EachWay("killed", [&](bool newProject, bool callers, SProjectData* old, const Cells& before, const Cells& after,
                          Tally& tally) {
        for (const CutPoint& point : CutPoints(storeSends)) {
            KillTrial(newProject, callers, old, point, before, after, tally);
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(tally.old, 0);
        EXPECT_GT(tally.whole, 0);
    });
}

TEST_P(CutShort, AStoreOnAFullDiskIsToldAndLeavesTheWholeOld) {
    if (Pg()) GTEST_SKIP() << "a full disk is tried on SQLite's page limit";
    const std::string file = scratch->dir.path + "/test.db";
    auto pages = [&] { return static_cast<long>(std::filesystem::file_size(file) / 4096); };
    auto limit = [&](long n) {
        const std::string sql = "PRAGMA max_page_count = " + std::to_string(n);
        if (db.Direct()) db.Direct()->Run(sql.c_str());
        else db.ExecuteSQL(CStringW::FromUtf8(sql));
    };
    EachWay("disk full", [&](bool newProject, bool callers, SProjectData* old, const Cells& before, const Cells& after,
                             Tally& tally) {
        // The pages the new project takes beyond the old one's.
        const long start = pages();
        {
            clock.SetLocal(2024, 6, 7, 8, 9, 10);
            SProjectData changed;
            FillNew(changed, old);
            ASSERT_TRUE(Store(changed, db, false));
        }
        const long grown = pages() - start;
        PutBack(old);
        ASSERT_GT(grown, 2);
        const int n = Cuts();
        std::set<int> failedAt;
        for (int i = 0; i < n && !HasFatalFailure(); ++i) {
            clock.SetLocal(2024, 6, 7, 8, 9, 10);
            SProjectData changed;
            FillNew(changed, old);
            limit(pages() + grown * i / n);
            bool ok = false, raised = false;
            CutTap tap({}, nullptr);
            db.SetTap(&tap);
            try {
                ok = Store(changed, db, callers);
            } catch (CException&) {
                raised = true;
            }
            db.SetTap(nullptr);
            limit(1073741823);
            const Cells got = ReadCells(db);
            tally.Add(got, before, after);
            EXPECT_FALSE(ok);
            // The disk was full inside the store: at one of its statements,
            // once it had begun (a project saved back needs its room at its
            // first large part, and reuses what that frees).
            EXPECT_GT(tap.Failed(), 1) << "failed at send " << tap.Failed() << " of " << storeSends;
            EXPECT_LE(tap.Failed(), storeSends);
            failedAt.insert(tap.Failed());
            if (!ok) ++tally.told;
            EXPECT_TRUE(got == before) << "failed store (raised " << raised << "), but "
                                       << Otherwise(got, before, before, after);
            // Memory is as it was before the store: a new project is new again.
            EXPECT_EQ(changed.IsDatabase(), !newProject);
            ExpectNextStoreWhole(newProject, got == after);
            PutBack(old);
        }
        std::cout << "[cuts] failed at sends";
        for (const int at : failedAt) std::cout << " " << at;
        std::cout << " of " << storeSends << std::endl;
    });
}

TEST_P(CutShort, AStoreWhoseConnectionTheServerEndsIsToldAndLeavesTheWholeOldOrTheWholeNew) {
    if (!Pg()) GTEST_SKIP() << "a server's end of the connection is tried on PostgreSQL";
    const std::u16string name = u"kiv_store_" + dbtest::Widen(scratch->schema);
    EachWay("connection ended", [&](bool newProject, bool callers, SProjectData* old, const Cells& before,
                                    const Cells& after, Tally& tally) {
        for (const CutPoint& point : CutPoints(storeSends)) {
            SCOPED_TRACE("connection ended " + point.Text() + " of " + std::to_string(storeSends));
            clock.SetLocal(2024, 6, 7, 8, 9, 10);
            SProjectData changed;
            FillNew(changed, old);
            Exec((u"SET application_name = '" + name + u"'").c_str());
            // The server ends the connection, and is waited for until it has.
            CutTap tap(point, [&] {
                scratch->admin->CountRows(
                    u"SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity WHERE application_name = ?",
                    {T(name.c_str())});
            });
            db.SetTap(&tap);
            bool ok = false;
            try {
                ok = Store(changed, db, callers);
            } catch (CException&) {
            }
            db.SetTap(nullptr);
            EXPECT_TRUE(tap.cut) << "the store ended before its cut";
            EXPECT_EQ(ok, point.after);
            Reopen();
            if (HasFatalFailure()) return;
            const Cells got = ReadCells(db);
            tally.Add(got, before, after);
            if (ok) {
                EXPECT_TRUE(got == after) << "told stored, but " << Otherwise(got, after, before, after);
            } else {
                ++tally.told;
                EXPECT_TRUE(got == before) << "told not stored, but " << Otherwise(got, before, before, after);
                // A commit of the caller's that fails after the store
                // succeeded is the caller's to handle.
                if (!(callers && point.send == storeSends)) {
                    EXPECT_EQ(changed.IsDatabase(), !newProject);
                }
            }
            ExpectNextStoreWhole(newProject, got == after);
            PutBack(old);
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(tally.old, 0);
        EXPECT_GT(tally.whole, 0);
    });
}

// Inside the caller's transaction each store marks a savepoint of its own
// level (the project's store, then each building's parts): a part the
// database refuses in the last building takes back its own level, and the
// project's store takes back the project row and the earlier buildings,
// as each engine's dialect has it (SQL Server has no release and rolls
// back to the newest mark of a name); the caller's own write stays.
TEST_P(CutShort, AStoreInTheCallersTransactionWhoseLastPartIsRefusedTakesBackEveryLevel) {
    const std::vector<std::string> standard{
        "BEGIN",
        "SAVEPOINT kiv_store1",
        "SAVEPOINT kiv_store2",
        "RELEASE SAVEPOINT kiv_store2",
        "SAVEPOINT kiv_store2",
        "ROLLBACK TO SAVEPOINT kiv_store2",
        "RELEASE SAVEPOINT kiv_store2",
        "ROLLBACK TO SAVEPOINT kiv_store1",
        "RELEASE SAVEPOINT kiv_store1",
        "COMMIT"};
    const std::vector<std::string> sqlServer{
        "BEGIN",
        "SAVE TRANSACTION kiv_store1",
        "SAVE TRANSACTION kiv_store2",
        "SAVE TRANSACTION kiv_store2",
        "ROLLBACK TRANSACTION kiv_store2",
        "ROLLBACK TRANSACTION kiv_store1",
        "COMMIT"};
    // The database refuses the reference part of the last building.
    auto refuse = [&](bool on) {
        if (Pg() && on) {
            Exec(u"CREATE FUNCTION kiv_refuse() RETURNS trigger AS $$ BEGIN "
                 u"IF NEW.name = '別館（改）' AND NEW.buildingreference IS DISTINCT FROM OLD.buildingreference "
                 u"THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
            Exec(u"CREATE TRIGGER kiv_refuse BEFORE UPDATE ON building FOR EACH ROW EXECUTE FUNCTION kiv_refuse()");
        } else if (Pg()) {
            Exec(u"DROP TRIGGER kiv_refuse ON building");
            Exec(u"DROP FUNCTION kiv_refuse()");
        } else if (on) {
            Exec(u"CREATE TRIGGER kiv_refuse BEFORE UPDATE OF [BuildingReference] ON [Building] "
                 u"WHEN NEW.[Name] = '別館（改）' AND NEW.[BuildingReference] IS NOT OLD.[BuildingReference] "
                 u"BEGIN SELECT RAISE(ABORT, 'refused'); END");
        } else {
            Exec(u"DROP TRIGGER kiv_refuse");
        }
    };
    struct Dialect {
        const char* name;
        bool sqlServer;
    };
    std::vector<Dialect> dialects{{Pg() ? "PostgreSQL" : "SQLite", false}};
    if (!Pg()) dialects.push_back({"SQL Server", true});
    for (const bool newProject : {false, true}) {
        std::unique_ptr<SProjectData> old;
        Cells before, after;
        Prepare(newProject, false, old, before, after);
        if (HasFatalFailure()) return;
        refuse(true);
        for (const Dialect& dialect : dialects) {
            SCOPED_TRACE(std::string(dialect.name) + (newProject ? ", new project" : ", saved back"));
            dbtest::RecordingTap recording;
            dbtest::SqlServerOverSqlite sqlServerTap;
            dbtest::RecordingTap& tap = dialect.sqlServer ? sqlServerTap : recording;
            SProjectData changed;
            FillNew(changed, old.get());
            db.SetTap(&tap);
            ASSERT_TRUE(db.BeginTrans());
            Exec(u"UPDATE [IDManager] SET [ChargeID] = 77");
            EXPECT_THROW(SProjectTable::StoreProject(&changed, &db, kUser), CDBException);
            EXPECT_TRUE(db.InTransaction());
            db.CommitTrans();
            db.SetTap(nullptr);
            EXPECT_EQ(tap.Transactions(), dialect.sqlServer ? sqlServer : standard);
            const Cells got = ReadCells(db);
            EXPECT_TRUE(got == before) << Otherwise(got, before, before, after);
            EXPECT_EQ(Count(u"SELECT 1 FROM [IDManager] WHERE [ChargeID] = 77"), 1) << "the caller's own write";
            EXPECT_EQ(changed.IsDatabase(), !newProject);
            PutBack(old.get());
            Exec(u"UPDATE [IDManager] SET [ChargeID] = 0");
        }
        refuse(false);
    }
}

// Where a store takes its new IDs the database's own cause is told, as at
// any other statement: a server that stops answering, or a connection lost,
// while the counter is locked or read fails the store (and each row
// operation that takes an ID) with that database error, not as a counter
// that had no ID to give, and leaves the database and memory as they were.
// The server's process is stopped or its end of the connection ended just
// as the counter's statement goes (PostgreSQL); on either engine the driver's
// error for a lost connection is raised there.
TEST_P(CutShort, AStoreCutShortWhereItTakesItsIDsIsToldByTheDatabasesCause) {
    enum class What { NewProject, NewBuilding, ProjectRow, BuildingRow };
    enum class At { Lock, Read };
    enum class How { Stopped, Ended, Lost };
    struct Case {
        const char* name;
        What what;
        At at;
        How how;
    };
    const Case all[] = {
        {"a new project, the counter locked, the server stopped", What::NewProject, At::Lock, How::Stopped},
        {"a new project, the counter read, the server stopped", What::NewProject, At::Read, How::Stopped},
        {"a new project, the counter read, the connection ended", What::NewProject, At::Read, How::Ended},
        {"a new building, the counter read, the server stopped", What::NewBuilding, At::Read, How::Stopped},
        {"a project's new row, the counter read, the connection ended", What::ProjectRow, At::Read, How::Ended},
        {"a building's new row, the counter read, the server stopped", What::BuildingRow, At::Read, How::Stopped},
        {"a new project, the counter read, the connection lost", What::NewProject, At::Read, How::Lost},
        {"a new building, the counter read, the connection lost", What::NewBuilding, At::Read, How::Lost},
        {"a building's new row, the counter read, the connection lost", What::BuildingRow, At::Read, How::Lost},
    };
    const CStringW late = u"データベースが時間内に応答しませんでした。";
    const CStringW lost = u"データベースへの接続が切断されました。";
    // Cuts the connection as the case has it when the counter's statement
    // is about to go.
    class CounterCut : public platform::db::StatementTap {
    public:
        CounterCut(At at, std::function<void()> cut) : m_at(at), m_cut(std::move(cut)) {}
        void Sending(std::u16string& sql) override {
            const std::string text = CStringW(sql.c_str()).MakeUpper().ToUtf8();
            const char* lead = m_at == At::Lock ? "LOCK" : "SELECT";
            if (done || text.find("IDMANAGER") == std::string::npos || text.rfind(lead, 0) != 0) return;
            done = true;
            m_cut();
        }
        bool done = false;

    private:
        At m_at;
        std::function<void()> m_cut;
    };
    for (const Case& c : all) {
        if (!Pg() && c.how != How::Lost) continue;
        SCOPED_TRACE(c.name);
        PutBack(nullptr);
        clock.SetLocal(2024, 6, 7, 8, 9, 10);
        // The project of a new building is in the database already.
        SProjectData project;
        FillOld(project);
        if (c.what == What::NewBuilding) {
            ASSERT_TRUE(Store(project, db, false));
            project.Add(fullproject::Building(kivtable::kNone, u"新館", 1));
            project[2]->CreateBuildingReferenceData();
        }
        SBuildingData building;
        building.Name = u"単独";
        building.ProjectID = 100;
        const Cells before = ReadCells(db);
        const std::vector<BYTE> was = projectrecords::StoreDocument(project);
        // A connection of its own that answers in a second at most.
        CDatabase cut;
        cut.SetQueryTimeout(1);
        ASSERT_TRUE(cut.OpenEx(scratch->connect.c_str(), CDatabase::noOdbcDialog));
        long pid = 0;
        if (Pg()) {
            const std::u16string name = u"kiv_counter_" + dbtest::Widen(scratch->schema);
            cut.ExecuteSQL((u"SET application_name = '" + name + u"'").c_str());
            platform::db::Statement st(*scratch->admin);
            st.Execute(u"SELECT pid FROM pg_stat_activity WHERE application_name = ?", {T(name.c_str())});
            pid = st.Fetch() ? static_cast<long>(st.Get(1, platform::db::DbValue::Int).i) : 0;
            ASSERT_NE(pid, 0);
        }
        bool stopped = false;
        CounterCut tap(c.at, [&] {
            if (c.how == How::Stopped) stopped = kill(static_cast<pid_t>(pid), SIGSTOP) == 0;
            if (c.how == How::Ended)
                scratch->admin->CountRows(u"SELECT pg_terminate_backend(?, 60000)", {I(pid)});
            if (c.how == How::Lost)
                throw CDBException(SQL_ERROR, CStringW(u"server closed the connection unexpectedly\n"),
                                   CStringW(u"State:08S01,Native:113,Origin:\n"));
        });
        cut.SetTap(&tap);
        bool result = true, raised = false;
        CStringW reason, told, states;
        try {
            switch (c.what) {
                case What::NewProject:
                case What::NewBuilding:
                    result = SProjectTable::StoreProject(&project, &cut, kUser, &reason);
                    break;
                case What::ProjectRow:
                    result = SProjectTable::CreateData(&project, &cut, kUser, &reason);
                    break;
                case What::BuildingRow:
                    result = SBuildingTable::CreateData(&building, &cut, kUser, &reason);
                    break;
            }
        } catch (CDBException& e) {
            raised = true;
            told = e.m_strError;
            states = e.m_strStateNativeOrigin;
        }
        if (stopped) kill(static_cast<pid_t>(pid), SIGCONT);
        cut.SetTap(nullptr);
        try {
            cut.Close();
        } catch (CException&) {
        }
        EXPECT_TRUE(tap.done) << "the counter's statement was not sent";
        EXPECT_TRUE(raised) << "told " << (result ? "stored" : "not stored: " + reason.ToUtf8());
        if (c.how == How::Lost) {
            // The driver's error as it was raised.
            EXPECT_EQ(states.Find(u"State:08S01"), 0) << states.ToUtf8();
            EXPECT_NE(told.Find(u"server closed the connection unexpectedly"), -1) << told.ToUtf8();
        } else {
            EXPECT_EQ(told.Find(c.how == How::Stopped ? late : lost), 0) << told.ToUtf8() << states.ToUtf8();
        }
        // Nothing written, memory as it was.
        Reopen();
        if (HasFatalFailure()) return;
        const Cells got = ReadCells(db);
        EXPECT_TRUE(got == before) << Otherwise(got, before, before, before);
        EXPECT_EQ(projectrecords::StoreDocument(project), was);
        EXPECT_EQ(project.IsDatabase(), c.what == What::NewBuilding);
        EXPECT_FALSE(building.IsDatabase());
        EXPECT_EQ(building.BuildingID, kivtable::kNone);
    }
}

KIV_DB_ENGINES(CutShort);

}  // namespace
