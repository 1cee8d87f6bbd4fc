/*
 * Reads a typed arithmetic expression character by character and returns its value. Evaluate
 * resets the shared state for each text it reads, then ParseSum calls ParseTerm, ParseTerm calls
 * ParsePower and ParsePower calls ParseFactor, so ^ binds tighter than * and /, and these tighter
 * than + and -. m_position is the 1-based index of the character in m_token; a parse method starts
 * on its first character and leaves the token on the first one it did not take. Calculation errors
 * do not stop the reading: m_error keeps the latest one, and the work goes on with the last usable
 * value.
 */
#include "ExpressionEvaluator.h"

#include "Exceptions.h"
#include "MfcString.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <exception>
#include <vector>

namespace {

// The place in this list decides the function's index: "PI" is 1 and "GGT" is 25. A new name needs
// its enum value at the same place and a larger FUNCTION_COUNT, because ApplyName takes higher
// indices for constants.
constexpr const char* FUNCTION_NAMES[] = {"PI", "ABS", "SQRT", "SINH", "COSH", "TANH", "ARCTAN", "LN", "LOG",
    "EXP", "SIN", "COS", "TAN", "COT", "ARCSIN", "ARCCOS", "INT", "RAD", "DEG", "SIGN", "ARSINH", "ARCOSH",
    "ARTANH", "KGV", "GGT"};

// Indices in the name list, in the order of FUNCTION_NAMES.
enum FunctionIndex {
    FN_PI = 1,
    FN_ABS,
    FN_SQRT,
    FN_SINH,
    FN_COSH,
    FN_TANH,
    FN_ARCTAN,
    FN_LN,
    FN_LOG,
    FN_EXP,
    FN_SIN,
    FN_COS,
    FN_TAN,
    FN_COT,
    FN_ARCSIN,
    FN_ARCCOS,
    FN_INT,
    FN_RAD,
    FN_DEG,
    FN_SIGN,
    FN_ARSINH,
    FN_ARCOSH,
    FN_ARTANH,
    FN_KGV,
    FN_GGT,
};

constexpr char DIVIDE_BY_ZERO[] = " Divide by zero!";
constexpr char NEGATIVE_BASE[] = " No SQRT from neg. values!";
constexpr char PARSER_ERROR[] = " General Parser Error blocked!";
constexpr char SYSTEM_ERROR[] = "System Error: ";
constexpr size_t SYSTEM_MESSAGE_LIMIT = 255;

// X = 0 is read as the smallest normal float.
constexpr double SMALLEST_X = 1.1754943508222875e-38;
constexpr double PI_VALUE = 3.141592653589793;
constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;
constexpr double RADIANS_TO_DEGREES = 57.29577951308232;
constexpr double EXP_LIMIT = 41.0;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char FoldCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Replaces every occurrence of from, left to right. The patterns start with a byte below 0x40,
// which is never the trail byte of a double-byte character, so a match never splits one.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    size_t at = text.find(from);
    while (at != std::string::npos) {
        text.replace(at, from.size(), to);
        // The search goes on behind the inserted text, so a replacement is not scanned again and
        // the loop ends even if the new text contains the pattern.
        at = text.find(from, at + to.size());
    }
}

// Removes pairs of parentheses that enclose the whole text. Pair k + 1 (k pairs removed) may go
// when the rest begins with "(" and ends with ")", no other character inside it stands at its
// outermost depth and the text's balance is not -1; with P(j) the balance before character j,
// that is: no non-parenthesis j in [k, n-2-k] has P(j) = k. One pass finds those depths.
void RemoveEnclosingParentheses(std::string& text)
{
    const size_t n = text.size();
    if (n < 2 || text.front() != '(' || text.back() != ')')
        return;
    // blocked[d] is set when something other than a parenthesis stands at depth d, and pair d + 1
    // must then stay. In "(1)+(2)" the + at depth 0 keeps the first pair; "((1+2))" has nothing at
    // depth 0 or 1 and loses both pairs. No more than n / 2 pairs can go, which bounds the array.
    std::vector<char> blocked(n / 2 + 1, 0);
    long balance = 0;
    for (size_t j = 0; j < n; ++j) {
        const char c = text[j];
        if (c == '(') {
            ++balance;
        } else if (c == ')') {
            --balance;
        } else if (balance >= 0 && static_cast<size_t>(balance) <= n / 2) {
            const size_t depth = static_cast<size_t>(balance);
            if (j >= depth && j + depth + 2 <= n)
                blocked[depth] = 1;
        }
    }
    if (balance == -1)
        return;
    size_t k = 0;
    while (n - 2 * k >= 2 && text[k] == '(' && text[n - 1 - k] == ')' && !blocked[k])
        ++k;
    if (k > 0)
        text = text.substr(k, n - 2 * k);
}

// "((a))" becomes "(a)" wherever two matching pairs are directly nested.
void RemoveDoubledParentheses(std::string& text)
{
    const size_t n = text.size();
    std::vector<size_t> match(n, std::string::npos);
    std::vector<size_t> open;
    for (size_t j = 0; j < n; ++j) {
        if (text[j] == '(') {
            open.push_back(j);
        } else if (text[j] == ')' && !open.empty()) {
            match[open.back()] = j;
            open.pop_back();
        }
    }
    std::vector<char> drop(n, 0);
    bool any = false;
    for (size_t i = 0; i + 1 < n; ++i) {
        // Two pairs are directly nested when their closing parentheses are neighbours too: "((a))"
        // gives match[0] = 4 and match[1] = 3, so characters 1 and 3 are dropped. In "((a)+b)" the
        // matches are 6 and 3, and both pairs stay. Unmatched parentheses keep npos and are left
        // alone.
        if (match[i] != std::string::npos && match[i + 1] != std::string::npos && match[i + 1] + 1 == match[i]) {
            drop[i + 1] = 1;
            drop[match[i + 1]] = 1;
            any = true;
        }
    }
    if (!any)
        return;
    std::string kept;
    kept.reserve(n);
    for (size_t j = 0; j < n; ++j) {
        if (!drop[j])
            kept += text[j];
    }
    text.swap(kept);
}

// The characters are normalized first, so that the patterns further down meet text without spaces
// and with round brackets only. "[1,5 + 2]" turns into "(1.5+2)" and, once the enclosing pair is
// gone, into "1.5+2". The output is cleared at the start, so it must not be the same string as the
// input.
void SimplifyInto(const std::string& in, std::string& out)
{
    out.clear();
    if (in.empty())
        return;
    // By characters, so that no trail byte is taken for a bracket.
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        const char c = in[i];
        if (IsCp932LeadByte(static_cast<BYTE>(c)) && i + 1 < in.size()) {
            out.append(in, i, 2);
            i += 2;
            continue;
        }
        switch (c) {
        case ' ':
            break;
        case ',':
            out += '.';
            break;
        case '[':
        case '{':
            out += '(';
            break;
        case ']':
        case '}':
            out += ')';
            break;
        default:
            out += c;
            break;
        }
        ++i;
    }
    if (out.find('(') != std::string::npos) {
        ReplaceAll(out, "*(x)", "*x");
        ReplaceAll(out, "((x)*", "(x*");
        ReplaceAll(out, "+(x)*", "+x*");
        ReplaceAll(out, "-(x)*", "-x*");
        ReplaceAll(out, "*(x)*", "*x*");
        for (const char* function : {"sin", "cos", "cot", "tan", "exp", "log", "ln"}) {
            // A function call is already a single factor, so parentheses around it add nothing:
            // "(sin(x))*2" becomes "sin(x)*2".
            const std::string inner = std::string(function) + "(x)";
            ReplaceAll(out, "(" + inner + ")", inner);
        }
        RemoveEnclosingParentheses(out);
    }
    size_t plus = 0;
    while (plus < out.size() && out[plus] == '+')
        ++plus;
    out.erase(0, plus);
    // NextToken skips spaces but no other white space, so a tab or line break left at the end
    // would stop the reading there.
    while (!out.empty() && IsAsciiSpace(out.back()))
        out.pop_back();
    if (out.find("((") != std::string::npos)
        RemoveDoubledParentheses(out);
}

void SetSystemError(CString& errorText, const char* message)
{
    std::string text(SYSTEM_ERROR);
    text.append(message ? message : "", 0, SYSTEM_MESSAGE_LIMIT);
    errorText = CString(std::move(text));
}

} // namespace

ExpressionEvaluator::ExpressionEvaluator()
{
    int count = 0;
    m_names[count++] = "";
    for (const char* name : FUNCTION_NAMES)
        m_names[count++] = name;
    for (int i = 1; i <= MAX_CONSTANT_NAMES; ++i) {
        // The entries are views that own no text, so the table's names must stay in place as long
        // as the evaluator lives. The first empty or "***" name ends the list. Constant i lands at
        // index 25 + i, and 99 constants would just fill the array.
        const std::string_view name = m_constants.GetName(i);
        if (name.empty() || name == "***")
            break;
        m_names[count++] = name;
    }
    m_nameCount = count;
}

CString ExpressionEvaluator::SimplifyText(const CString& text) const
{
    std::string out;
    SimplifyInto(text.str(), out);
    return CString(std::move(out));
}

double ExpressionEvaluator::Evaluate(const CString& text, double x, int& errorPosition, CString& errorText, bool simplify)
{
    if (text.IsEmpty())
        return 0.0;
    try {
        m_error = nullptr;
        if (simplify)
            SimplifyInto(text.str(), m_text);
        else
            m_text = text.str();
        // With x = 0, "1/X" gives about 8.5e37 instead of a division by zero. A 0 typed in the
        // text itself stays 0.
        m_x = x == 0.0 ? SMALLEST_X : x;
        m_position = 0;
        m_depth = 0;
        NextToken();
        const double value = ParseSum();
        if (IsAtEnd()) {
            errorPosition = 0;
            // Position 0 only says that the whole text was read: "1/0" returns 1 with position 0
            // and the divide by zero text.
            errorText = m_error ? m_error : "";
        } else {
            // The position counts in m_text, so after simplifying it refers to the shortened text:
            // "2 * 3 $" stops at 7 as typed, but at 4 when simplified.
            errorPosition = m_position;
            errorText.Format("Error found on position %d!%s", m_position, m_error ? m_error : "");
        }
        return value;
    } catch (const std::exception& e) {
        SetSystemError(errorText, e.what());
    } catch (CException* e) {
        // Zeroed beforehand, so the message is a valid empty string even if nothing is written to
        // it. An MFC exception caught by pointer has to be released with Delete.
        char message[SYSTEM_MESSAGE_LIMIT + 1] = {};
        e->GetErrorMessage(message, sizeof message);
        e->Delete();
        SetSystemError(errorText, message);
    } catch (...) {
        SetSystemError(errorText, "");
    }
    return 0.0;
}

// Goes to the next character that is not a space. At the end the position is held at length + 1
// and the token becomes 0, so further calls change nothing, and IsAtEnd can go by the position
// alone.
void ExpressionEvaluator::NextToken()
{
    const int length = static_cast<int>(m_text.size());
    do {
        ++m_position;
    } while (m_position <= length && m_text[static_cast<size_t>(m_position - 1)] == ' ');
    if (m_position > length) {
        m_position = length + 1;
        m_token = 0;
    } else {
        m_token = m_text[static_cast<size_t>(m_position - 1)];
    }
}

// An operator or a unary minus must be followed by its operand.
void ExpressionEvaluator::CheckOperand()
{
    if (IsAtEnd())
        SetError(PARSER_ERROR);
}

double ExpressionEvaluator::ParseSum()
{
    double value = ParseTerm();
    while (!IsAtEnd() && (m_token == '+' || m_token == '-')) {
        const char op = m_token;
        NextToken();
        CheckOperand();
        const double operand = ParseTerm();
        const double result = op == '+' ? value + operand : value - operand;
        if (std::isfinite(result))
            value = result;
        else
            SetError(PARSER_ERROR);
    }
    return value;
}

double ExpressionEvaluator::ParseTerm()
{
    double value = ParsePower();
    while (!IsAtEnd() && (m_token == '*' || m_token == '/')) {
        const char op = m_token;
        NextToken();
        CheckOperand();
        const double operand = ParsePower();
        // The divisor is skipped and the value so far is kept, so "6/0*2" gives 12 with the error
        // set.
        if (op == '/' && operand == 0.0) {
            SetError(DIVIDE_BY_ZERO);
            continue;
        }
        const double result = op == '*' ? value * operand : value / operand;
        if (std::isfinite(result))
            value = result;
        else
            SetError(PARSER_ERROR);
    }
    return value;
}

// A leading minus belongs to the base, and powers are taken from left to right: "-2^2" is (-2)^2 =
// 4, and "2^3^2" is 8^2 = 64.
double ExpressionEvaluator::ParsePower()
{
    double value;
    if (!IsAtEnd() && m_token == '-') {
        NextToken();
        CheckOperand();
        value = -ParseNestedFactor();
    } else {
        value = ParseFactor();
    }
    while (!IsAtEnd() && m_token == '^') {
        NextToken();
        CheckOperand();
        double exponent;
        if (!IsAtEnd() && m_token == '-') {
            NextToken();
            CheckOperand();
            exponent = -ParseNestedFactor();
        } else {
            exponent = ParseFactor();
        }
        // A base of zero or less passes only with a whole exponent outside -1 to 1: "(-2)^3" gives
        // -8, while "(-2)^0.5" and "0^1" set the error and keep the base.
        if (value <= 0.0 && (std::fabs(exponent) <= 1.0 || exponent != std::trunc(exponent))) {
            SetError(NEGATIVE_BASE);
            continue;
        }
        const double result = std::pow(value, exponent);
        if (std::isfinite(result))
            value = result;
        else
            SetError(PARSER_ERROR);
    }
    return value;
}

// A factor one level deeper: a unary minus operand or a function argument.
double ExpressionEvaluator::ParseNestedFactor()
{
    // The limit bounds the recursion, and with it the stack that a long chain such as "SINSINSIN"
    // can use.
    if (m_depth >= MAX_NESTING) {
        SetError(PARSER_ERROR);
        return 0.0;
    }
    ++m_depth;
    const double value = ParseFactor();
    --m_depth;
    return value;
}

// The order of the tests matters: names are tried before single letters, so that "ABS(2)" is not
// read as the variable A. A character that starts nothing gives 0 and is not consumed, which makes
// the callers stop on it: "2*)" returns 0 and stops at position 3.
double ExpressionEvaluator::ParseFactor()
{
    if (IsAtEnd())
        return 0.0;
    const char c = m_token;
    if (IsDigit(c) || c == '.')
        return ParseNumber();
    if (c == '(') {
        // Too deep: nothing is consumed, so reading stops at this parenthesis.
        if (m_depth >= MAX_NESTING) {
            SetError(PARSER_ERROR);
            return 0.0;
        }
        ++m_depth;
        NextToken();
        const double value = ParseSum();
        // The closing parenthesis may be left out at the end of the text: "(2+3" reads as 5
        // without an error.
        if (!IsAtEnd() && m_token == ')')
            NextToken();
        --m_depth;
        return value;
    }
    if (c == 'X' || c == 'x') {
        NextToken();
        if (!std::isfinite(m_x))
            SetError(PARSER_ERROR);
        return m_x;
    }
    const int name = MatchName();
    if (name > 0) {
        // This puts the position on the last character of the name, and NextToken then moves to
        // the argument. The argument is one factor, so "SQRT4*9" is 2 * 9 = 18. In "PI*2" the
        // argument stops at the * with 0, and ApplyName ignores it.
        m_position += static_cast<int>(m_names[static_cast<size_t>(name)].size()) - 1;
        NextToken();
        const double argument = ParseNestedFactor();
        return ApplyName(name, argument);
    }
    const char letter = FoldCase(c);
    if (letter >= 'A' && letter <= 'H') {
        NextToken();
        return m_variables[letter - 'A' + 1];
    }
    return 0.0;
}

// The longest run of digits and points; it converts up to a second point. There is no exponent.
double ExpressionEvaluator::ParseNumber()
{
    const size_t start = static_cast<size_t>(m_position - 1);
    size_t end = start;
    while (end < m_text.size() && (IsDigit(m_text[end]) || m_text[end] == '.'))
        ++end;
    const char* first = m_text.data() + start;
    const char* last = m_text.data() + end;
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large when the whole part has a non-zero digit; otherwise too small to tell from 0.
        value = 0.0;
        for (const char* p = first; p < last && *p != '.'; ++p) {
            if (*p != '0') {
                SetError(PARSER_ERROR);
                break;
            }
        }
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    // The 0-based index behind the run equals the 1-based position of its last character: for
    // "12+3" it is 2, and NextToken goes on to the + at 3.
    m_position = static_cast<int>(end);
    NextToken();
    return value;
}

// The name list entry that matches at the current character, ignoring case: the longest one,
// and of names of one length the first. 0 when none matches.
int ExpressionEvaluator::MatchName() const
{
    const size_t start = static_cast<size_t>(m_position - 1);
    const size_t available = m_text.size() - start;
    int best = 0;
    size_t bestLength = 0;
    for (int i = 1; i < m_nameCount; ++i) {
        const std::string_view name = m_names[static_cast<size_t>(i)];
        // Names that are not longer than the best match are passed over, as are empty ones. In
        // "SINH(1)" SINH is found first, and SIN can no longer replace it.
        if (name.size() <= bestLength || name.size() > available)
            continue;
        size_t k = 0;
        while (k < name.size() && FoldCase(m_text[start + k]) == FoldCase(name[k]))
            ++k;
        if (k == name.size()) {
            best = i;
            bestLength = name.size();
        }
    }
    return best;
}

// The value of a function of x or of a constant (which replaces its argument). Domain errors
// and values that are not finite keep x and set the parser error.
double ExpressionEvaluator::ApplyName(int nameIndex, double x)
{
    if (nameIndex > FUNCTION_COUNT) {
        // Constants follow the 25 functions, so index 26 is constant 1. If its value is 0, the
        // argument is returned instead.
        const double constant = m_constants.GetValue(nameIndex - FUNCTION_COUNT);
        return constant != 0.0 ? constant : x;
    }
    double value = x;
    bool domainError = false;
    switch (nameIndex) {
    case FN_PI:
        value = PI_VALUE;
        break;
    case FN_ABS:
        value = std::fabs(x);
        break;
    case FN_SQRT:
        domainError = x < 0.0;
        if (!domainError)
            value = std::sqrt(x);
        break;
    case FN_SINH:
        value = std::sinh(x);
        break;
    case FN_COSH:
        value = std::cosh(x);
        break;
    case FN_TANH:
        value = std::tanh(x);
        break;
    case FN_ARCTAN:
        value = std::atan(x);
        break;
    case FN_LN:
        domainError = x <= 0.0;
        if (!domainError)
            value = std::log(x);
        break;
    case FN_LOG:
        domainError = x <= 0.0;
        if (!domainError)
            value = std::log10(x);
        break;
    case FN_EXP:
        domainError = x > EXP_LIMIT;
        if (!domainError)
            value = std::exp(x);
        break;
    // Angles are in radians, so 30 degrees are typed as "SIN(RAD(30))", which is sin(0.5236) =
    // 0.5.
    case FN_SIN:
        value = std::sin(x);
        break;
    case FN_COS:
        value = std::cos(x);
        break;
    case FN_TAN:
        domainError = std::cos(x) == 0.0;
        if (!domainError)
            value = std::tan(x);
        break;
    case FN_COT:
        value = std::cos(x) / std::sin(x);
        break;
    case FN_ARCSIN:
        domainError = std::fabs(x) > 1.0;
        if (!domainError)
            value = std::asin(x);
        break;
    case FN_ARCCOS:
        domainError = std::fabs(x) > 1.0;
        if (!domainError)
            value = std::acos(x);
        break;
    case FN_INT: {
        // Truncated toward zero; outside the 32-bit range there is no such integer.
        const double truncated = std::trunc(x);
        // The negated range test also rejects NaN. It has to come before the cast, which is
        // undefined for values that do not fit an int. INT(-2.7) gives -2.
        domainError = !(truncated >= INT_MIN && truncated <= INT_MAX);
        if (!domainError)
            value = static_cast<int>(truncated);
        break;
    }
    case FN_RAD:
        value = x * DEGREES_TO_RADIANS;
        break;
    case FN_DEG:
        value = x * RADIANS_TO_DEGREES;
        break;
    case FN_SIGN:
        value = x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
        break;
    case FN_ARSINH:
        value = std::asinh(x);
        break;
    case FN_ARCOSH:
        domainError = std::fabs(x) < 1.0;
        if (!domainError)
            value = std::acosh(x);
        break;
    case FN_ARTANH:
        domainError = std::fabs(x) > 1.0;
        if (!domainError)
            value = std::atanh(x);
        break;
    default:
        // "KGV" and "GGT" leave their argument.
        break;
    }
    // This also catches what the cases let through: "COT(0)" and "ARTANH(1)" are infinite, and
    // "ARCOSH(-2)" is NaN.
    if (domainError || !std::isfinite(value)) {
        SetError(PARSER_ERROR);
        return x;
    }
    return value;
}
