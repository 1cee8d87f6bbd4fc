/*
 * Turns one document property into editable text and the text back into a typed value. SetProperty
 * copies the property into m_property and fills the boxes; OK runs accept, which parses the value
 * text by the chosen kind and stores name and value in m_property before closing. After a cancel
 * GetProperty therefore still gives what SetProperty put in. The static functions use no dialog
 * state and work in pairs: ParseNumber and ParseDate read back what FormatEditValue writes, so a
 * change to one side needs the same change on the other.
 */
#include "CUserDefinedPropertyDialog.h"

#include "Cp932.h"
#include "DialogHelp.h"
#include "DialogService.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTime>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

const char* const kCaption = "ユーザ定義プロパティ";
// Indexed by DocumentPropertyType, and added to the kind box in this order, so the enum, this
// table and the box rows must change together.
const char* const kTypeNames[] = {"文字列", "数値", "日付"};
const char* const kNotANumber = "入力された値は数値ではありません。正しい数値を入力してください。";
const char* const kNotADate = "入力された値は日付ではありません。正しい日付を入力してください。";
// A double carries 15 decimal digits unchanged, and at this length 0.1 + 0.2 still shows as 0.3.
constexpr int kRealDigits = 15;
constexpr int kSecondsPerDay = 86400;

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Day 0 of a date value.
QDate DateOrigin()
{
    return QDate(1899, 12, 30);
}

// The user's long time format without the time zone, which a date value does not have.
QString TimeFormat()
{
    // FormatDate and ParseDate both build on this format, so a time written by one can be read by
    // the other. A t inside quotes is literal text and stays; outside them it stands for the time
    // zone. "H:mm:ss t" thus becomes "H:mm:ss", simplified() taking away the space left at the
    // end.
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        kept += c;
    }
    return kept.simplified();
}

} // namespace

CUserDefinedPropertyDialog::CUserDefinedPropertyDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8(kCaption));
    setMinimumWidth(360);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QString::number(IdName));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QString::number(IdKind));
    for (const char* name : kTypeNames)
        m_kind->addItem(Utf8(name));
    m_value = new QLineEdit(this);
    m_value->setObjectName(QString::number(IdValue));

    auto* form = new QFormLayout;
    form->addRow(Utf8("名前(&N):"), m_name);
    form->addRow(Utf8("種類(&T):"), m_kind);
    form->addRow(Utf8("値(&V):"), m_value);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Help)->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    connect(buttons, &QDialogButtonBox::accepted, this, &CUserDefinedPropertyDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { OpenDialogHelp(IDD); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

CUserDefinedPropertyDialog::~CUserDefinedPropertyDialog() = default;

void CUserDefinedPropertyDialog::SetProperty(const UserDefinedProperty& property)
{
    // The whole property is kept here, and accept replaces only its name and value.
    m_property = property;
    m_name->setText(ToQString(property.name));
    const int type = GetPropertyType(property.value);
    // A value of none of the three kinds is offered as text, with an empty value box, because
    // FormatValue has no text for it.
    m_kind->setCurrentIndex(type < 0 ? DocumentPropertyTypeText : type);
    m_value->setText(FormatEditValue(property.value));
}

void CUserDefinedPropertyDialog::accept()
{
    // The value is parsed into a local first, so a refused text leaves m_property as it was.
    PropVariant value;
    const QString text = m_value->text();
    switch (m_kind->currentIndex()) {
    case DocumentPropertyTypeNumber:
        if (!ParseNumber(text, value)) {
            DialogService::Current().MessageBox(this, Utf8(kNotANumber), QStringLiteral("KV!!"), MB_OK | MB_ICONWARNING);
            m_value->setFocus();
            return;
        }
        break;
    case DocumentPropertyTypeDate:
        if (!ParseDate(text, value)) {
            DialogService::Current().MessageBox(this, Utf8(kNotADate), QStringLiteral("KV!!"), MB_OK | MB_ICONWARNING);
            m_value->setFocus();
            return;
        }
        break;
    // A text is taken exactly as typed, without trimming, and may be empty.
    default:
        value = PropVariant::Text(FromQString(text));
        break;
    }
    m_property.name = FromQString(m_name->text());
    m_property.value = value;
    QDialog::accept();
}

int CUserDefinedPropertyDialog::GetPropertyType(const PropVariant& value)
{
    switch (value.vt) {
    case VT_LPSTR:
        return DocumentPropertyTypeText;
    case VT_I4:
    case VT_I8:
    case VT_R8:
        return DocumentPropertyTypeNumber;
    case VT_DATE:
        return DocumentPropertyTypeDate;
    default:
        return -1;
    }
}

QString CUserDefinedPropertyDialog::GetTypeName(int type)
{
    // The range check guards the table index, so the -1 of GetPropertyType gives an empty name.
    return type >= 0 && type <= DocumentPropertyTypeDate ? Utf8(kTypeNames[type]) : QString();
}

QString CUserDefinedPropertyDialog::FormatValue(const PropVariant& value)
{
    switch (value.vt) {
    case VT_LPSTR:
        return ToQString(value.text);
    case VT_I4:
    case VT_I8:
        return QString::number(value.integer);
    case VT_R8:
        return QLocale::system().toString(value.real, 'g', kRealDigits);
    case VT_DATE:
        return FormatDate(value.real);
    default:
        return QString();
    }
}

QString CUserDefinedPropertyDialog::FormatEditValue(const PropVariant& value)
{
    // ParseNumber expects a decimal point and no group separators, so a real is not written in the
    // user's locale here. A German 1.234,5 would be read back as 1.234, the rest being ignored.
    if (value.vt == VT_R8)
        return QString::asprintf("%.*g", kRealDigits, value.real);
    return FormatValue(value);
}

bool CUserDefinedPropertyDialog::ParseNumber(const QString& text, PropVariant& value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        value = PropVariant::Int(0);
        return true;
    }
    bool whole = false;
    const qlonglong integer = trimmed.toLongLong(&whole, 10);
    // A whole number outside the LONG range goes on to the real branch: 3000000000 becomes the
    // real 3e9.
    if (whole && integer >= std::numeric_limits<LONG>::min() && integer <= std::numeric_limits<LONG>::max()) {
        value = PropVariant::Int(static_cast<LONG>(integer));
        return true;
    }
    // The leading real number; what follows it is ignored.
    static const QRegularExpression leadingReal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    // Only the matched part is converted, so "12.5 mm" gives 12.5, while "mm 12" has no number at
    // its start and is refused.
    const QRegularExpressionMatch match = leadingReal.match(trimmed);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const double real = match.captured(0).toDouble(&ok);
    // The pattern sets no limit on the size: 1e999 matches it but does not fit a double, and is
    // refused here.
    if (!ok || !std::isfinite(real))
        return false;
    value = PropVariant::Real(real);
    return true;
}

QString CUserDefinedPropertyDialog::FormatDate(double value)
{
    if (!std::isfinite(value))
        return QString();
    // The fraction is the time of day, also before day 0 (-1.25 is 29 December, 6:00).
    const double days = std::trunc(value);
    // Rounding to whole seconds can reach a full day: a fraction of 0.999999 is 86399.91 seconds,
    // which rounds to 86400. QTime cannot show that, so the date moves on by one day and the time
    // becomes midnight.
    int seconds = static_cast<int>(std::lround(std::abs(value - days) * kSecondsPerDay));
    QDate date = DateOrigin().addDays(static_cast<qint64>(days));
    if (seconds >= kSecondsPerDay) {
        // The step goes away from day 0, as the fraction counts by its size: -1.999999 becomes day
        // -2, 28 December.
        date = date.addDays(days < 0 ? -1 : 1);
        seconds = 0;
    }
    const QLocale locale = QLocale::system();
    QString text = locale.toString(date, QLocale::ShortFormat);
    if (seconds != 0)
        text += QLatin1Char(' ') + locale.toString(QTime(0, 0).addSecs(seconds), TimeFormat());
    return text;
}

bool CUserDefinedPropertyDialog::ParseDate(const QString& text, PropVariant& value)
{
    const QString trimmed = text.trimmed();
    const QLocale locale = QLocale::system();
    QDate date;
    int seconds = 0;
    // The date with a time is tried first, since the plain short date format does not accept a
    // time after the date. A text without a time fails here and is read as a date alone, at
    // midnight.
    const QDateTime withTime = locale.toDateTime(trimmed, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + TimeFormat());
    if (withTime.isValid()) {
        date = withTime.date();
        seconds = withTime.time().msecsSinceStartOfDay() / 1000;
    } else {
        date = locale.toDate(trimmed, QLocale::ShortFormat);
    }
    if (!date.isValid())
        return false;
    const double days = static_cast<double>(date.toJulianDay() - DateOrigin().toJulianDay());
    const double fraction = static_cast<double>(seconds) / kSecondsPerDay;
    // The fraction is added to the size of the day number, the reverse of FormatDate: 29 December
    // 1899, 6:00 is day -1 with 0.25 and gives -1.25, while 31 December, 6:00 gives 1.25.
    value = PropVariant::Date(days < 0 ? days - fraction : days + fraction);
    return true;
}
