// A recordset whose classes fix up each fetched row (parse a text column,
// put "none" into numbers that came back NULL, trim names): the fix-ups run
// after every Move and also for the first row of an Open or a Requery.
#pragma once

#include "platform/db/recordset.h"

namespace staffdesk {

class SFetchFixups : public CRecordset {
public:
    using CRecordset::CRecordset;

    void Move(LONG rows, WORD fetchType = SQL_FETCH_RELATIVE) override {
        CRecordset::Move(rows, fetchType);
        if (!IsEOF() && !IsBOF()) AfterFetch();
    }
    // No default arguments here: record classes add single-row forms such
    // as Open(id).
    BOOL Open(UINT openType, const char16_t* sql, DWORD options) override {
        const BOOL opened = CRecordset::Open(openType, sql, options);
        if (opened && !IsEOF() && !IsBOF()) AfterFetch();
        return opened;
    }
    BOOL Requery() override {
        const BOOL done = CRecordset::Requery();
        if (done && !IsEOF() && !IsBOF()) AfterFetch();
        return done;
    }

protected:
    // The class's fix-ups of the current row.
    virtual void AfterFetch() {}
};

}  // namespace staffdesk
