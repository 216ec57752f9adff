// One value exchanged with the database: a bound parameter or a fetched
// column. Every value from outside the program reaches SQL this way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace platform::db {

struct DbValue {
    enum Type : uint8_t { Int, Double, Text, Binary, Timestamp };

    Type type = Int;
    bool null = true;
    // Binary sent as SQL Server's varbinary(max) (size 0) instead of a long
    // binary of its length.
    bool varbinary = false;
    int64_t i = 0;
    double d = 0;
    std::u16string s;
    std::vector<uint8_t> b;
    TIMESTAMP_STRUCT ts{};

    static DbValue Null(Type t) { DbValue v; v.type = t; return v; }
    static DbValue FromInt(int64_t x) { DbValue v; v.type = Int; v.null = false; v.i = x; return v; }
    static DbValue FromDouble(double x) { DbValue v; v.type = Double; v.null = false; v.d = x; return v; }
    static DbValue FromText(std::u16string x) { DbValue v; v.type = Text; v.null = false; v.s = std::move(x); return v; }
    static DbValue FromBinary(std::vector<uint8_t> x) { DbValue v; v.type = Binary; v.null = false; v.b = std::move(x); return v; }
    static DbValue FromTimestamp(const TIMESTAMP_STRUCT& x) { DbValue v; v.type = Timestamp; v.null = false; v.ts = x; return v; }

    friend bool operator==(const DbValue& a, const DbValue& b);
    friend bool operator!=(const DbValue& a, const DbValue& b) { return !(a == b); }
};

}  // namespace platform::db
