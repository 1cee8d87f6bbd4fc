/*
 * Links an editable combo box in the preview's toolbar with the zoom of a CKV2PreviewView, in both
 * directions. CreateCombo stores a number with each list entry: a percentage, or a negative code
 * for the two entries that fit the page. NotifyCommand turns a choice or typed text into a
 * SetZoomMode call, and SetZoomDisplay writes a mode and factor back into the box. The zoom itself
 * stays with the preview, so a refused entry is undone by asking the preview again.
 */
#include "CPreviewZoomToolbarComboBoxButton.h"

#include "CKV2PreviewView.h"

#include <QComboBox>
#include <QLocale>
#include <QRegularExpression>

#include <climits>
#include <cmath>

namespace {

const int kPercents[] = {500, 200, 150, 100, 75, 50, 25, 10};
const char* const kFitWidth = "用紙幅を基準に";
const char* const kWholePage = "用紙全体を表示";

QString PercentText(int percent)
{
    return QString::asprintf("%d%%", percent);
}

} // namespace

CPreviewZoomToolbarComboBoxButton::CPreviewZoomToolbarComboBoxButton(CKV2PreviewView* preview, QObject* parent)
    : CKV2ToolbarComboBoxButton(Id, StyleDropDown, DefaultWidth, parent),
      m_preview(preview)
{
    setText(QString::fromUtf8("表示倍率"));
}

CPreviewZoomToolbarComboBoxButton::~CPreviewZoomToolbarComboBoxButton() = default;

ToolbarButtonBase* CPreviewZoomToolbarComboBoxButton::Clone() const
{
    auto* copy = new CPreviewZoomToolbarComboBoxButton(m_preview);
    copy->CopyButtonFrom(*this);
    return copy;
}

QComboBox* CPreviewZoomToolbarComboBoxButton::CreateCombo(QWidget* parent, const QRect& rect)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text is read by NotifyCommand only; the list stays as it is.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // An editable QComboBox completes typed text from its list by default. Typing "1" could then
    // turn into a listed percentage, and Enter would read that instead of what was typed.
    combo->setCompleter(nullptr);
    combo->setGeometry(rect);
    for (int percent : kPercents)
        combo->addItem(PercentText(percent), percent);
    combo->addItem(QString::fromUtf8(kFitWidth), static_cast<int>(DataFitWidth));
    combo->addItem(QString::fromUtf8(kWholePage), static_cast<int>(DataWholePage));
    combo->setMaxVisibleItems(combo->count());
    return combo;
}

void CPreviewZoomToolbarComboBoxButton::SetZoomDisplay(int mode, double factor)
{
    QComboBox* combo = GetComboBox();
    if (combo == nullptr)
        return;
    if (mode == 0 || mode == 1) {
        const int index = combo->findData(mode == 0 ? static_cast<int>(DataFitWidth) : static_cast<int>(DataWholePage));
        combo->setCurrentIndex(index);
        if (index >= 0)
            combo->setEditText(combo->itemText(index));
    } else if (mode == 2) {
        // Index -1 also empties the edit field, so the percentage has to be written after it.
        combo->setCurrentIndex(-1);
        combo->setEditText(PercentText(static_cast<int>(factor * 100.0)));
    }
    RepaintButton();
}

int CPreviewZoomToolbarComboBoxButton::ParsePercent(const QString& text)
{
    QString number = text;
    // Trailing spaces go first so that the "%" is the last character when it is looked for: "75.5
    // % " becomes "75.5 ", which reads as 75.5 and rounds to 76.
    while (!number.isEmpty() && number.back().isSpace())
        number.chop(1);
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    // The number at the start of the text, whatever the locale; the rest is ignored.
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = leading.match(number);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    // The C locale keeps "." as the decimal point under any user setting; "12,5" therefore reads
    // as 12, since the match stops at the comma.
    const double value = QLocale::c().toDouble(match.captured(0).trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return 0;
    // The range is checked while the value is still a double, because converting one outside the
    // range of int is undefined.
    const double rounded = std::round(value);
    if (rounded > INT_MAX || rounded < INT_MIN)
        return 0;
    return static_cast<int>(rounded);
}

BOOL CPreviewZoomToolbarComboBoxButton::NotifyCommand(int code)
{
    QComboBox* combo = GetComboBox();
    if (combo == nullptr || m_preview == nullptr)
        return FALSE;
    switch (code) {
    case NotifyEnter: {
        const int percent = ParsePercent(combo->currentText());
        // Zero stands for every refusal, and also for a number that rounds to it, such as "0.4".
        if (percent == 0)
            ShowPreviewZoom();
        else
            m_preview->SetZoomMode(2, percent * 0.01);
        FocusPreview();
        return TRUE;
    }
    case NotifyKillFocus:
        ShowPreviewZoom();
        return TRUE;
    case NotifySelEndOk: {
        const int index = combo->currentIndex();
        // With no list entry current there is no item data to read; the code counts as handled and
        // the zoom stays.
        if (index < 0)
            return TRUE;
        const int data = combo->itemData(index).toInt();
        if (data == DataFitWidth)
            m_preview->SetZoomMode(0, 0.0);
        else if (data == DataWholePage)
            m_preview->SetZoomMode(1, 0.0);
        else
            m_preview->SetZoomMode(2, data * 0.01);
        FocusPreview();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void CPreviewZoomToolbarComboBoxButton::ShowPreviewZoom()
{
    // The QPointer turns null when the preview is deleted, so a button that outlives its preview
    // does nothing here.
    if (m_preview)
        SetZoomDisplay(m_preview->GetZoomMode(), m_preview->GetZoomFactor());
}

void CPreviewZoomToolbarComboBoxButton::FocusPreview()
{
    if (m_preview)
        m_preview->setFocus(Qt::OtherFocusReason);
}
