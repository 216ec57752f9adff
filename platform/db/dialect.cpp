#include "platform/db/dialect.h"

#include <cstddef>
#include <vector>

namespace platform::db {
namespace {

enum class Tok { Space, Word, Literal, Quoted, Bracket, Punct, Comment };

struct Token {
    Tok kind;
    std::u16string text;
};

bool IsWordChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'@' || c == u'#' || c == u'$' || c >= 0x80;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v'; }

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

std::u16string LowerAscii(std::u16string s) {
    for (auto& c : s) c = Lower(c);
    return s;
}

bool EqualsNoCase(const std::u16string& a, const char* b) {
    size_t i = 0;
    for (; b[i] != 0; ++i)
        if (i >= a.size() || Lower(a[i]) != Lower(static_cast<char16_t>(b[i]))) return false;
    return i == a.size();
}

// Splits a statement into tokens; an unterminated literal runs to the end.
std::vector<Token> Tokenize(const std::u16string& s) {
    std::vector<Token> out;
    size_t i = 0, n = s.size();
    auto closeQuote = [&](char16_t q) {  // i at the opening quote; doubled quotes stay inside
        size_t j = i + 1;
        while (j < n) {
            if (s[j] == q) {
                if (j + 1 < n && s[j + 1] == q) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    while (i < n) {
        char16_t c = s[i];
        size_t j = i + 1;
        Tok kind = Tok::Punct;
        if (IsSpace(c)) {
            while (j < n && IsSpace(s[j])) ++j;
            kind = Tok::Space;
        } else if (c == u'\'') {
            j = closeQuote(u'\'');
            kind = Tok::Literal;
        } else if (c == u'"') {
            j = closeQuote(u'"');
            kind = Tok::Quoted;
        } else if (c == u'[') {
            j = closeQuote(u']');
            kind = Tok::Bracket;
        } else if (c == u'-' && j < n && s[j] == u'-') {
            while (j < n && s[j] != u'\n') ++j;
            kind = Tok::Comment;
        } else if (c == u'/' && j < n && s[j] == u'*') {
            size_t e = s.find(u"*/", j + 1);
            j = e == std::u16string::npos ? n : e + 2;
            kind = Tok::Comment;
        } else if (IsWordChar(c)) {
            while (j < n && IsWordChar(s[j])) ++j;
            kind = Tok::Word;
        }
        out.push_back({kind, s.substr(i, j - i)});
        i = j;
    }
    return out;
}

// The identifier inside [..] with ]] undone.
std::u16string BracketInner(const std::u16string& t) {
    std::u16string inner = t.substr(1, t.size() >= 2 && t.back() == u']' ? t.size() - 2 : t.size() - 1);
    std::u16string r;
    for (size_t i = 0; i < inner.size(); ++i) {
        r += inner[i];
        if (inner[i] == u']' && i + 1 < inner.size() && inner[i + 1] == u']') ++i;
    }
    return r;
}

std::u16string PgQuote(const std::u16string& name) {
    std::u16string r = u"\"";
    for (char16_t c : LowerAscii(name)) {
        if (c == u'"') r += u'"';
        r += c;
    }
    return r + u"\"";
}

struct TypeMap {
    const char* name;
    const char* sqlite;
    const char* pg;
    bool pgKeepsLength;
};

const TypeMap kTypes[] = {
    {"int", "INTEGER", "integer", false},          {"integer", "INTEGER", "integer", false},
    {"bigint", "INTEGER", "bigint", false},        {"tinyint", "INTEGER", "smallint", false},
    {"smallint", "INTEGER", "smallint", false},    {"bit", "INTEGER", "smallint", false},
    {"float", "REAL", "double precision", false},  {"real", "REAL", "real", false},
    {"datetime", "TEXT", "timestamp", false},      {"datetime2", "TEXT", "timestamp", false},
    {"smalldatetime", "TEXT", "timestamp", false}, {"nvarchar", "TEXT", "varchar", true},
    {"varchar", "TEXT", "varchar", true},          {"nchar", "TEXT", "char", true},
    {"char", "TEXT", "char", true},                {"ntext", "TEXT", "text", false},
    {"text", "TEXT", "text", false},               {"varbinary", "BLOB", "bytea", false},
    {"binary", "BLOB", "bytea", false},            {"image", "BLOB", "bytea", false},
    {"uniqueidentifier", "TEXT", "char(36)", false},
};

const TypeMap* FindType(const std::u16string& w) {
    for (const auto& t : kTypes)
        if (EqualsNoCase(w, t.name)) return &t;
    return nullptr;
}

std::u16string Widen(const char* s) {
    std::u16string r;
    while (*s) r += static_cast<char16_t>(*s++);
    return r;
}

class Translator {
public:
    Translator(DbEngine e, std::vector<Token> t) : m_engine(e), m_t(std::move(t)) {}

    std::u16string Run() {
        size_t first = NextSig(0);
        size_t second = first < m_t.size() ? NextSig(first + 1) : m_t.size();
        m_ddl = first < m_t.size() && second < m_t.size() &&
                (IsWord(first, "CREATE") || IsWord(first, "ALTER")) && IsWord(second, "TABLE");
        std::u16string prevWord;
        for (size_t i = 0; i < m_t.size(); ++i) {
            const Token& tk = m_t[i];
            if (tk.kind == Tok::Bracket || tk.kind == Tok::Word) {
                if (IsName(i, u"dbo") && IsPunct(NextSig(i + 1), u'.')) {  // dbo.T → T
                    i = NextSig(i + 1);
                    continue;
                }
            }
            if (tk.kind == Tok::Bracket && m_ddl && IsTypePosition(i)) {
                if (const TypeMap* t = FindType(BracketInner(tk.text))) {
                    MapType(*t, i);
                    prevWord.clear();
                    continue;
                }
            }
            if (tk.kind == Tok::Bracket) {
                m_out += m_engine == DbEngine::PostgreSQL ? PgQuote(BracketInner(tk.text)) : tk.text;
                prevWord.clear();
                continue;
            }
            if (tk.kind != Tok::Word) {
                m_out += tk.text;
                continue;
            }
            const std::u16string& w = tk.text;
            if (EqualsNoCase(w, "TOP") && (EqualsNoCase(prevWord, "SELECT") || EqualsNoCase(prevWord, "DISTINCT"))) {
                if (TakeTop(i)) continue;
            }
            if (EqualsNoCase(w, "N") && i + 1 < m_t.size() && m_t[i + 1].kind == Tok::Literal) continue;
            if (EqualsNoCase(w, "datalength") && IsPunct(NextSig(i + 1), u'(')) {
                m_out += m_engine == DbEngine::PostgreSQL ? u"octet_length" : u"length";
            } else if (EqualsNoCase(w, "ISNULL") && IsPunct(NextSig(i + 1), u'(')) {
                m_out += u"COALESCE";
            } else if (EqualsNoCase(w, "GETDATE") && IsPunct(NextSig(i + 1), u'(')) {
                m_out += u"CURRENT_TIMESTAMP";
                i = SkipParens(NextSig(i + 1));
            } else if (m_ddl && (EqualsNoCase(w, "CLUSTERED") || EqualsNoCase(w, "NONCLUSTERED"))) {
                DropSpaceBefore();
            } else if (m_ddl && m_engine == DbEngine::PostgreSQL && (EqualsNoCase(w, "ASC") || EqualsNoCase(w, "DESC"))) {
                // A key's column order: PostgreSQL takes none inside a table's constraints.
                DropSpaceBefore();
            } else if (m_ddl && EqualsNoCase(w, "WITH") && IsPunct(NextSig(i + 1), u'(')) {
                DropSpaceBefore();
                i = SkipParens(NextSig(i + 1));
            } else if (m_ddl && (EqualsNoCase(w, "ON") || EqualsNoCase(w, "TEXTIMAGE_ON")) &&
                       IsName(NextSig(i + 1), u"PRIMARY")) {
                DropSpaceBefore();
                i = NextSig(i + 1);
            } else if (m_ddl && EqualsNoCase(w, "IDENTITY")) {
                if (m_engine == DbEngine::PostgreSQL) m_out += u"GENERATED BY DEFAULT AS IDENTITY";
                else DropSpaceBefore();
                if (IsPunct(NextSig(i + 1), u'(')) i = SkipParens(NextSig(i + 1));
            } else if (const TypeMap* t = m_ddl ? FindType(w) : nullptr) {
                MapType(*t, i);
            } else {
                m_out += w;
            }
            prevWord = w;
        }
        if (!m_limit.empty()) {
            while (!m_out.empty() && (IsSpace(m_out.back()) || m_out.back() == u';')) m_out.pop_back();
            m_out += u" LIMIT " + m_limit;
        }
        return m_out;
    }

private:
    size_t NextSig(size_t i) const {
        while (i < m_t.size() && (m_t[i].kind == Tok::Space || m_t[i].kind == Tok::Comment)) ++i;
        return i;
    }
    size_t PrevSig(size_t i) const {
        while (i > 0) {
            --i;
            if (m_t[i].kind != Tok::Space && m_t[i].kind != Tok::Comment) return i;
        }
        return m_t.size();
    }
    // A bracketed word right after a column name: [Name] [nvarchar](50).
    bool IsTypePosition(size_t i) const {
        size_t p = PrevSig(i);
        if (p >= m_t.size()) return false;
        if (m_t[p].kind == Tok::Bracket) return true;
        if (m_t[p].kind != Tok::Word) return false;
        for (const char* kw : {"TABLE", "ADD", "COLUMN", "KEY", "CONSTRAINT", "ON", "REFERENCES", "ALTER", "CREATE"})
            if (EqualsNoCase(m_t[p].text, kw)) return false;
        return true;
    }
    bool IsWord(size_t i, const char* w) const {
        return i < m_t.size() && m_t[i].kind == Tok::Word && EqualsNoCase(m_t[i].text, w);
    }
    bool IsPunct(size_t i, char16_t c) const {
        return i < m_t.size() && m_t[i].kind == Tok::Punct && m_t[i].text.size() == 1 && m_t[i].text[0] == c;
    }
    // A word or bracketed name equal to `name` without regard to case.
    bool IsName(size_t i, const std::u16string& name) const {
        if (i >= m_t.size()) return false;
        std::u16string n = m_t[i].kind == Tok::Bracket ? BracketInner(m_t[i].text)
                           : m_t[i].kind == Tok::Word  ? m_t[i].text
                                                       : std::u16string();
        return LowerAscii(n) == LowerAscii(name);
    }
    // i at '(': the index of the matching ')'.
    size_t SkipParens(size_t i) const {
        int depth = 0;
        for (; i < m_t.size(); ++i) {
            if (IsPunct(i, u'(')) ++depth;
            else if (IsPunct(i, u')') && --depth == 0) return i;
        }
        return m_t.size();
    }
    void DropSpaceBefore() {
        while (!m_out.empty() && IsSpace(m_out.back())) m_out.pop_back();
    }
    // TOP n or TOP (n): remembered for a LIMIT at the end.
    bool TakeTop(size_t& i) {
        size_t j = NextSig(i + 1);
        bool paren = IsPunct(j, u'(');
        if (paren) j = NextSig(j + 1);
        if (j >= m_t.size() || m_t[j].kind != Tok::Word) return false;
        for (char16_t c : m_t[j].text)
            if (c < u'0' || c > u'9') return false;
        size_t end = j;
        if (paren) {
            end = NextSig(j + 1);
            if (!IsPunct(end, u')')) return false;
        }
        m_limit = m_t[j].text;
        i = end;
        // the space after TOP n stays, the one before TOP goes
        DropSpaceBefore();
        return true;
    }
    void MapType(const TypeMap& t, size_t& i) {
        size_t j = NextSig(i + 1);
        bool hasArgs = IsPunct(j, u'(');
        bool isMax = hasArgs && IsWord(NextSig(j + 1), "max");
        if (m_engine == DbEngine::SQLite) {
            m_out += Widen(t.sqlite);
            if (hasArgs) i = SkipParens(j);
        } else if (isMax) {
            m_out += EqualsNoCase(Widen(t.pg), "bytea") ? u"bytea" : u"text";
            i = SkipParens(j);
        } else {
            m_out += Widen(t.pg);
            if (hasArgs && !t.pgKeepsLength) i = SkipParens(j);
        }
    }

    DbEngine m_engine;
    std::vector<Token> m_t;
    std::u16string m_out;
    std::u16string m_limit;
    bool m_ddl = false;
};

}  // namespace

DbEngine EngineFromDbmsName(const std::u16string& dbmsName) {
    std::u16string n = LowerAscii(dbmsName);
    if (n.find(u"sqlite") != std::u16string::npos) return DbEngine::SQLite;
    if (n.find(u"postgres") != std::u16string::npos) return DbEngine::PostgreSQL;
    if (n.find(u"sql server") != std::u16string::npos) return DbEngine::SqlServer;
    return DbEngine::Other;
}

std::u16string TranslateSql(DbEngine engine, const std::u16string& sql) {
    if (engine != DbEngine::SQLite && engine != DbEngine::PostgreSQL) return sql;
    return Translator(engine, Tokenize(sql)).Run();
}

std::u16string TableExistsSql(DbEngine engine) {
    switch (engine) {
    case DbEngine::SQLite:
        return u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)";
    case DbEngine::PostgreSQL:
        return u"SELECT 1 FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
               u"AND table_schema = current_schema() AND lower(table_name) = lower(?)";
    default:
        return u"SELECT 1 FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE' "
               u"AND TABLE_SCHEMA = 'dbo' AND TABLE_NAME = ?";
    }
}

std::u16string ColumnExistsSql(DbEngine engine) {
    switch (engine) {
    case DbEngine::SQLite:
        return u"SELECT 1 FROM pragma_table_info(?) WHERE lower(name) = lower(?)";
    case DbEngine::PostgreSQL:
        return u"SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
               u"AND lower(table_name) = lower(?) AND lower(column_name) = lower(?)";
    default:
        return u"SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = 'dbo' "
               u"AND TABLE_NAME = ? AND COLUMN_NAME = ?";
    }
}

std::u16string CatalogName(DbEngine engine, const std::u16string& name) {
    std::u16string n = name;
    auto tokens = Tokenize(n);
    // The last name of a dotted path, brackets or quotes removed.
    std::u16string last;
    for (const auto& t : tokens) {
        if (t.kind == Tok::Bracket) last = BracketInner(t.text);
        else if (t.kind == Tok::Quoted) last = t.text.substr(1, t.text.size() >= 2 ? t.text.size() - 2 : 0);
        else if (t.kind == Tok::Word) last = t.text;
    }
    return engine == DbEngine::PostgreSQL ? LowerAscii(last) : last;
}

std::u16string EscapeLike(const std::u16string& text) {
    std::u16string r;
    for (char16_t c : text) {
        if (c == u'%' || c == u'_' || c == u'[' || c == u'\\') r += u'\\';
        r += c;
    }
    return r;
}

namespace {

bool IsNameChar(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_') return true;
    return (c >= 0x3005 && c <= 0x3007) ||  // 々 〆 〇
           (c >= 0x3041 && c <= 0x30FF) ||  // hiragana, katakana, ー
           (c >= 0x3400 && c <= 0x4DBF) ||  // ideographs, extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) ||
           c == 0xFF3F ||                   // full-width digits, letters, low line
           (c >= 0xFF66 && c <= 0xFF9F);    // half-width katakana
}

// One reading of the text: true when a separator or comment stands outside
// quotes, or a quote is left open.
bool SeparatorUnder(std::u16string_view s, bool backslashEscapes, bool dollarQuotes) {
    const size_t n = s.size();
    size_t i = 0;
    auto closing = [&](char16_t close, bool backslash) {  // i at the opening character
        for (size_t j = i + 1; j < n; ++j) {
            if (backslash && s[j] == u'\\') {
                ++j;
                continue;
            }
            if (s[j] == close) {
                if (j + 1 < n && s[j + 1] == close) {
                    ++j;
                    continue;
                }
                return j + 1;
            }
        }
        return std::u16string_view::npos;
    };
    while (i < n) {
        const char16_t c = s[i];
        size_t next = i + 1;
        if (c == u'\'') {
            next = closing(u'\'', backslashEscapes);
        } else if (c == u'"') {
            next = closing(u'"', false);
        } else if (c == u'[') {
            next = closing(u']', false);
        } else if (c == u'$' && dollarQuotes) {
            // $tag$ ... $tag$ (a tag does not start with a digit: $1 is a parameter).
            size_t t = i + 1;
            while (t < n && (IsNameChar(s[t]) && !(t == i + 1 && s[t] >= u'0' && s[t] <= u'9'))) ++t;
            if (t < n && s[t] == u'$') {
                const std::u16string_view tag = s.substr(i, t - i + 1);
                const size_t end = s.find(tag, t + 1);
                if (end == std::u16string_view::npos) return true;
                next = end + tag.size();
            }
        } else if (c == u';') {
            for (size_t k = i + 1; k < n; ++k)
                if (!IsSpace(s[k])) return true;
        } else if ((c == u'-' && i + 1 < n && s[i + 1] == u'-') || (c == u'/' && i + 1 < n && s[i + 1] == u'*')) {
            return true;
        }
        if (next == std::u16string_view::npos) return true;
        i = next;
    }
    return false;
}

}  // namespace

bool IsSqlIdentifier(std::u16string_view name) {
    if (name.size() >= 2 && name.front() == u'[' && name.back() == u']') name = name.substr(1, name.size() - 2);
    if (name.empty()) return false;
    for (char16_t c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

bool HasStatementSeparator(std::u16string_view sql) {
    for (bool backslash : {false, true})
        for (bool dollar : {false, true})
            if (SeparatorUnder(sql, backslash, dollar)) return true;
    return false;
}

}  // namespace platform::db
