/*
 * Lists the widths of a line-width table and converts between number and list index by arithmetic
 * alone, as a width's number is its index in the table. m_lineWidthNo holds the choice apart from
 * the list, so SetLineWidthTable can rebuild the items and select it again. A table has to be set
 * before a number can be. The current-width picker loads its number from the document and records
 * a user's choice there before the base class stores it.
 */
#include "CSelectLineWidthComboBox.h"

#include "Draw2dDocument.h"
#include "LayerFeatureTable.h"
#include "LineWidthFeature.h"
#include "LineWidthFeatureTable.h"
#include "OwnerDrawItems.h"

#include <QStringList>

CSelectLineWidthComboBox::CSelectLineWidthComboBox(QWidget* parent)
    : COwnerDrawComboBox(parent)
{
}

CSelectLineWidthComboBox::~CSelectLineWidthComboBox() = default;

// Valid numbers run from 0 to size - 1: a table of 5 widths accepts 4 and refuses 5. Without a
// table no number is valid.
bool CSelectLineWidthComboBox::IsTableNo(int lineWidthNo) const
{
    return m_lineWidthTable != nullptr && lineWidthNo >= 0 && lineWidthNo < m_lineWidthTable->GetLineWidthSize();
}

int CSelectLineWidthComboBox::SetLineWidthTable(const LineWidthFeatureTable* table, bool hasEntryZero)
{
    m_lineWidthTable = table;
    m_hasEntryZero = hasEntryZero;
    // Keeps the index changes of the rebuild and of the reselection below from reaching listeners.
    const QSignalBlocker quiet(this);
    clear();
    if (table != nullptr) {
        QStringList texts;
        // Starting at 1 without entry 0 is what puts each item one below its number. A width of
        // 0.25 with number 3 is listed as "3:0.25mm".
        for (short number = hasEntryZero ? 0 : 1; number < table->GetLineWidthSize(); ++number) {
            if (number == 0)
                texts.push_back(QString::fromUtf8("%1:レイヤ線幅").arg(number));
            else
                texts.push_back(QString::asprintf("%d:%.2fmm", number, table->GetLineWidth(number)));
        }
        insertItems(0, texts);
    }
    // A refused number remains in m_lineWidthNo with no row selected, ready for a later table that
    // has it.
    if (table == nullptr || !SetLineWidthNo(m_lineWidthNo))
        setCurrentIndex(-1);
    update();
    return 1;
}

int CSelectLineWidthComboBox::GetLineWidthNo() const
{
    return m_lineWidthTable != nullptr ? m_lineWidthNo : kNoLineWidth;
}

int CSelectLineWidthComboBox::SetLineWidthNo(int lineWidthNo)
{
    if (m_lineWidthTable == nullptr)
        return 0;
    if (lineWidthNo == 0 && !m_hasEntryZero)
        return 0;
    if (lineWidthNo == kNoLineWidth) {
        m_lineWidthNo = kNoLineWidth;
        setCurrentIndex(-1);
        update();
        return 1;
    }
    // For 0 the test applies to the width that entry 0 stands for: if that is 7 and the table has
    // 5 widths, 0 is refused. When entry 0 stands for none, the test is skipped and the item range
    // below decides.
    if (m_entryZeroLineWidthNo != kNoLineWidth && !IsTableNo(lineWidthNo == 0 ? m_entryZeroLineWidthNo : lineWidthNo))
        return 0;
    // Number 4 is item 4 with entry 0 and item 3 without it. The range test precedes the
    // assignment, so a refused number changes nothing.
    const int item = m_hasEntryZero ? lineWidthNo : lineWidthNo - 1;
    if (item < 0 || item >= count())
        return 0;
    m_lineWidthNo = lineWidthNo;
    setCurrentIndex(item);
    update();
    return 1;
}

int CSelectLineWidthComboBox::SetEntryZeroLineWidthNo(int lineWidthNo)
{
    if (m_lineWidthTable == nullptr)
        return 0;
    m_entryZeroLineWidthNo = IsTableNo(lineWidthNo) ? lineWidthNo : kNoLineWidth;
    update();
    return 1;
}

void CSelectLineWidthComboBox::OnItemChosen(int)
{
    const int item = currentIndex();
    // The number follows from the index without asking the table, and is stored before the signal
    // so that slots read the new one.
    m_lineWidthNo = item < 0 ? kNoLineWidth : GetItemNumber(item);
    emit selChange();
}

void CSelectLineWidthComboBox::DrawItem(QPainter& painter, const QRect& rect, int item, bool selected, bool disabled) const
{
    if (item < 0 || item >= count() || m_lineWidthTable == nullptr)
        return;
    const int number = GetItemNumber(item);
    // Row 0 keeps its number 0 but is drawn with the feature of the width it stands for. The table
    // is asked again because it may have shrunk since that number was set; the entry is then null.
    const int entryNo = number == 0 ? m_entryZeroLineWidthNo : number;
    const LineWidthFeature* entry = entryNo != kNoLineWidth && IsTableNo(entryNo)
        ? m_lineWidthTable->GetLineWidthFeature(static_cast<short>(entryNo))
        : nullptr;
    OwnerDrawFlags flags;
    flags.selected = selected;
    flags.disabled = disabled;
    flags.focused = true;
    flags.showName = false;
    const QPalette colors = palette();
    flags.palette = &colors;
    const QFont face = font();
    DrawLineWidthItem(painter, &face, rect, number, entry, flags);
}

// The current-line-width picker.

CSelectCurrentLineWidthComboBox::CSelectCurrentLineWidthComboBox(QWidget* parent)
    : CSelectLineWidthComboBox(parent)
{
    SetItemHeight(16);
}

CSelectCurrentLineWidthComboBox::~CSelectCurrentLineWidthComboBox() = default;

void CSelectCurrentLineWidthComboBox::SetDocument(Draw2dDocument* document)
{
    if (document == m_document)
        return;
    m_document = document;
    SetLineWidthTable(document != nullptr ? document->GetLineWidthFeatureTable() : nullptr, true);
    if (document != nullptr)
        RefreshFromDocument();
}

void CSelectCurrentLineWidthComboBox::RefreshFromDocument()
{
    if (m_document == nullptr)
        return;
    const short number = m_document->GetCurrentLineWidthNo();
    SetLineWidthNo(number);
    if (number == 0) {
        if (const LayerFeatureTable* layers = m_document->GetLayerTable())
            SetEntryZeroLineWidthNo(layers->GetLayerLineWidthNo(m_document->GetCurrentLayerID()));
    }
    update();
}

void CSelectCurrentLineWidthComboBox::OnItemChosen(int item)
{
    // With no row selected nothing goes to the document and this first signal is left out; the
    // base call still stores kNoLineWidth and signals once.
    if (m_document != nullptr && currentIndex() >= 0) {
        m_document->BeginUndoOperation(nullptr);
        // SetDocument lists the table with entry 0, so the index is the number itself.
        m_document->SetCurrentLineWidthNo(static_cast<short>(currentIndex()));
        m_document->EndUndoOperation();
        emit selChange();
    }
    CSelectLineWidthComboBox::OnItemChosen(item);
}
