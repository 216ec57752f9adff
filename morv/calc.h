// The calculator behind number fields: users may type a small arithmetic
// expression instead of a plain number (lengths, heights, offsets).
//
// It knows + - * / ^, parentheses, sqrt, sin/cos/tan and asin/acos/atan in
// degrees, and the constant pi. Full-width characters are read as their
// half-width forms; blanks and ',' are ignored. Implicit multiplication
// (2(3), 2pi) is not supported.
#pragma once

#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

// One number of the expression and the operation that follows it.
struct kivPartitionedExpression {
    enum : BYTE {
        Add = 1,
        Subtract = 2,
        Multiply = 3,
        Divide = 4,
        Power = 5,
        SquareRoot = 6,
        Sine = 7,
        Cosine = 8,
        Tangent = 9,
        ArcSine = 10,
        ArcCosine = 11,
        ArcTangent = 12,
        End = 127,
    };
    BYTE op = End;
    // The number; 0 for a function and for the empty operand before a leading sign.
    double value = 0;
    // Binding strength: 3 x depth for + -, +1 for * /, +2 for ^ and the
    // functions; depth counts the open parentheses (a function's own included).
    int priority = 0;
};

class SCalculater {
public:
    explicit SCalculater(const CString& expression);

    // The value of the expression: true with `result` set, false (and
    // `result` unchanged) when the expression is empty or malformed, divides
    // by zero, takes the square root of a negative number or the arcsine or
    // arccosine of a value outside -1 to 1, or does not come out as a finite
    // number.
    bool Answer(double& result);

    // The normalised expression.
    const CString& GetExpression() const { return m_strExpression; }

private:
    bool Tokenize();
    bool Evaluate(double& result) const;

    CString m_strExpression;
    int m_nLength = 0;
    // Refilled by every Answer; a copy of the calculator gets its own.
    SArray<kivPartitionedExpression> m_tokens;
};
