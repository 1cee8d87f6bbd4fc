/*
 * Fills a drop-down list from a line-type table and keeps the chosen number apart from the list's
 * index, so that the choice can outlive a rebuild. SetLineTypeTable has to come first: without a
 * table SetLineTypeNo and SetEntryZeroLineTypeNo return 0 and change nothing. Numbers become items
 * through m_positionOfNo, and items become numbers again through GetItemTableIndex. The
 * current-type picker takes its number from the document in RefreshFromDocument and writes a
 * choice back in OnItemChosen before the base class stores it.
 */
#include "CSelectLineTypeComboBox.h"

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "LayerFeatureTable.h"
#include "LineTypeFeature.h"
#include "LineTypeFeatureTable.h"
#include "OwnerDrawItems.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Text widths as sums of cached character advances: a full table measures every name, and
// shaping each one costs a hundred times more. The names are drawn without kerning between
// their characters' advances that would matter for the list's width.
class AdvanceSum {
public:
    explicit AdvanceSum(const QFont& font)
        : m_metrics(font)
    {
    }
    // Adds one advance per code point and asks the font only the first time a character occurs; a
    // repeat in this or a later name comes from the map. Empty text gives 0.
    double Width(const QString& text)
    {
        double width = 0;
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            char32_t code = text[i].unicode();
            qsizetype length = 1;
            // A surrogate pair is one character in two units, so it is measured whole and the loop
            // skips its second half. A surrogate without its partner is measured as a single unit.
            if (QChar::isHighSurrogate(code) && i + 1 < size && text[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(text[i], text[i + 1]);
                length = 2;
            }
            auto found = m_advances.find(code);
            if (found == m_advances.end())
                found = m_advances.emplace(code, m_metrics.horizontalAdvance(text.mid(i, length))).first;
            width += found->second;
            i += length - 1;
        }
        return width;
    }

private:
    QFontMetricsF m_metrics;
    // Holds for the font of m_metrics alone. SetLineTypeTable makes a new AdvanceSum for each
    // rebuild, so a changed font starts with an empty cache.
    std::unordered_map<char32_t, double> m_advances;
};

} // namespace

CSelectLineTypeComboBox::CSelectLineTypeComboBox(QWidget* parent)
    : COwnerDrawComboBox(parent)
{
    SetDroppedWidth(kMinDroppedWidth);
}

CSelectLineTypeComboBox::~CSelectLineTypeComboBox() = default;

int CSelectLineTypeComboBox::SetLineTypeTable(const LineTypeFeatureTable* table, bool hasEntryZero)
{
    m_lineTypeTable = table;
    m_hasEntryZero = hasEntryZero;
    m_positionOfNo.clear();
    // Emptying and refilling the list moves the current index; the block keeps that from reaching
    // listeners. It lasts until the return and so covers the reselection too.
    const QSignalBlocker quiet(this);
    clear();
    int droppedWidth = kMinDroppedWidth;
    if (table != nullptr) {
        const int size = table->GetLineTypeSize();
        QStringList texts;
        texts.reserve(size);
        m_positionOfNo.reserve(static_cast<size_t>(size));
        AdvanceSum metrics(font());
        double widestName = 0;
        for (int position = 0; position < size; ++position) {
            const LineTypeFeature* lineType = table->GetAt(position);
            const short number = lineType->GetLineTypeNo();
            // emplace keeps the first position when a number occurs twice, the same one that the
            // search in TablePositionOf finds.
            m_positionOfNo.emplace(number, position);
            // Number 0 gets a fixed text instead of its name and does not count towards the width.
            // The index arithmetic relies on its entry being at table position 0.
            if (number == 0) {
                if (hasEntryZero)
                    texts.push_back(QString::fromUtf8("レイヤ線種"));
                continue;
            }
            const QString name = ToQString(lineType->GetLineTypeName());
            texts.push_back(name);
            widestName = std::max(widestName, metrics.Width(name));
        }
        insertItems(0, texts);
        // "88: " and the widest name.
        if (widestName > 0)
            droppedWidth = std::max(droppedWidth, static_cast<int>(std::ceil(metrics.Width(QStringLiteral("88: ")) + widestName)));
    }
    // With a prefix of 20.5 and a widest name of 120.3, the sum of 140.8 is rounded up to 141; a
    // sum of 90 leaves the minimum of 130.
    SetDroppedWidth(droppedWidth);
    // Reselect the number in the new list; a number the table lost leaves no selection.
    const int number = m_lineTypeNo;
    // A refused number stays in m_lineTypeNo, so it can be selected again once a later table holds
    // it.
    if (table == nullptr || !SetLineTypeNo(number))
        setCurrentIndex(-1);
    update();
    return 1;
}

int CSelectLineTypeComboBox::GetLineTypeNo() const
{
    return m_lineTypeTable != nullptr ? m_lineTypeNo : kNoLineType;
}

// Tries the remembered position first and accepts it only if the table still has the number there;
// otherwise it searches from the front. Returns -1 for a number that is absent. Callers must have
// checked m_lineTypeTable, which is used here without a null test.
int CSelectLineTypeComboBox::TablePositionOf(short lineTypeNo) const
{
    const auto found = m_positionOfNo.find(lineTypeNo);
    const int size = m_lineTypeTable->GetLineTypeSize();
    if (found != m_positionOfNo.end() && found->second < size
        && m_lineTypeTable->GetAt(found->second)->GetLineTypeNo() == lineTypeNo)
        return found->second;
    // The table changed since the list was built.
    for (int position = 0; position < size; ++position)
        if (m_lineTypeTable->GetAt(position)->GetLineTypeNo() == lineTypeNo)
            return position;
    return -1;
}

int CSelectLineTypeComboBox::SetLineTypeNo(int lineTypeNo)
{
    if (m_lineTypeTable == nullptr)
        return 0;
    if (lineTypeNo == 0 && !m_hasEntryZero)
        return 0;
    if (lineTypeNo == kNoLineType) {
        m_lineTypeNo = kNoLineType;
        setCurrentIndex(-1);
        update();
        return 1;
    }
    // For 0, the type that entry 0 stands for is looked up: if that is 3, the table must hold 3.
    // If entry 0 stands for none, 0 itself is looked up.
    const int looked = lineTypeNo == 0 && m_entryZeroLineTypeNo != kNoLineType ? m_entryZeroLineTypeNo : lineTypeNo;
    // The range test comes before the cast, since 65537 would become 1 as a short and be taken for
    // a number the table holds.
    if (looked < 0 || looked > 0x7FFE || m_lineTypeTable->GetLineTypeByNo(static_cast<short>(looked)) == nullptr)
        return 0;
    m_lineTypeNo = lineTypeNo;
    int item = -1;
    if (lineTypeNo == 0) {
        item = 0;
    } else {
        // The item of the number's own entry: names may begin one another.
        const int position = TablePositionOf(static_cast<short>(lineTypeNo));
        // Without entry 0 the items lie one below the table: position 3 is item 2, and position 0
        // gives -1, which is no item.
        item = position < 0 ? -1 : m_hasEntryZero ? position : position - 1;
    }
    // A table that grew after the list was built can yield an item past the end. The number is
    // then kept with nothing selected, and the call still succeeds.
    setCurrentIndex(item >= 0 && item < count() ? item : -1);
    update();
    return 1;
}

int CSelectLineTypeComboBox::SetEntryZeroLineTypeNo(int lineTypeNo)
{
    if (m_lineTypeTable == nullptr)
        return 0;
    const bool held = lineTypeNo >= 0 && lineTypeNo <= 0x7FFE
        && m_lineTypeTable->GetLineTypeByNo(static_cast<short>(lineTypeNo)) != nullptr;
    // A number the table lacks still returns 1; DrawItem then passes a null entry for row 0.
    m_entryZeroLineTypeNo = held ? lineTypeNo : kNoLineType;
    update();
    return 1;
}

int CSelectLineTypeComboBox::TakeSelection() const
{
    const int item = currentIndex();
    if (item == 0 && m_hasEntryZero)
        return 0;
    if (item < 0 || m_lineTypeTable == nullptr)
        return kNoLineType;
    const int index = GetItemTableIndex(item);
    if (index >= m_lineTypeTable->GetLineTypeSize())
        return m_lineTypeNo;
    return m_lineTypeTable->GetAt(index)->GetLineTypeNo();
}

void CSelectLineTypeComboBox::OnItemChosen(int)
{
    // Stored before the signal, so that a slot calling GetLineTypeNo gets the new choice. The
    // current index decides, not the argument.
    m_lineTypeNo = TakeSelection();
    emit selChange();
}

void CSelectLineTypeComboBox::DrawItem(QPainter& painter, const QRect& rect, int item, bool selected, bool disabled) const
{
    if (item < 0 || item >= count() || m_lineTypeTable == nullptr)
        return;
    // Stays 0 for entry 0 even though entry is then the type it stands for, so the drawing code
    // gets both.
    int number = 0;
    const LineTypeFeature* entry = nullptr;
    if (item == 0 && m_hasEntryZero) {
        if (m_entryZeroLineTypeNo != kNoLineType)
            entry = m_lineTypeTable->GetLineTypeByNo(static_cast<short>(m_entryZeroLineTypeNo));
    } else {
        const int index = GetItemTableIndex(item);
        if (index >= m_lineTypeTable->GetLineTypeSize())
            return;
        entry = m_lineTypeTable->GetAt(index);
        number = entry->GetLineTypeNo();
    }
    OwnerDrawFlags flags;
    flags.selected = selected;
    flags.disabled = disabled;
    flags.focused = selected;
    const QPalette colors = palette();
    // flags only points to the palette, so colors has to live until the draw call returns.
    flags.palette = &colors;
    const QFont face = font();
    DrawLineTypeItem(painter, &face, rect, number, entry, flags);
}

// The current-line-type picker.

CSelectCurrentLineTypeComboBox::CSelectCurrentLineTypeComboBox(QWidget* parent)
    : CSelectLineTypeComboBox(parent)
{
    SetItemHeight(16);
}

CSelectCurrentLineTypeComboBox::~CSelectCurrentLineTypeComboBox() = default;

void CSelectCurrentLineTypeComboBox::SetDocument(Draw2dDocument* document)
{
    if (document == m_document)
        return;
    m_document = document;
    // This reselects the number held so far; RefreshFromDocument then replaces it with the
    // document's.
    SetLineTypeTable(document != nullptr ? document->GetLineTypeFeatureTable() : nullptr, true);
    if (document != nullptr)
        RefreshFromDocument();
}

void CSelectCurrentLineTypeComboBox::RefreshFromDocument()
{
    if (m_document == nullptr)
        return;
    // Entry 0 is set up before the number because SetLineTypeNo(0) checks the type it stands for.
    // With the layer on type 3 and the document on 0, it is 3 that must be in the table.
    if (const LayerFeatureTable* layers = m_document->GetLayerTable())
        SetEntryZeroLineTypeNo(layers->GetLayerLineTypeNo(m_document->GetCurrentLayerID()));
    SetLineTypeNo(m_document->GetCurrentLineTypeNo());
    update();
}

void CSelectCurrentLineTypeComboBox::OnItemChosen(int item)
{
    // The first signal is sent when the document has the new number but before the base call below
    // stores it in m_lineTypeNo. A slot that needs the number at that moment should read it from
    // the document.
    if (m_document != nullptr) {
        m_document->BeginUndoOperation(nullptr);
        m_document->SetCurrentLineTypeNo(static_cast<short>(TakeSelection()));
        m_document->EndUndoOperation();
        emit selChange();
    }
    CSelectLineTypeComboBox::OnItemChosen(item);
}
