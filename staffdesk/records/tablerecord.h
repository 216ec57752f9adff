// The frame of the small tables: a record class over a column list that
// has no stamps, no archive form and no opening forms of its own, with its
// bulk reader and its listing. `Self` supplies:
//   static const char16_t* Table();          the bracketed table name
//   static staffdesk::ColumnList GetColumns();  the columns in bind order
//   using Bulk = ...;                        its bulk reader
//   static constexpr bool kTrimTexts;        texts listed without trailing blanks
#pragma once

#include "staffdesk/records/fetchfixups.h"
#include "staffdesk/records/listing.h"

namespace staffdesk {

template <class Self>
class STableRecord : public SFetchFixups {
public:
    explicit STableRecord(CDatabase* database) : SFetchFixups(database) {
        m_nFields = static_cast<UINT>(Self::GetColumns().size());
    }
    // Copies the data; the target keeps its database, filter and sort.
    STableRecord& operator=(const STableRecord& other) {
        if (this != &other) CopyColumns(AsSelf(), static_cast<const Self*>(&other), Self::GetColumns());
        return *this;
    }
    ~STableRecord() override { Close(); }

    BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char16_t* sql = nullptr, DWORD options = none) override {
        return SFetchFixups::Open(openType, sql, options);
    }
    CStringW GetDefaultConnect() override { return u"ODBC;DSN=Kiv Document"; }
    CStringW GetDefaultSQL() override { return Self::Table(); }
    void DoFieldExchange(CFieldExchange* fx) override { ExchangeColumns(fx, AsSelf(), Self::GetColumns()); }

    // Every row of the filter in the sort order as detached rows
    // (forward-only, read-only, 1000 rows a rowset).
    static int ListupData(SPArray<Self>& rows, CDatabase* database, const char16_t* filter, const char16_t* sort) {
        return ListRows<Self, typename Self::Bulk>(rows, database, filter, sort, CRecordset::readOnly,
                                                   Self::kTrimTexts);
    }
    static void ReleaseData(SPArray<Self>& rows) { ReleaseRows(rows); }

protected:
    // A detached copy: the record class copies its own members (they are
    // not constructed yet while this runs).
    STableRecord(const STableRecord&) : SFetchFixups(nullptr) {
        m_nFields = static_cast<UINT>(Self::GetColumns().size());
    }

private:
    Self* AsSelf() { return static_cast<Self*>(this); }
};

// The bulk reader of such a table.
template <class Self>
class STableBulk : public SBulkReader {
public:
    explicit STableBulk(CDatabase* database) : SBulkReader(database, Self::Table(), Self::GetColumns()) {}
};

}  // namespace staffdesk
