#include "morv/calc.h"

#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "morv/kana.h"
#include "platform/core/numbers.h"

namespace {

using Token = kivPartitionedExpression;

constexpr double kPi = 3.141592653589793;
static_assert(kPi == std::numbers::pi);

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c; }

// True when `s` at `i` starts with the lower-case `word`, in any case.
bool StartsWithNoCase(std::u16string_view s, size_t i, std::u16string_view word) {
    if (s.size() - i < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
        if (Lower(s[i + k]) != word[k]) return false;
    }
    return true;
}

struct Function {
    std::u16string_view name;  // with its parenthesis
    BYTE op;
};
constexpr Function kFunctions[] = {
    {u"sqrt(", Token::SquareRoot}, {u"sin(", Token::Sine},     {u"cos(", Token::Cosine},
    {u"tan(", Token::Tangent},     {u"asin(", Token::ArcSine}, {u"acos(", Token::ArcCosine},
    {u"atan(", Token::ArcTangent},
};

bool IsFunction(BYTE op) { return op >= Token::SquareRoot && op <= Token::ArcTangent; }

// Applies a function; clears `valid` outside its domain.
double ApplyFunction(BYTE op, double x, bool& valid) {
    switch (op) {
        case Token::SquareRoot:
            if (x < 0) valid = false;
            return std::sqrt(x);
        case Token::Sine:
            return std::sin(x * kPi / 180);
        case Token::Cosine:
            return std::cos(x * kPi / 180);
        case Token::Tangent:
            return std::tan(x * kPi / 180);
        case Token::ArcSine:
            if (x < -1 || x > 1) valid = false;
            return std::asin(x) * 180 / kPi;
        case Token::ArcCosine:
            if (x < -1 || x > 1) valid = false;
            return std::acos(x) * 180 / kPi;
        default:
            return std::atan(x) * 180 / kPi;
    }
}

}  // namespace

SCalculater::SCalculater(const CString& expression) : m_strExpression(expression) {
    MultiToSingle(m_strExpression, WIDTH_ALL | WIDTH_DROP_DOUBLE_BYTE);
    m_strExpression.Remove(u' ');
    m_strExpression.Remove(u',');
    m_nLength = m_strExpression.GetLength();
}

bool SCalculater::Answer(double& result) {
    double value;
    if (!Tokenize() || !Evaluate(value)) return false;
    result = value;
    return true;
}

// Splits the expression into numbers, each with the operator after it and
// that operator's priority.
bool SCalculater::Tokenize() {
    m_tokens.RemoveAll();
    const std::u16string_view s(m_strExpression.GetString(), static_cast<size_t>(m_nLength));
    // The pending number: its text, or the constant pi.
    std::string number;
    bool pi = false;
    int depth = 0;
    // Depths beyond this would overflow the priorities.
    constexpr int kMaxDepth = (INT_MAX - 2) / 3;

    auto pending = [&] { return pi || !number.empty(); };
    auto push = [&](BYTE op, int priority) {
        m_tokens.Add({op, pi ? kPi : ParseDouble(number.c_str()), priority});
        number.clear();
        pi = false;
    };

    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (IsDigit(c) || c == u'.') {
            if (pi) return false;  // "pi2" is implicit multiplication too
            number += static_cast<char>(c);
        } else if (c == u'+' || c == u'-') {
            // A sign without a left operand only at the start or after '('.
            if (!pending() && i != 0 && s[i - 1] != u'(') return false;
            push(c == u'+' ? Token::Add : Token::Subtract, 3 * depth);
        } else if (c == u'*' || c == u'/') {
            if (!pending()) return false;
            push(c == u'*' ? Token::Multiply : Token::Divide, 3 * depth + 1);
        } else if (c == u'^') {
            if (!pending()) return false;
            push(Token::Power, 3 * depth + 2);
        } else if (StartsWithNoCase(s, i, u"pi")) {
            if (pending()) return false;
            pi = true;
            ++i;
        } else if (c == u'(') {
            if (pending() || depth == kMaxDepth) return false;
            ++depth;
        } else if (c == u')') {
            // A closing parenthesis needs an operand before it and no number
            // directly after it; the number stays pending for the next operator.
            if (!pending() || depth == 0) return false;
            if (i + 1 < s.size() && (IsDigit(s[i + 1]) || s[i + 1] == u'.')) return false;
            --depth;
        } else {
            const Function* f = nullptr;
            for (const Function& candidate : kFunctions) {
                if (StartsWithNoCase(s, i, candidate.name)) f = &candidate;
            }
            if (!f || pending() || depth == kMaxDepth) return false;
            push(f->op, 3 * depth + 2);
            ++depth;
            i += f->name.size() - 1;
        }
    }
    if (!pending() || depth != 0) return false;
    push(Token::End, 0);
    return true;
}

// Operator precedence over the token list: a higher priority binds tighter,
// equal priorities apply from left to right. A function applies to the whole
// of its parenthesis, also after '^' (2^sqrt(4) is 4).
bool SCalculater::Evaluate(double& result) const {
    std::vector<double> values;
    std::vector<const Token*> ops;
    bool valid = true;

    auto reduce = [&]() -> bool {
        const Token* t = ops.back();
        ops.pop_back();
        double b = values.back();
        values.pop_back();
        if (IsFunction(t->op)) {
            values.push_back(ApplyFunction(t->op, b, valid));
            return true;
        }
        double a = values.back();
        switch (t->op) {
            case Token::Add: a += b; break;
            case Token::Subtract: a -= b; break;
            case Token::Multiply: a *= b; break;
            case Token::Divide:
                if (b == 0) return false;
                a /= b;
                break;
            default: a = std::pow(a, b); break;
        }
        values.back() = a;
        return true;
    };

    for (INT_PTR i = 0; i < m_tokens.GetSize(); ++i) {
        const Token& t = m_tokens[i];
        if (IsFunction(t.op)) {
            ops.push_back(&t);
            continue;
        }
        values.push_back(t.value);
        while (!ops.empty() && (t.op == Token::End || ops.back()->priority >= t.priority)) {
            if (!reduce()) return false;
        }
        if (t.op == Token::End) break;
        ops.push_back(&t);
    }
    if (values.size() != 1 || !valid || !std::isfinite(values.back())) return false;
    result = values.back();
    return true;
}
