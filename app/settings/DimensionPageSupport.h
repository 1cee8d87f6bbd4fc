// What the dimension text, added-text, tolerance and colour-and-line pages share: their list
// items, the making of their plain controls and the range-checked number exchange.
#pragma once

#include <functional>
#include <initializer_list>

class CDataExchange;
class QButtonGroup;
class QComboBox;
class QWidget;

namespace dimpage {

/// The group boxes of the templates.
constexpr unsigned kGroupBox = 0xFFFD;

/// "なし", "0.0" … "0.000000": the decimals 0 to 6.
extern const char* const kPrecisionItems[7];
/// "0ﾟ" … "0.000000ﾟ" (the degree mark is CP932 0xDF).
extern const char* const kAnglePrecisionItems[7];
/// "0ﾟ", "0ﾟ00'", then the seconds with 0 to 4 decimals.
extern const char* const kDMSPrecisionItems[7];
/// "上揃え", "中央", "下揃え".
extern const char* const kVerticalAlignItems[3];
/// "左揃え", "中央", "右揃え".
extern const char* const kHorizontalAlignItems[3];

/// A drop-down list of the items (UTF-8); chosen runs when the user picks an item.
QComboBox* MakeDropList(QWidget* window, std::initializer_list<const char*> items, std::function<void()> chosen);
template <unsigned N>
QComboBox* MakeDropList(QWidget* window, const char* const (&items)[N], std::function<void()> chosen);

/// The radio button of the template row, added to the group (made on the first button, owned
/// by the window), so that two pairs on one page stay apart; clicked runs on a click.
QWidget* MakeGroupedRadio(QWidget* window, QButtonGroup*& group, const char* text, std::function<void()> clicked);

/// DDX_DoubleRange that leaves the field as it was when the number is refused (the exchange
/// stores a number before it checks its range).
void ExchangeNumber(CDataExchange* pDX, int id, double& field, double minimum, double maximum, bool minimumIncluded,
    bool maximumIncluded, bool undefined);

/// The largest finite double, the undefined length.
bool IsUndefined(double value);

// Implementation of the template.
QComboBox* MakeDropListOf(QWidget* window, const char* const* items, unsigned count, std::function<void()> chosen);
template <unsigned N>
QComboBox* MakeDropList(QWidget* window, const char* const (&items)[N], std::function<void()> chosen)
{
    return MakeDropListOf(window, items, N, std::move(chosen));
}

} // namespace dimpage
