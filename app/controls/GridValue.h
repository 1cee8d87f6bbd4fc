// Conversions of grid cell values, the way the cell kinds read them.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

/// A grid cell value is a QVariant: empty is an invalid QVariant, texts are QString, integers
/// int, flags bool and dates QDate. A value that does not convert to what its column kind reads
/// gives no result here, and the grid treats it as empty.
namespace GridValue {

/// True for the empty value (an invalid QVariant).
inline bool IsEmpty(const QVariant& value)
{
    return !value.isValid();
}
/// Same type and equal contents; two empty values are equal.
bool Equal(const QVariant& a, const QVariant& b);

std::optional<QString> ToText(const QVariant& value);
std::optional<int> ToInt(const QVariant& value);
/// Flags, numbers (non-zero is true) and the texts "true", "false" or a number.
std::optional<bool> ToBool(const QVariant& value);
/// Dates, date-times and ISO or "year/month/day" texts.
std::optional<QDate> ToDate(const QVariant& value);

/// "year/month/day" without leading zeros: "2024/3/5".
QString DateText(const QDate& date);
/// The text up to its first line feed.
QString FirstLine(const QString& text);

} // namespace GridValue
