#pragma once
#include <functional>

// Resolves a name in an expression (a script variable, flag or constant); false when unknown.
using ExprLookupFn = std::function<bool(const char* name, int& value)>;

// Evaluates a Shift-JIS integer expression: decimal numbers, names, parentheses and, from the
// tightest binding: unary "!" and "-"; "*" "/" "%"; "+" "-"; ">" ">=" "<" "<="; "=" "==" "!=";
// "&"; "|" (the last two logical, both sides always evaluated). 32-bit arithmetic wraps. The text
// ends at its end, a CR or LF, or the first unmatched ")"; a missing ")" is allowed.
// out is 0 unless the result is true. False on a malformed expression, an unknown name (any name
// without a resolver), a division or remainder by zero, or parentheses nested too deep.
bool EvalExpression(int& out, const char* text, const ExprLookupFn& lookup);
