/*
 * Lists font families and draws each name in its own face, both in the open list and in the closed
 * box. Filling filters and sorts the families and marks symbol fonts in the item data; painting
 * later reads that mark to choose the fonts. The delegate and the box's own paint handler share
 * one row-drawing routine. A requested name is remembered separately, and it is shown with a
 * leading asterisk while no row is current.
 */
#include "CFontComboBox.h"

#include "Cp932.h"
#include "ProgramBitmaps.h"
#include "QtTextMeasurer.h"

#include <QAbstractItemDelegate>
#include <QCollator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace {

// Families the list leaves out even when they are installed.
const char* const kLeftOutFamilies[] = {"Monotype Corsiva", "CRＣ＆Ｇ流麗連綿体"};
// The face of "*" and a name not listed.
const char kFallbackFace[] = "ＭＳ ゴシック";
const char kSymbolSample[] = "AbCdEfGhIj";

// Set only on symbol families; on other rows the data is absent and reads as false.
constexpr int kSymbolRole = Qt::UserRole + 1;
constexpr int kDroppedWidth = 250;
constexpr int kMarkWidth = 16;

bool IsLeftOut(const QString& name)
{
    for (const char* family : kLeftOutFamilies)
        if (name == QString::fromUtf8(family))
            return true;
    return false;
}

// Names reach drawings as CP932 text: one that does not survive the round trip cannot be stored.
bool StoresAsCp932(const QString& name)
{
    return ToQString(FromQString(name)) == name;
}

// QFont rejects pixel sizes below 1, so a very low row still gets a valid size.
QFont FaceAtPixels(const QString& family, int pixels)
{
    QFont face(family);
    face.setPixelSize(std::max(1, pixels));
    return face;
}

} // namespace

/// Draws the rows of the open list through the combo box; every row has the same height, so the
/// list never measures its rows one by one.
class CFontComboBox::RowDelegate : public QAbstractItemDelegate {
public:
    // The combo box is the parent, so it deletes the delegate and m_combo stays valid for the
    // delegate's life.
    explicit RowDelegate(CFontComboBox* combo)
        : QAbstractItemDelegate(combo)
        , m_combo(combo)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_combo->DrawRow(*painter, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0, true);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), m_combo->GetRowHeight());
    }

private:
    CFontComboBox* m_combo;
};

CFontComboBox::CFontComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_mark(LoadProgramBitmap(IDB_PROGRAM_FONT))
{
    setItemDelegate(new RowDelegate(this));
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    // The box's width never depends on the names, which would measure them all.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
}

CFontComboBox::~CFontComboBox() = default;

// Skips families Qt reports as private to the system. The flag is true when Symbol is among the
// family's writing systems, and it later decides how GetRowLook draws the row.
std::vector<FontFamilyEntry> CFontComboBox::InstalledFamilies()
{
    std::vector<FontFamilyEntry> families;
    const QStringList names = QFontDatabase::families();
    families.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names) {
        if (QFontDatabase::isPrivateFamily(name))
            continue;
        families.push_back({name, QFontDatabase::writingSystems(name).contains(QFontDatabase::Symbol)});
    }
    return families;
}

void CFontComboBox::SetFamilySource(FontFamilySource source)
{
    m_source = std::move(source);
}

BOOL CFontComboBox::FillFontList()
{
    clear();
    const std::vector<FontFamilyEntry> families = m_source ? m_source() : InstalledFamilies();
    // Counts what the source returned, before the filter below, so it may exceed the number of
    // rows.
    m_familyCount = static_cast<int>(families.size());

    // The pointers refer into families, which must stay alive and unresized until the symbol marks
    // are set.
    std::vector<const FontFamilyEntry*> listed;
    listed.reserve(families.size());
    for (const FontFamilyEntry& family : families)
        if (!IsLeftOut(family.name) && StoresAsCp932(family.name))
            listed.push_back(&family);
    QCollator collator;
    std::stable_sort(listed.begin(), listed.end(), [&collator](const FontFamilyEntry* a, const FontFamilyEntry* b) {
        return collator.compare(a->name, b->name) < 0;
    });

    QStringList names;
    names.reserve(static_cast<qsizetype>(listed.size()));
    for (const FontFamilyEntry* family : listed)
        names.push_back(family->name);
    insertItems(0, names);
    // The list was cleared and the names went in at 0, so position i in listed is also row i.
    for (int i = 0; i < static_cast<int>(listed.size()); ++i)
        if (listed[static_cast<size_t>(i)]->symbol)
            setItemData(i, true, kSymbolRole);
    view()->setMinimumWidth(kDroppedWidth);
    return TRUE;
}

// Without a current row, name receives the last name passed to SelectFontName and the result is
// -1.
int CFontComboBox::GetSelectedFontName(CString& name) const
{
    const int index = currentIndex();
    if (index < 0) {
        name = m_fallbackName;
        return -1;
    }
    name = FromQString(itemText(index));
    return index;
}

int CFontComboBox::SelectFontName(const CString& name)
{
    // Stored even when the name is listed. The repaint is needed because an unlisted name changes
    // no index but may change the text drawn.
    m_fallbackName = name;
    update();
    const QString wanted = ToQString(name);
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) != wanted)
            continue;
        // Keeps the current row when names repeat: with the wanted name at rows 3 and 7 and 7
        // current, the search stops at 3 but returns 7.
        const int current = currentIndex();
        if (current >= 0 && itemText(current) == wanted)
            return current;
        setCurrentIndex(i);
        return i;
    }
    return -1;
}

// QFontInfo gives a pixel size even for a font set in points. A 12 pixel font gives 24, unless the
// scroll bar extent is larger.
int CFontComboBox::GetRowHeight() const
{
    const int pixels = QFontInfo(font()).pixelSize();
    return std::max(2 * pixels, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

// Text takes 0.8 of the height, so a 24 pixel row gives 19. A symbol font could not show its own
// name legibly, so the name uses the control's font and the sample, in open lists only, uses the
// symbol face. With no valid index and no remembered name the look stays empty.
CFontComboBox::RowLook CFontComboBox::GetRowLook(int index, bool dropped, int rowHeight) const
{
    RowLook look;
    const int pixels = static_cast<int>(std::lround(0.8 * rowHeight));
    if (index >= 0 && index < count()) {
        look.text = itemText(index);
        look.mark = true;
        const QFont face = FaceAtPixels(look.text, pixels);
        if (itemData(index, kSymbolRole).toBool()) {
            look.font = font();
            look.sampleFont = face;
            if (dropped)
                look.sample = QString::fromUtf8(kSymbolSample);
        } else {
            look.font = face;
        }
        return look;
    }
    if (m_fallbackName.IsEmpty())
        return look;
    look.text = QStringLiteral("*") + ToQString(m_fallbackName);
    QString family = QtTextMeasurer::ResolveFamily(CStringFromUtf8(kFallbackFace));
    if (family.isEmpty())
        family = font().family();
    look.font = FaceAtPixels(family, pixels);
    return look;
}

void CFontComboBox::DrawRow(QPainter& painter, const QRect& rect, int index, bool selected, bool dropped) const
{
    const RowLook look = GetRowLook(index, dropped, rect.height());
    // Returns before save, so the painter's state stays balanced; the background is left unpainted
    // too.
    if (look.text.isEmpty())
        return;
    const QPalette& colours = palette();
    const bool enabled = isEnabled();
    painter.save();
    painter.fillRect(rect, selected  ? colours.color(QPalette::Highlight)
                           : enabled ? colours.color(QPalette::Base)
                                     : colours.color(QPalette::Button));
    QRect textRect = rect;
    if (look.mark) {
        painter.drawPixmap(rect.topLeft(), m_mark);
        textRect.setLeft(rect.left() + kMarkWidth);
    }
    painter.setPen(selected  ? colours.color(QPalette::HighlightedText)
                   : enabled ? colours.color(QPalette::Text)
                             : colours.color(QPalette::Disabled, QPalette::Text));
    painter.setFont(look.font);
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    QRect used;
    painter.drawText(textRect, kFlags, look.text, &used);
    if (!look.sample.isEmpty()) {
        painter.setFont(look.sampleFont);
        // Moves the left edge to just past the name: with textRect starting at 16 and the name
        // ending at 95, the shift is 80 and the sample starts at 96.
        painter.drawText(textRect.adjusted(used.right() + 1 - textRect.left(), 0, 0, 0), kFlags, look.sample);
    }
    painter.restore();
}

void CFontComboBox::showPopup()
{
    // Set before the base call so that any paint during opening already sees the open state: no
    // focus highlight in the field, and the sample shown for a symbol font.
    m_dropped = true;
    QComboBox::showPopup();
    update();
}

void CFontComboBox::hidePopup()
{
    m_dropped = false;
    QComboBox::hidePopup();
    update();
}

void CFontComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style receives neither text nor icon, since DrawRow paints the field's content
    // afterwards. An index of -1 there leads to the remembered name.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawRow(painter, field, currentIndex(), hasFocus() && !m_dropped, m_dropped);
}
