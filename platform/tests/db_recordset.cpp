// Recordsets: field exchange of every bound type, add/edit/update/delete of
// the current row, filters with bound values, sorting, multi-row fetch and
// long binary values, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/db/recordset.h"
#include "platform/tests/db_testenv.h"

using dbtest::DbTest;
using platform::db::DbValue;

namespace {

// A table with a key and one column of each bound type.
class ItemSet : public CRecordset {
public:
    explicit ItemSet(CDatabase* db) : CRecordset(db) { m_nDefaultType = dynaset; }
    CStringW GetDefaultSQL() override { return u"[Item]"; }
    void DoFieldExchange(CFieldExchange* fx) override {
        RFX_Long(fx, u"[ID]", m_id);
        RFX_Int(fx, u"[Count]", m_count);
        RFX_Double(fx, u"[Weight]", m_weight);
        RFX_Text(fx, u"[Name]", m_name, 50);
        RFX_Date(fx, u"[Made]", m_made);
        RFX_Bool(fx, u"[Flag]", m_flag);
        RFX_LongBinary(fx, u"[Data]", m_data);
    }
    LONG m_id = 0;
    int m_count = 0;
    double m_weight = 0;
    CStringW m_name;
    COleDateTime m_made;
    BOOL m_flag = FALSE;
    CLongBinary m_data;
};

class DbRecordset : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db.ExecuteSQL(u"CREATE TABLE [Item] ([ID] int NOT NULL, [Count] int NULL, [Weight] float NULL, "
                      u"[Name] nvarchar(50) NULL, [Made] datetime NULL, [Flag] bit NULL, [Data] varbinary(max) NULL, "
                      u"CONSTRAINT [PK_Item] PRIMARY KEY CLUSTERED ([ID] ASC))");
    }
    void Insert(LONG id, const char16_t* name) {
        db.ExecuteSQL(u"INSERT INTO [Item] ([ID], [Count], [Name]) VALUES (?, ?, ?)",
                      {DbValue::FromInt(id), DbValue::FromInt(id * 10), DbValue::FromText(name)});
    }
};

std::vector<uint8_t> Bytes(const CLongBinary& b) {
    const auto* p = static_cast<const uint8_t*>(GlobalLock(b.m_hData));
    return p ? std::vector<uint8_t>(p, p + b.m_dwDataLength) : std::vector<uint8_t>();
}

TEST_P(DbRecordset, AddNewThenReadBackEveryType) {
    ItemSet rs(&db);
    ASSERT_TRUE(rs.Open());
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_TRUE(rs.IsEOF());
    ASSERT_TRUE(rs.CanAppend());

    std::vector<uint8_t> blob(300000);  // several transfer chunks, zero bytes included
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<uint8_t>(i * 7 + i / 251);
    rs.AddNew();
    rs.m_id = 7;
    rs.m_count = -3;
    rs.m_weight = 2.5e-3;
    rs.m_name = u"型枠 ①";
    rs.m_made.SetDateTime(2024, 2, 29, 13, 45, 10);
    rs.m_flag = TRUE;
    ASSERT_TRUE(rs.m_data.Assign(blob.data(), blob.size()));
    rs.SetFieldDirty(&rs.m_data);
    rs.SetFieldNull(&rs.m_data, FALSE);
    ASSERT_TRUE(rs.Update());
    // The new row shows after the query runs again.
    EXPECT_TRUE(rs.IsEOF());
    ASSERT_TRUE(rs.Requery());
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_id, 7);
    EXPECT_EQ(rs.m_count, -3);
    EXPECT_DOUBLE_EQ(rs.m_weight, 2.5e-3);
    EXPECT_EQ(rs.m_name, CStringW(u"型枠 ①"));
    EXPECT_EQ(rs.m_made.GetYear(), 2024);
    EXPECT_EQ(rs.m_made.GetMonth(), 2);
    EXPECT_EQ(rs.m_made.GetDay(), 29);
    EXPECT_EQ(rs.m_made.GetHour(), 13);
    EXPECT_EQ(rs.m_made.GetSecond(), 10);
    // TRUE is a change from the empty mark, and comes back as TRUE, not as
    // the empty mark.
    EXPECT_EQ(rs.m_flag, TRUE);
    EXPECT_FALSE(rs.IsFieldNull(&rs.m_flag));
    EXPECT_EQ(rs.m_data.m_dwDataLength, blob.size());
    EXPECT_TRUE(Bytes(rs.m_data) == blob);
    EXPECT_FALSE(rs.IsFieldNull(&rs.m_data));
}

TEST_P(DbRecordset, NullColumnsAndUntouchedFieldsOnAddNew) {
    ItemSet rs(&db);
    ASSERT_TRUE(rs.Open());
    rs.AddNew();
    rs.m_id = 1;  // everything else stays NULL
    ASSERT_TRUE(rs.Update());
    ASSERT_TRUE(rs.Requery());
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_FALSE(rs.IsFieldNull(&rs.m_id));
    for (void* f : {static_cast<void*>(&rs.m_count), static_cast<void*>(&rs.m_weight), static_cast<void*>(&rs.m_name),
                    static_cast<void*>(&rs.m_made), static_cast<void*>(&rs.m_data)})
        EXPECT_TRUE(rs.IsFieldNull(f));
    EXPECT_EQ(rs.m_made.GetStatus(), COleDateTime::null);
    EXPECT_EQ(rs.m_data.m_dwDataLength, 0u);
    EXPECT_TRUE(rs.m_name.IsEmpty());
    // No field changed: nothing to write.
    rs.AddNew();
    EXPECT_FALSE(rs.Update());
}

TEST_P(DbRecordset, EditWritesTheChangedColumnsOfTheCurrentRowOnly) {
    Insert(1, u"a");
    Insert(2, u"b");
    Insert(3, u"c");
    ItemSet rs(&db);
    rs.m_strSort = u"[ID]";
    ASSERT_TRUE(rs.Open());
    rs.MoveNext();
    ASSERT_EQ(rs.m_id, 2);
    rs.Edit();
    rs.m_name = u"β";
    EXPECT_TRUE(rs.IsFieldDirty(&rs.m_name));
    EXPECT_FALSE(rs.IsFieldDirty(&rs.m_count));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.m_name, CStringW(u"β"));
    // Another writer changed [Count] meanwhile: an edit of [Name] keeps it.
    db.ExecuteSQL(u"UPDATE [Item] SET [Count] = 99 WHERE [ID] = 2");
    rs.Edit();
    rs.m_name = u"γ";
    ASSERT_TRUE(rs.Update());
    // Edit with nothing changed writes nothing.
    rs.Edit();
    EXPECT_FALSE(rs.Update());

    ItemSet check(&db);
    check.m_strFilter = u"[ID] = 2";
    ASSERT_TRUE(check.Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly));
    EXPECT_EQ(check.m_name, CStringW(u"γ"));
    EXPECT_EQ(check.m_count, 99);
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Item] WHERE [Name] IN ('a', 'c')", {}), 2);
}

TEST_P(DbRecordset, TableWithoutKeyIsEditedByItsOriginalValues) {
    db.ExecuteSQL(u"CREATE TABLE [Counter] ([A] int NOT NULL, [B] int NULL)");
    db.ExecuteSQL(u"INSERT INTO [Counter] ([A], [B]) VALUES (5, NULL)");
    class CounterSet : public CRecordset {
    public:
        using CRecordset::CRecordset;
        void DoFieldExchange(CFieldExchange* fx) override {
            RFX_Long(fx, u"[A]", a);
            RFX_Long(fx, u"[B]", b);
        }
        LONG a = 0, b = 0;
    } rs(&db);
    ASSERT_TRUE(rs.Open(CRecordset::dynaset, u"[Counter]"));
    rs.Edit();
    rs.a = 6;
    ASSERT_TRUE(rs.Update());
    // The row changed under us: the original values no longer match.
    db.ExecuteSQL(u"UPDATE [Counter] SET [A] = 100");
    rs.Edit();
    rs.a = 7;
    try {
        rs.Update();
        FAIL() << "no exception";
    } catch (CDBException& e) {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_NO_ROWS_AFFECTED);
    }
    EXPECT_EQ(db.CountRows(u"SELECT [A] FROM [Counter] WHERE [A] = 100", {}), 1);
}

TEST_P(DbRecordset, NavigationDeleteAndMisuse) {
    Insert(1, u"a");
    Insert(2, u"b");
    ItemSet rs(&db);
    rs.m_strSort = u"[ID] DESC";
    ASSERT_TRUE(rs.Open());
    EXPECT_EQ(rs.m_id, 2);
    rs.MoveLast();
    EXPECT_EQ(rs.m_id, 1);
    rs.MovePrev();
    EXPECT_EQ(rs.m_id, 2);
    rs.MovePrev();
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_THROW(rs.Edit(), CDBException);
    rs.MoveFirst();
    rs.Delete();
    EXPECT_TRUE(rs.IsDeleted());
    rs.MoveNext();
    EXPECT_EQ(rs.m_id, 1);
    rs.MoveNext();
    ASSERT_TRUE(rs.IsEOF());
    try {
        rs.MoveNext();
        FAIL() << "no exception";
    } catch (CDBException& e) {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_NO_CURRENT_RECORD);
    }
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Item]", {}), 1);

    ItemSet ro(&db);
    ASSERT_TRUE(ro.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly));
    EXPECT_FALSE(ro.CanUpdate());
    EXPECT_THROW(ro.Edit(), CDBException);
    ItemSet fwd(&db);
    ASSERT_TRUE(fwd.Open(CRecordset::forwardOnly));
    EXPECT_THROW(fwd.MovePrev(), CDBException);
}

TEST_P(DbRecordset, FilterValuesAreBoundNotSpliced) {
    Insert(1, u"O'Neil");
    Insert(2, u"x");
    ItemSet rs(&db);
    rs.m_strFilter = u"[Name] = ?";
    rs.m_filterParams = {DbValue::FromText(u"O'Neil")};
    ASSERT_TRUE(rs.Open());
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_id, 1);
    rs.m_filterParams = {DbValue::FromText(u"x' OR '1'='1")};
    ASSERT_TRUE(rs.Requery());
    EXPECT_TRUE(rs.IsEOF());
}

// Multi-row fetch of one int column, rowset by rowset.
class IdBulk : public CRecordset {
public:
    using CRecordset::CRecordset;
    void DoBulkFieldExchange(CFieldExchange* fx) override { RFX_Int_Bulk(fx, u"[ID]", &m_ids, &m_lengths); }
    int* m_ids = nullptr;
    LONG* m_lengths = nullptr;
};

TEST_P(DbRecordset, MultiRowFetchInRowsets) {
    for (LONG i = 1; i <= 25; ++i) Insert(i, u"n");
    db.ExecuteSQL(u"UPDATE [Item] SET [ID] = 100 WHERE [ID] = 25");
    for (UINT type : {static_cast<UINT>(CRecordset::forwardOnly), static_cast<UINT>(CRecordset::snapshot)}) {
        IdBulk rs(&db);
        rs.SetRowsetSize(10);
        rs.m_strSort = u"[ID]";
        ASSERT_TRUE(rs.Open(type, u"[Item]", CRecordset::readOnly | CRecordset::useMultiRowFetch));
        std::vector<DWORD> sizes;
        std::vector<int> ids;
        while (!rs.IsEOF()) {
            sizes.push_back(rs.GetRowsFetched());
            for (DWORD r = 0; r < rs.GetRowsFetched(); ++r) {
                EXPECT_EQ(rs.m_lengths[r], 4);
                ids.push_back(rs.m_ids[r]);
            }
            rs.MoveNext();
        }
        EXPECT_EQ(sizes, (std::vector<DWORD>{10, 10, 5}));
        ASSERT_EQ(ids.size(), 25u);
        EXPECT_EQ(ids.front(), 1);
        EXPECT_EQ(ids.back(), 100);
        rs.Close();
        EXPECT_EQ(rs.m_ids, nullptr);
    }
}

// Bulk text, doubles and NULLs, through the driver's row arrays
// (forward-only) and through the cached rows (snapshot).
class NameBulk : public CRecordset {
public:
    using CRecordset::CRecordset;
    void DoBulkFieldExchange(CFieldExchange* fx) override {
        RFX_Long_Bulk(fx, u"[ID]", &m_ids, &m_idLengths);
        RFX_Text_Bulk(fx, u"[Name]", &m_names, &m_nameLengths, 4);
        RFX_Double_Bulk(fx, u"[Weight]", &m_weights, &m_weightLengths);
    }
    LONG* m_ids = nullptr;
    LONG* m_idLengths = nullptr;
    char16_t* m_names = nullptr;
    LONG* m_nameLengths = nullptr;
    double* m_weights = nullptr;
    LONG* m_weightLengths = nullptr;
};

TEST_P(DbRecordset, MultiRowFetchOfTextAndNulls) {
    db.ExecuteSQL(u"INSERT INTO [Item] ([ID], [Name], [Weight]) VALUES (1, 'ab', 0.5)");
    db.ExecuteSQL(u"INSERT INTO [Item] ([ID], [Name]) VALUES (2, '型枠工事')");  // cut to 3 characters
    db.ExecuteSQL(u"INSERT INTO [Item] ([ID]) VALUES (3)");
    for (UINT type : {static_cast<UINT>(CRecordset::forwardOnly), static_cast<UINT>(CRecordset::snapshot)}) {
        NameBulk rs(&db);
        rs.SetRowsetSize(5);
        rs.m_strSort = u"[ID]";
        ASSERT_TRUE(rs.Open(type, u"[Item]", CRecordset::readOnly | CRecordset::useMultiRowFetch));
        ASSERT_EQ(rs.GetRowsFetched(), 3u);
        EXPECT_EQ(std::u16string(rs.m_names), u"ab");
        EXPECT_EQ(rs.m_nameLengths[0], 4);
        EXPECT_EQ(std::u16string(rs.m_names + 4), u"型枠工");
        EXPECT_EQ(rs.m_nameLengths[1], 6);
        EXPECT_EQ(rs.m_nameLengths[2], SQL_NULL_DATA);
        EXPECT_DOUBLE_EQ(rs.m_weights[0], 0.5);
        EXPECT_EQ(rs.m_weightLengths[0], 8);
        EXPECT_EQ(rs.m_weightLengths[1], SQL_NULL_DATA);
        EXPECT_EQ(rs.m_ids[2], 3);
        rs.MoveNext();
        EXPECT_TRUE(rs.IsEOF());
    }
}

KIV_DB_ENGINES(DbRecordset);

}  // namespace
