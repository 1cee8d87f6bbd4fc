// Arithmetic expressions typed for numbers: "2*(3+4)", "SQRT(2)", "100/3", "_c*2".
#pragma once

#include "PhysicalConstantTable.h"

#include <array>
#include <string>
#include <string_view>

class CString;

/// A recursive-descent reader of typed expressions over single characters: + - * / ^, unary
/// minus, parentheses, a fixed set of functions, the physical constants, the variable X and
/// the variables A to H (always 0). Each Evaluate call is independent of the ones before it:
/// the result depends only on its arguments, never on the process locale or any global.
class ExpressionEvaluator {
public:
    /// Deepest nesting of parentheses, unary minus operands and function arguments.
    static constexpr int MAX_NESTING = 256;

    ExpressionEvaluator();
    ExpressionEvaluator(const ExpressionEvaluator&) = delete;
    ExpressionEvaluator& operator=(const ExpressionEvaluator&) = delete;

    /// The value of text, with X = x (0 stands for the smallest normal float, so that
    /// functions of X stay defined). An empty text gives 0 and leaves both outs alone.
    /// Otherwise errorPosition is 0 when the whole text was read, else the 1-based position
    /// where reading stopped (errorText then starts "Error found on position N!"); errorText
    /// is empty when nothing went wrong. A value is valid only with 0 and an empty text.
    /// Nothing is thrown: a C++ exception gives 0 and "System Error: " with its message.
    double Evaluate(const CString& text, double x, int& errorPosition, CString& errorText, bool simplify);

    /// The text in the shorter form that Evaluate reads when asked to simplify: spaces
    /// removed, "," as the decimal point, brackets and braces as parentheses, redundant
    /// parentheses dropped. The value of a readable text never changes.
    CString SimplifyText(const CString& text) const;

private:
    static constexpr int FUNCTION_COUNT = 25;
    static constexpr int MAX_CONSTANT_NAMES = 99;

    void NextToken();
    bool IsAtEnd() const { return m_position > static_cast<int>(m_text.size()); }
    void SetError(const char* text) { m_error = text; }
    void CheckOperand();
    double ParseSum();
    double ParseTerm();
    double ParsePower();
    double ParseFactor();
    double ParseNestedFactor();
    double ParseNumber();
    int MatchName() const;
    double ApplyName(int nameIndex, double x);

    PhysicalConstantTable m_constants;
    // Entry 0 is empty; then the functions, then the constant names.
    std::array<std::string_view, 1 + FUNCTION_COUNT + MAX_CONSTANT_NAMES> m_names{};
    int m_nameCount = 0;
    std::string m_text;
    const char* m_error = nullptr;
    double m_x = 0.0;
    // A is element 1, H element 8.
    double m_variables[10] = {};
    int m_position = 0;
    char m_token = 0;
    int m_depth = 0;
};
