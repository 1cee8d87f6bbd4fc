/*
 * Reads cell values of varying types as the text, number, flag or date a column needs. The
 * converters choose by the stored type and report failure as std::nullopt, so that a bad value
 * cannot pass for 0, false or an empty text. The variant they are given stays unchanged.
 */
#include "GridValue.h"

#include <QDateTime>

namespace GridValue {

bool Equal(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // QVariant's own comparison converts between numeric types, so without the type check int 1
    // would equal double 1.0.
    return a.metaType() == b.metaType() && a == b;
}

std::optional<QString> ToText(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    if (value.metaType().id() == QMetaType::QString)
        return value.toString();
    // convert() changes the variant in place, hence the copy.
    QVariant copy = value;
    if (!copy.convert(QMetaType::fromType<QString>()))
        return std::nullopt;
    return copy.toString();
}

std::optional<int> ToInt(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::QString: {
        bool ok = false;
        // Surrounding blanks are accepted, other characters are not: " 12 " gives 12, "12.5" gives
        // no result.
        const int number = value.toString().trimmed().toInt(&ok);
        return ok ? std::optional<int>(number) : std::nullopt;
    }
    default:
        break;
    }
    QVariant copy = value;
    if (!copy.convert(QMetaType::fromType<int>()))
        return std::nullopt;
    return copy.toInt();
}

std::optional<bool> ToBool(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        // Texts other than the two words count by their number: "0" is false, "2.5" is true, "yes"
        // gives no result.
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? std::optional<bool>(number != 0.0) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QDate> ToDate(const QVariant& value)
{
    QDate date;
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        date = value.toDate();
        break;
    case QMetaType::QDateTime:
        date = value.toDateTime().date();
        break;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // 2024-03-05 matches the ISO form; 2024/3/5 does not and is read by the second pattern.
        date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            date = QDate::fromString(text, QStringLiteral("yyyy/M/d"));
        break;
    }
    default:
        break;
    }
    // Unsupported types leave the date null, so they end here together with unreadable texts and
    // invalid dates.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString DateText(const QDate& date)
{
    return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QString FirstLine(const QString& text)
{
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    return feed < 0 ? text : text.left(feed);
}

} // namespace GridValue
