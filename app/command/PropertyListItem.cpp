/*
 * Shows and edits one parameter item as a row of a property list. The row owns a copy of the item
 * and switches on its type to draw it, to pick a fitting child widget and to cast the item, so
 * type and class must agree. BeginEdit creates, fills, places and shows the widget;
 * ApplyEditorValue later writes its content into the item, and DestroyEditor removes it. Values
 * edited in a dialog take another path: EditWithDialog leaves the row alone and returns a changed
 * clone. The command variant adds two modifier fields that travel with copies.
 */
#include "PropertyListItem.h"

#include "CPropertyListWnd.h"
#include "ColorFeatureTable.h"
#include "ColorParameterItem.h"
#include "Cp932.h"
#include "DialogService.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawComponentParameterItem.h"
#include "DrawingFeatureBase.h"
#include "DrawingParameterItem.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "Image2dFeature.h"
#include "IntegerParameterItem.h"
#include "LayerFeatureTable.h"
#include "LayerParameterItem.h"
#include "LineTypeFeatureTable.h"
#include "LineTypeParameterItem.h"
#include "LineWidthFeatureTable.h"
#include "LineWidthParameterItem.h"
#include "ListParameterItem.h"
#include "MainWindowCommands.h"
#include "MultiParameterItem.h"
#include "NumberTextReaders.h"
#include "OwnerDrawItems.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "PropertyListComboBox.h"
#include "PropertyListPicker.h"
#include "ScaleParameterItem.h"
#include "SettingParameterItem.h"
#include "TextParameterItem.h"

#include "BalloonSetting.h"
#include "DimensionSetting.h"
#include "GeneralFeatureSetting.h"
#include "HatchSetting.h"
#include "ImageSetting.h"
#include "LeadSetting.h"
#include "OleObjectSetting.h"
#include "PointMarkerSetting.h"
#include "TextSetting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(PropertyListItem, CObject)
IMPLEMENT_DYNCREATE(CommandPropertyListItem, PropertyListItem)

namespace {

// The id is stored as a dynamic property of the widget, so any QWidget can carry one without a
// class of its own.
constexpr char kControlIdProperty[] = "kv2ControlId";

// Whether the point of the edit box lies right of the end of its text.
bool IsPastTextEnd(QLineEdit& edit, const QPoint& point)
{
    const int end = static_cast<int>(edit.text().size());
    // cursorPositionAt gives the nearest position, so a click on the right half of the last
    // character also yields the end. The cursor rectangle below tells that case from a click
    // beside the text.
    if (edit.cursorPositionAt(point) < end)
        return false;
    // The cursor has to stand at the end for its rectangle to mark where the text stops. This
    // moves the cursor of the edit box, so the caller must set the position or selection
    // afterwards.
    edit.setCursorPosition(end);
    return point.x() > edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}
/// The command posted to the main window after the setting dialog's result 100.
constexpr UINT ID_USER_HATCH_SETTING = 34665;
constexpr int kDialogResultHatchSetting = 100;
constexpr int kArrowWidth = 15;
constexpr int kArrowHeight = 16;
constexpr int kIndentPerLevel = 10;
// The same limit as in the point items, used to recognise a typed point that repeats the last one.
constexpr double kPointTolerance = 1e-7;

QImage LoadArrow(const char* path)
{
    // The conversion gives each pixel an alpha channel; without it the value 0 written below could
    // not mean transparent. A picture that fails to load has no pixels, so the loops do nothing.
    QImage image = QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte: opaque green 0xFF00FF00 becomes 0x00FF00 and matches.
            if ((image.pixel(x, y) & 0xFFFFFF) == 0x00FF00)
                image.setPixel(x, y, 0);
        }
    }
    return image;
}

QString Q(const CString& text)
{
    return ToQString(text);
}

CString Japanese(const char* utf8)
{
    return CStringFromUtf8(utf8);
}

/// The two alternative arrows, with the pure green of their pictures made transparent.
const QImage& ArrowImage(int index)
{
    // Both pictures are loaded at the first call and kept from then on. The index is not checked
    // and must be 0 (left) or 1 (right).
    static const QImage arrows[2] = {
        LoadArrow(":/kv2/PropertyListArrowLeft.png"),
        LoadArrow(":/kv2/PropertyListArrowRight.png"),
    };
    return arrows[index];
}

/// The arrow as a shape in one colour (the selected row's arrows).
QImage MonochromeArrow(int index, const QColor& color)
{
    // This is a copy; writing its pixels detaches it from the cached picture, which keeps its own
    // colours.
    QImage shape = ArrowImage(index);
    for (int y = 0; y < shape.height(); ++y) {
        for (int x = 0; x < shape.width(); ++x) {
            // Transparent pixels are skipped so that only the arrow itself takes the colour, not
            // its whole rectangle.
            if (qAlpha(shape.pixel(x, y)) != 0)
                shape.setPixel(x, y, color.rgba());
        }
    }
    return shape;
}

void SetControlId(QWidget* window, int id)
{
    SetPropertyListControlId(window, id);
}

/// The drop-down's own height when closed.
int ClosedHeight(QWidget* window)
{
    return window->sizeHint().height();
}

/// The widest option text plus a vertical scroll bar, as the list's dropped width.
void SetDroppedWidth(QComboBox* combo)
{
    // The width is measured with the font of the drop-down, so the font must be set and the
    // entries filled before this is called.
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (int index = 0; index < combo->count(); ++index)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(index)));
    combo->view()->setMinimumWidth(widest + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

/// The text with the full-width forms and the ideographic comma in their plain forms.
CString PlainPointText(const CString& text)
{
    CString plain = ConvertToHalfWidth(text);
    plain.Replace(Japanese("、"), ",");
    return plain;
}

/// 1 when the text holds two coordinates: a comma or the polar mark.
int IsPointText(const CString& text)
{
    // "10,20" and "5<45" count as points, "10" does not.
    const CString plain = PlainPointText(text);
    return plain.Find(',') >= 0 || plain.Find('<') >= 0 ? 1 : 0;
}

int ReadPoint(const CString& text, gp_Pnt2d& point)
{
    // A single number is turned away here and never reaches the evaluator. The relative and polar
    // results are received only because the call needs them.
    if (!IsPointText(text))
        return 0;
    int relative = 0;
    int polar = 0;
    return EvaluatePointText(text, point, relative, polar);
}

} // namespace

void SetPropertyListControlId(QWidget* window, int id)
{
    window->setProperty(kControlIdProperty, id);
}

int IsIncompletePointText(const CString& text)
{
    // A lone number such as "12" is incomplete, since its second coordinate is missing; "12,5"
    // already has its separator and is not.
    const CString plain = PlainPointText(text);
    return !IsPointText(plain) && IsNumberText(plain) ? 1 : 0;
}

int GetPropertyListControlId(const QWidget* window)
{
    if (window == nullptr)
        return 0;
    // A widget that was never given an id yields 0, the same as a null widget.
    return window->property(kControlIdProperty).toInt();
}

PropertyListItem::PropertyListItem()
    : m_item(nullptr), m_previousMark(0), m_nextMark(0), m_level(0), m_header(0), m_selected(0), m_list(nullptr)
{
}

PropertyListItem::~PropertyListItem()
{
    // Only the item is deleted. The editor is a child widget of the list, and a clone may refer to
    // it as well, so it is removed through DestroyEditor instead.
    delete m_item;
}

int PropertyListItem::GetType() const
{
    // A row without an item reports the base type, which sends the type switches to their default
    // branch.
    return m_item != nullptr ? m_item->GetType() : ParameterItemTypeBase;
}

CString PropertyListItem::GetCaption() const
{
    if (m_item == nullptr)
        return m_caption;
    const CString& name = m_item->GetName();
    // An optional item named "Offset" reads "(Offset)". The empty name is excluded, as it would
    // otherwise show as "()".
    if (!name.IsEmpty() && m_item->IsOptional())
        return CString("(") + name + CString(")");
    return name;
}

CString PropertyListItem::GetValueText() const
{
    CString text;
    if (m_header || m_item == nullptr)
        return text;
    // The format takes one count and is shared by the pick lists, the groups and the sequence
    // lists without an open selection.
    const CString selected = Japanese("(選択数 : %d)");
    switch (m_item->GetType()) {
    case ParameterItemTypeDouble:
        return static_cast<const DoubleParameterItem*>(m_item)->GetValueText();
    case ParameterItemTypeLength:
        return static_cast<const LengthParameterItem*>(m_item)->GetDisplayValueText();
    case ParameterItemTypeAngle:
        return static_cast<const AngleParameterItem*>(m_item)->GetDisplayValueText();
    case ParameterItemTypeInteger:
        return static_cast<const IntegerParameterItem*>(m_item)->GetValueText();
    case ParameterItemTypeText:
        static_cast<const TextParameterItem*>(m_item)->GetText(text);
        return text;
    case ParameterItemTypeList: {
        const auto* list = static_cast<const ListParameterItem*>(m_item);
        int selection = -1;
        // An item without a selection leaves the text empty.
        if (list->GetSelection(selection))
            text = list->GetOptionText(selection);
        return text;
    }
    case ParameterItemTypeScale:
        return static_cast<const ScaleParameterItem*>(m_item)->GetValueText();
    case ParameterItemTypePoint:
        return static_cast<const PointParameterItem*>(m_item)->GetValueText();
    case ParameterItemTypePointArray:
        // The row shows only the count, such as "3 :", and MoveEditor leaves room for it beside
        // the edit box.
        text.Format("%d :", static_cast<const PointArrayParameterItem*>(m_item)->GetPointCount());
        return text;
    case ParameterItemTypeFeatureList:
    case ParameterItemTypeFeatureSequence: {
        const auto* picks = static_cast<const FeaturePickArrayItem*>(m_item);
        if (!picks->IsEmpty() && picks->GetFeatureCount() > 0)
            text.Format(selected, picks->GetFeatureCount());
        return text;
    }
    case ParameterItemTypeFeatureSequenceList: {
        const auto* list = static_cast<const FeatureSequenceListParameterItem*>(m_item);
        const int sequences = list->GetSequenceCount();
        // An open last sequence is shown apart from the finished ones: three sequences, the last
        // one open with 5 picks, give the counts 2 and 5. When the last one is finished or still
        // has no picks, the total 3 is shown alone.
        if (sequences > 0 && !list->IsLastSequenceFinished() && list->GetLastSequenceCount() > 0)
            text.Format(Japanese("(選択数 : %d %d)"), sequences - 1, list->GetLastSequenceCount());
        else if (sequences > 0)
            text.Format(selected, sequences);
        return text;
    }
    case ParameterItemTypeFeatureGroup: {
        const auto* group = static_cast<const FeatureGroupParameterItem*>(m_item);
        if (!group->IsEmpty() && group->GetFeatureCount() > 0)
            text.Format(selected, group->GetFeatureCount());
        return text;
    }
    case ParameterItemTypeLayer: {
        const auto* layer = static_cast<const LayerParameterItem*>(m_item);
        int layerId = 0;
        if (!layer->GetLayerId(layerId))
            return text;
        const Draw2dDocument* document = layer->GetDocument();
        const LayerFeatureTable* table = document != nullptr ? document->GetLayerTable() : nullptr;
        // The table is asked first, so an entry with id 0 shows its own name. Only an id 0 without
        // an entry reads as "none", and other unknown ids leave the cell empty.
        if (table != nullptr && table->GetLayerFeature(layerId) != nullptr)
            return table->GetLayerName(layerId);
        if (layerId == 0)
            return Japanese("(なし)");
        return text;
    }
    case ParameterItemTypeDrawing: {
        const DrawingFeatureBase* drawing = nullptr;
        int value = 0;
        // A filled item may still carry a null drawing, hence the second test before the name is
        // read.
        if (static_cast<const DrawingParameterItem*>(m_item)->GetDrawing(drawing, value) && drawing != nullptr)
            text = drawing->GetDrawingName();
        return text;
    }
    case ParameterItemTypeDrawComponent: {
        const auto* component = static_cast<const DrawComponentParameterItem*>(m_item);
        int defineId = -1;
        const DrawComponent2dFeatureDefineTable* table = component->GetDefineTable();
        // The id can refer to a definition that the table does not hold, so its existence is
        // tested before the name is asked for.
        if (component->GetDefineId(defineId) && table != nullptr && table->IsComponentIdExists(defineId))
            text = table->GetComponentDefineName(defineId);
        return text;
    }
    case ParameterItemTypeMulti:
        return static_cast<const MultiParameterItem*>(m_item)->GetValueText();
    default:
        return text;
    }
}

int PropertyListItem::IsEditable() const
{
    // A row without an item counts as editable, yet CreateEditor gives it no editor.
    return m_item != nullptr ? m_item->IsEditable() : 1;
}

int PropertyListItem::HasFinishedValue() const
{
    if (m_item == nullptr || m_item->IsEmpty())
        return 0;
    // Items that collect several picks or points are filled before the user is done, so their
    // finished flag decides. For the other types a value that is present is complete.
    switch (m_item->GetType()) {
    case ParameterItemTypePointArray:
        return static_cast<const PointArrayParameterItem*>(m_item)->IsFinished();
    case ParameterItemTypeFeatureList:
    case ParameterItemTypeFeatureSequence:
        return static_cast<const FeaturePickArrayItem*>(m_item)->IsFinished();
    case ParameterItemTypeFeatureSequenceList:
        return static_cast<const FeatureSequenceListParameterItem*>(m_item)->IsFinished();
    default:
        return 1;
    }
}

QRect PropertyListItem::CaptionTextRect(const QRect& rect) const
{
    const bool arrows = m_list != nullptr && m_list->IsArrowsShown();
    QRect text = rect;
    // With arrows shown, 15 pixels are kept free on both sides whether or not this row has a mark,
    // so the captions of all rows line up.
    text.setLeft(rect.left() + (arrows ? kArrowWidth : 2));
    if (arrows)
        text.setRight(rect.right() - kArrowWidth);
    return text;
}

void PropertyListItem::SelectCaptionFont(QPainter& dc) const
{
    if (m_list == nullptr)
        return;
    // Drawing and measuring both choose the font here; a bold caption measured in the normal font
    // would come out too narrow.
    if (m_header || (m_list->IsBoldWhenValued() && HasFinishedValue()))
        dc.setFont(m_list->GetBoldFont());
}

void PropertyListItem::DrawCaption(QPainter& dc, const QRect& rect)
{
    // The saved state brings back the font that SelectCaptionFont may change, so the value cell is
    // not drawn in bold.
    dc.save();
    const CString caption = GetCaption();
    if (m_list != nullptr && m_list->IsArrowsShown()) {
        // Centres the arrow in the row: a height of 20 leaves 2 pixels above a 16 pixel arrow.
        const int top = rect.top() + (rect.height() - kArrowHeight) / 2;
        const QColor highlightText = m_list->palette().color(QPalette::HighlightedText);
        auto arrow = [&](int index) {
            return m_selected ? MonochromeArrow(index, highlightText) : ArrowImage(index);
        };
        if (m_previousMark)
            dc.drawImage(rect.left(), top, arrow(0));
        if (m_nextMark) {
            // Without a caption the right arrow sits directly after the space of the left one, at
            // offset 15, instead of at the far edge of the cell.
            const int left = caption.IsEmpty() ? rect.left() + kArrowWidth : rect.left() + rect.width() - kArrowWidth;
            dc.drawImage(left, top, arrow(1));
        }
    }
    SelectCaptionFont(dc);
    dc.drawText(CaptionTextRect(rect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Q(caption));
    dc.restore();
}

void PropertyListItem::DrawValue(QPainter& dc, const QRect& rect)
{
    if (m_header || m_item == nullptr)
        return;
    // Table values are drawn as every list shows them; a row that cannot be edited is greyed.
    OwnerDrawFlags flags;
    flags.disabled = !IsEditable();
    flags.fillBackground = false;
    // The flags keep a pointer to this local palette, so it has to live until the drawing calls
    // below have returned.
    const QPalette colors = m_list != nullptr ? m_list->palette() : QPalette();
    flags.palette = m_list != nullptr ? &colors : nullptr;
    CString text;
    switch (m_item->GetType()) {
    case ParameterItemTypeColor: {
        const auto* color = static_cast<const ColorParameterItem*>(m_item);
        short number = 0;
        // An item without a colour number leaves the cell blank.
        if (!color->GetColorNo(number))
            return;
        // Number 0 is the by-layer colour: no entry of its own.
        const ColorFeatureTable* table = color->GetColorTable();
        const ColorFeature* entry = nullptr;
        // The number is checked against the table size before the lookup; a number outside it is
        // drawn with a null entry.
        if (number > 0 && table != nullptr && number < table->GetColorSize())
            entry = table->GetColor(number);
        DrawColorItem(dc, nullptr, rect, number, entry, flags);
        return;
    }
    case ParameterItemTypeLineType: {
        const auto* lineType = static_cast<const LineTypeParameterItem*>(m_item);
        short number = 0;
        if (!lineType->GetLineTypeNo(number))
            return;
        const LineTypeFeatureTable* table = lineType->GetLineTypeTable();
        DrawLineTypeItem(dc, nullptr, rect, number, table != nullptr ? table->GetLineTypeByNo(number) : nullptr, flags);
        return;
    }
    case ParameterItemTypeLineWidth: {
        const auto* lineWidth = static_cast<const LineWidthParameterItem*>(m_item);
        short number = 0;
        double width = 0;
        if (!lineWidth->GetLineWidth(number, width))
            return;
        const LineWidthFeatureTable* table = lineWidth->GetLineWidthTable();
        const LineWidthFeature* entry = nullptr;
        // Index 0 is left out here as well, so the drawing call receives the number 0 with a null
        // entry.
        if (number > 0 && table != nullptr && number < table->GetLineWidthSize())
            entry = table->GetLineWidthFeature(number);
        flags.showName = false;
        DrawLineWidthItem(dc, nullptr, rect, number, entry, flags);
        return;
    }
    // The values of these types have no text form in the row.
    case ParameterItemTypeSetting:
    case ParameterItemTypeImageSetting:
    case ParameterItemTypeFilePath:
        return;
    default:
        text = GetValueText();
        break;
    }
    if (text.IsEmpty())
        return;
    dc.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Q(text));
}

QRect PropertyListItem::MeasureCaption(QPainter& dc, const QRect& rect)
{
    const CString caption = GetCaption();
    if (caption.IsEmpty())
        return QRect();
    dc.save();
    SelectCaptionFont(dc);
    const QRect text = CaptionTextRect(rect);
    // Starting from zero width without clipping gives the full extent of the text, even where it
    // is wider than the cell.
    const QRect needed = dc.boundingRect(QRect(text.left(), text.top(), 0, text.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, Q(caption));
    dc.restore();
    return needed;
}

QRect PropertyListItem::MeasureValue(QPainter& dc, const QRect& rect)
{
    const CString text = GetValueText();
    // Colours, line types and line widths have no value text, so they measure as an empty
    // rectangle although DrawValue paints them.
    if (text.IsEmpty())
        return QRect();
    const QRect cell = rect.adjusted(2, 0, 0, 0);
    return dc.boundingRect(QRect(cell.left(), cell.top(), 0, cell.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, Q(text));
}

int PropertyListItem::BeginEdit(const QRect& valueRect)
{
    if (!IsEditable())
        return 0;
    // Any earlier editor goes first, so that the row never holds two.
    DestroyEditor();
    if (CreateEditor() == nullptr)
        return 0;
    // Filling must come before placing: the component drop-down gets its entries here, and
    // MoveEditor uses their number and width. Showing the widget last avoids a visible jump.
    FillEditor();
    MoveEditor(valueRect);
    m_editor->show();
    return 1;
}

QWidget* PropertyListItem::CreateEditor()
{
    // The editor becomes a child of the list, so a row that belongs to no list cannot have one.
    // Headers and rows without an item have nothing to edit.
    if (m_header || m_item == nullptr || !IsEditable() || m_list == nullptr)
        return nullptr;
    QWidget* editor = nullptr;
    auto editBox = [this] {
        auto* edit = new QLineEdit(m_list);
        edit->setFrame(false);
        SetControlId(edit, PROPERTY_LIST_EDIT_ID);
        return edit;
    };
    auto button = [this] {
        auto* dots = new QToolButton(m_list);
        dots->setText(QStringLiteral("..."));
        SetControlId(dots, PROPERTY_LIST_BUTTON_ID);
        return dots;
    };
    auto picker = [this](PropertyListPicker::Kind kind) {
        // The picker and its widget are two views of one object: the row keeps the QWidget and
        // gets back to the picker interface by dynamic_cast.
        QWidget* window = PropertyListPicker::Create(kind, m_list)->GetWidget();
        SetControlId(window, PROPERTY_LIST_DROPDOWN_ID);
        return window;
    };
    switch (m_item->GetType()) {
    case ParameterItemTypeDouble:
    case ParameterItemTypeLength:
    case ParameterItemTypeAngle:
    case ParameterItemTypeInteger:
    case ParameterItemTypeScale:
    case ParameterItemTypePoint:
    case ParameterItemTypePointArray:
    case ParameterItemTypeMulti:
        editor = editBox();
        break;
    case ParameterItemTypeText:
        // A text of several lines does not fit into the row, so it gets the button and is edited
        // through EditWithDialog.
        if (static_cast<const TextParameterItem*>(m_item)->IsMultiLine())
            editor = button();
        else
            editor = editBox();
        break;
    case ParameterItemTypeList: {
        auto* combo = new PropertyListComboBox(m_list);
        const auto* list = static_cast<const ListParameterItem*>(m_item);
        // The options go in unsorted, so the position in the drop-down is the selection index that
        // FillEditor and ApplyEditorValue exchange with the item.
        for (int index = 0; index < list->GetOptionCount(); ++index)
            combo->addItem(Q(list->GetOptionText(index)));
        SetControlId(combo, PROPERTY_LIST_DROPDOWN_ID);
        editor = combo;
        break;
    }
    case ParameterItemTypeDrawComponent: {
        // This drop-down stays empty here; FillEditor adds its entries from the definition table.
        auto* combo = new PropertyListComboBox(m_list);
        SetControlId(combo, PROPERTY_LIST_DROPDOWN_ID);
        editor = combo;
        break;
    }
    case ParameterItemTypeColor: {
        QWidget* window = picker(PropertyListPicker::PickerColor);
        // The table is handed over at creation, before FillEditor sets a number that refers to it.
        dynamic_cast<PropertyListPicker*>(window)->SetColorTable(static_cast<const ColorParameterItem*>(m_item)->GetColorTable());
        editor = window;
        break;
    }
    case ParameterItemTypeLineType: {
        const auto* lineType = static_cast<const LineTypeParameterItem*>(m_item);
        QWidget* window = picker(PropertyListPicker::PickerLineType);
        dynamic_cast<PropertyListPicker*>(window)->SetLineTypeTable(lineType->GetLineTypeTable(), lineType->GetPickerMode());
        editor = window;
        break;
    }
    case ParameterItemTypeLineWidth: {
        const auto* lineWidth = static_cast<const LineWidthParameterItem*>(m_item);
        QWidget* window = picker(PropertyListPicker::PickerLineWidth);
        dynamic_cast<PropertyListPicker*>(window)->SetLineWidthTable(lineWidth->GetLineWidthTable(), lineWidth->GetPickerMode());
        editor = window;
        break;
    }
    case ParameterItemTypeLayer:
        editor = picker(PropertyListPicker::PickerLayer);
        break;
    case ParameterItemTypeDrawing:
        editor = picker(PropertyListPicker::PickerDrawing);
        break;
    case ParameterItemTypeSetting:
    case ParameterItemTypeImageSetting:
        editor = button();
        break;
    // Types without an editor in the row, such as the feature picks, leave before m_editor is
    // touched.
    default:
        return nullptr;
    }
    // The widget stays hidden until BeginEdit has filled and placed it.
    editor->hide();
    editor->setFont(m_list->font());
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Drop-down entries are as high as a row less two pixels.
        for (int index = 0; index < combo->count(); ++index)
            combo->setItemData(index, QSize(0, m_list->GetRowHeight() - 2), Qt::SizeHintRole);
    }
    m_editor = editor;
    return editor;
}

void PropertyListItem::DestroyEditor()
{
    // The member is cleared before the widget is hidden. Hiding can move the focus, and a handler
    // that runs then already finds the row without an editor.
    QWidget* editor = m_editor;
    m_editor = nullptr;
    if (editor == nullptr)
        return;
    // The editor may be the one whose key or focus handler is running.
    editor->hide();
    editor->deleteLater();
}

void PropertyListItem::FillEditor()
{
    if (m_editor == nullptr || m_item == nullptr)
        return;
    const int type = m_item->GetType();
    if (auto* edit = qobject_cast<QLineEdit*>(m_editor.data())) {
        // A point list starts with an empty box, because each commit appends one new point instead
        // of changing the old ones.
        edit->setText(type == ParameterItemTypePointArray ? QString() : Q(GetValueText()));
        return;
    }
    // Pickers are tested before plain drop-downs, since a picker can be a QComboBox too and would
    // otherwise fall through to the code below without being filled.
    if (auto* pickerWindow = dynamic_cast<PropertyListPicker*>(m_editor.data())) {
        PropertyListPicker& picker = *pickerWindow;
        switch (type) {
        case ParameterItemTypeColor: {
            const auto* color = static_cast<const ColorParameterItem*>(m_item);
            short number = 0;
            picker.SetMode(color->GetPickerMode());
            picker.SetEntryZeroNo(PropertyListPicker::kNoNumber);
            // An item without a colour hands over kNoNumber, which ApplyEditorValue reads back as
            // a request to clear the item.
            picker.SetNumber(color->GetColorNo(number) ? number : PropertyListPicker::kNoNumber);
            break;
        }
        case ParameterItemTypeLineType: {
            const auto* lineType = static_cast<const LineTypeParameterItem*>(m_item);
            short number = 0;
            picker.SetEntryZeroNo(PropertyListPicker::kNoNumber);
            picker.SetNumber(lineType->GetLineTypeNo(number) ? number : PropertyListPicker::kNoNumber);
            break;
        }
        case ParameterItemTypeLineWidth: {
            const auto* lineWidth = static_cast<const LineWidthParameterItem*>(m_item);
            short number = 0;
            double width = 0;
            picker.SetEntryZeroNo(PropertyListPicker::kNoNumber);
            picker.SetNumber(lineWidth->GetLineWidth(number, width) ? number : PropertyListPicker::kNoNumber);
            break;
        }
        case ParameterItemTypeLayer: {
            const auto* layer = static_cast<const LayerParameterItem*>(m_item);
            int layerId = -1;
            // Only the five low bits of the list mode count, and they move up by one: 3 becomes 6,
            // and 0x21 loses its high bit and becomes 2.
            picker.SetMode((layer->GetListMode() & 0x1F) * 2);
            picker.SetDocument(layer->GetDocument());
            // For layers the mark for "nothing chosen" is -1 and not kNoNumber; IsEditorEmpty and
            // ApplyEditorValue follow the same rule.
            picker.SetNumber(layer->GetLayerId(layerId) ? layerId : -1);
            break;
        }
        case ParameterItemTypeDrawing: {
            const auto* drawingItem = static_cast<const DrawingParameterItem*>(m_item);
            const DrawingFeatureBase* drawing = nullptr;
            int value = 0;
            // Two bits are kept here and moved up by one, so 3 becomes 6 and 5 becomes 2.
            picker.SetMode((drawingItem->GetListMode() & 3) * 2);
            picker.SetDocument(drawingItem->GetDocument());
            drawingItem->GetDrawing(drawing, value);
            picker.SetSelectedDrawing(drawing, value);
            break;
        }
        default:
            break;
        }
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(m_editor.data());
    if (combo == nullptr)
        return;
    if (type == ParameterItemTypeList) {
        int selection = -1;
        // Index -1 leaves the drop-down without a current entry, which ApplyEditorValue takes as
        // clearing.
        combo->setCurrentIndex(static_cast<const ListParameterItem*>(m_item)->GetSelection(selection) ? selection : -1);
    } else if (type == ParameterItemTypeDrawComponent) {
        const auto* component = static_cast<const DrawComponentParameterItem*>(m_item);
        // Filling may happen more than once for the same widget, so the old entries go first to
        // avoid duplicates.
        combo->clear();
        const DrawComponent2dFeatureDefineTable* table = component->GetDefineTable();
        std::vector<std::pair<QString, int>> entries;
        // Without a table the loop does not run and the drop-down stays empty.
        for (int index = 0; table != nullptr && index < table->GetComponentDefineCount(); ++index) {
            const long id = table->GetComponentDefineID(index);
            entries.emplace_back(Q(table->GetComponentDefineName(id)), static_cast<int>(id));
        }
        // Sorting by name breaks the link between position and table index, so each entry carries
        // its definition id as item data, and that id is used for reading back.
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
        for (const auto& [name, id] : entries)
            combo->addItem(name, id);
        // The entries are new, so they need the height that CreateEditor gives to the entries it
        // finds. A row of 20 pixels gives 18, which is also the value used without a list.
        for (int index = 0; index < combo->count(); ++index)
            combo->setItemData(index, QSize(0, m_list != nullptr ? m_list->GetRowHeight() - 2 : 18), Qt::SizeHintRole);
        int defineId = -1;
        // findData returns -1 for an id that is not among the entries, so an unknown definition
        // shows no selection.
        combo->setCurrentIndex(component->GetDefineId(defineId) ? combo->findData(defineId) : -1);
    }
}

void PropertyListItem::MoveEditor(const QRect& valueRect)
{
    if (m_editor == nullptr)
        return;
    const int type = GetType();
    if (auto* edit = qobject_cast<QLineEdit*>(m_editor.data())) {
        QRect rect = valueRect;
        // The box starts five average characters further right, so the point count drawn in the
        // cell stays readable beside it.
        if (type == ParameterItemTypePointArray)
            rect.setLeft(rect.left() + 5 * QFontMetrics(edit->font()).averageCharWidth());
        edit->setGeometry(rect);
        return;
    }
    if (qobject_cast<QToolButton*>(m_editor.data()) != nullptr) {
        // The button is a square at the right end of the cell: a cell from x 100, 200 wide and 20
        // high, puts it at x 280.
        const int side = valueRect.height();
        m_editor->setGeometry(valueRect.left() + valueRect.width() - side, valueRect.top(), side, side);
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(m_editor.data());
    if (combo == nullptr)
        return;
    // The drop-down keeps its natural height, which may differ from the row height; the placements
    // below are built on it.
    const int height = ClosedHeight(combo);
    if (type == ParameterItemTypeDrawComponent) {
        combo->setGeometry(valueRect.left(), valueRect.top(), valueRect.width(), height);
        // The list opens with all its entries visible, and at least 1 is passed even when there
        // are none.
        combo->setMaxVisibleItems(std::max(1, combo->count()));
        SetDroppedWidth(combo);
        return;
    }
    // Centres the drop-down on the row: top 40, row height 20 and a closed height of 24 give y 38,
    // so it may stand out a little above and below.
    combo->setGeometry(valueRect.left(), valueRect.top() + valueRect.height() / 2 - height / 2, valueRect.width(), height);
    if (type == ParameterItemTypeList || type == ParameterItemTypeLineType || type == ParameterItemTypeLineWidth)
        combo->setMaxVisibleItems(std::max(1, combo->count()));
    if (type == ParameterItemTypeList)
        SetDroppedWidth(combo);
}

int PropertyListItem::ActivateEditor(const QPoint* point)
{
    if (m_editor == nullptr)
        return 0;
    if (auto* edit = qobject_cast<QLineEdit*>(m_editor.data())) {
        // The focus comes first, and the click then decides about cursor and selection. Without a
        // point the edit box only takes the focus.
        edit->setFocus(Qt::MouseFocusReason);
        if (point != nullptr && m_list != nullptr) {
            // The click is given in the coordinates of the list, the parent of the edit box, and
            // must be mapped before it is compared with the text.
            const QPoint local = edit->mapFrom(m_list, *point);
            // A click beside the text, on no character, takes the whole value, so that typing
            // replaces it.
            if (IsPastTextEnd(*edit, local))
                edit->selectAll();
            else
                edit->setCursorPosition(edit->cursorPositionAt(local));
        }
        return 1;
    }
    // A single click thus both focuses and opens a drop-down, while a button only gets the focus.
    m_editor->setFocus(Qt::MouseFocusReason);
    if (auto* picker = dynamic_cast<PropertyListPicker*>(m_editor.data()))
        picker->ShowDropDown();
    else if (auto* combo = qobject_cast<QComboBox*>(m_editor.data()))
        combo->showPopup();
    return 1;
}

void PropertyListItem::FocusEditor()
{
    if (m_editor == nullptr)
        return;
    // Unlike ActivateEditor this opens no list, and in an edit box it selects the whole text so
    // that typing replaces it.
    m_editor->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(m_editor.data()))
        edit->selectAll();
}

void PropertyListItem::EditRefused()
{
    // A refused text stays for correction, wholly selected.
    FocusEditor();
}

// Writes the content of the editor into the item. 1 means that the row can be left, also where
// nothing had to be written; 0 means that the value was not taken. A refused text is selected
// again through EditRefused, and a refused choice gets the focus back.
int PropertyListItem::ApplyEditorValue()
{
    if (m_editor == nullptr || m_item == nullptr)
        return 0;
    const int type = m_item->GetType();
    auto* edit = qobject_cast<QLineEdit*>(m_editor.data());
    // Editors other than an edit box yield an empty text here, so each text branch tests edit
    // before it takes an empty text as clearing.
    const CString text = edit != nullptr ? FromQString(edit->text()) : CString();
    auto refused = [this] {
        EditRefused();
        return 0;
    };
    switch (type) {
    case ParameterItemTypeDouble:
    case ParameterItemTypeLength:
    case ParameterItemTypeAngle: {
        if (edit == nullptr)
            return 0;
        // An empty box is a valid entry that clears the item, so it is handled before the
        // evaluator sees the text.
        if (text.IsEmpty()) {
            m_item->Clear();
            return 1;
        }
        double value = 0;
        if (!EvaluateNumberText(text, value))
            return refused();
        // Lengths and angles are written through the same cast, so their classes must stay derived
        // from DoubleParameterItem.
        return static_cast<DoubleParameterItem*>(m_item)->SetValue(value);
    }
    case ParameterItemTypeInteger: {
        if (edit == nullptr)
            return 0;
        if (text.IsEmpty()) {
            m_item->Clear();
            return 1;
        }
        int value = 0;
        // Integers have an evaluator of their own, and a text that it rejects leaves the item as
        // it was.
        if (!EvaluateIntegerText(text, value))
            return refused();
        return static_cast<IntegerParameterItem*>(m_item)->SetValue(value);
    }
    case ParameterItemTypeText: {
        auto* textItem = static_cast<TextParameterItem*>(m_item);
        // A text of several lines changes only through its dialog, so there is nothing to read and
        // the commit succeeds.
        if (textItem->IsMultiLine() || edit == nullptr)
            return 1;
        if (text.IsEmpty()) {
            m_item->Clear();
            return 1;
        }
        return textItem->SetText(text) ? 1 : refused();
    }
    case ParameterItemTypeList: {
        auto* combo = qobject_cast<QComboBox*>(m_editor.data());
        if (combo == nullptr)
            return 0;
        if (combo->currentIndex() < 0) {
            m_item->Clear();
            return 1;
        }
        // The current position can be passed on as it is, since the options were added in the
        // order of the item.
        if (static_cast<ListParameterItem*>(m_item)->SetSelection(combo->currentIndex()))
            return 1;
        combo->setFocus();
        return 0;
    }
    case ParameterItemTypeScale: {
        if (edit == nullptr)
            return 0;
        if (text.IsEmpty()) {
            m_item->Clear();
            return 1;
        }
        double x = 0;
        double y = 0;
        // SetScale runs only when both numbers could be read; a pair refused by either step leaves
        // the text for correction.
        if (!EvaluatePairText(text, x, y) || !static_cast<ScaleParameterItem*>(m_item)->SetScale(x, y))
            return refused();
        return 1;
    }
    case ParameterItemTypePoint: {
        if (edit == nullptr)
            return 0;
        if (text.IsEmpty()) {
            m_item->Clear();
            return 1;
        }
        gp_Pnt2d point;
        // A single number is refused here too, because ReadPoint requires a separator.
        if (!ReadPoint(text, point))
            return refused();
        return static_cast<PointParameterItem*>(m_item)->SetPoint(point);
    }
    case ParameterItemTypePointArray: {
        if (edit == nullptr)
            return 0;
        // In contrast to the other types an empty box does not clear the item: it adds no point
        // and keeps those already entered.
        if (text.IsEmpty())
            return 1;
        gp_Pnt2d point;
        auto* points = static_cast<PointArrayParameterItem*>(m_item);
        gp_Pnt2d last;
        // With (5, 5) as the last point, typing 5,5 again is refused. An empty list has no last
        // point, so the comparison is skipped and the first point goes straight to AddPoint, which
        // tests the distance to its last point itself.
        if (!ReadPoint(text, point) || (points->GetLastPoint(last) && last.Distance(point) <= kPointTolerance) || !points->AddPoint(point))
            return refused();
        return 1;
    }
    case ParameterItemTypeColor:
    case ParameterItemTypeLineType:
    case ParameterItemTypeLineWidth:
    case ParameterItemTypeLayer:
    case ParameterItemTypeDrawing: {
        auto* picker = dynamic_cast<PropertyListPicker*>(m_editor.data());
        if (picker == nullptr)
            return 0;
        // This number serves all the picker types except drawings, which are read as a pointer and
        // a value further below.
        const int number = picker->GetNumber();
        if (type == ParameterItemTypeColor) {
            // The mark is compared as an int before the cast to short, so that it cannot be
            // narrowed into an ordinary colour number.
            if (number == PropertyListPicker::kNoNumber)
                m_item->Clear();
            else
                static_cast<ColorParameterItem*>(m_item)->SetColorNo(static_cast<short>(number));
            return 1;
        }
        if (type == ParameterItemTypeLineType) {
            if (number == PropertyListPicker::kNoNumber)
                m_item->Clear();
            else
                static_cast<LineTypeParameterItem*>(m_item)->SetLineTypeNo(static_cast<short>(number));
            return 1;
        }
        if (type == ParameterItemTypeLineWidth) {
            if (number == PropertyListPicker::kNoNumber) {
                m_item->Clear();
                return 1;
            }
            auto* lineWidth = static_cast<LineWidthParameterItem*>(m_item);
            double width = 0;
            // The picker knows only the number; the width that belongs to it comes from the table.
            // Without a table the width passed on is 0.
            if (lineWidth->GetLineWidthTable() != nullptr)
                lineWidth->GetLineWidthTable()->GetLineWidth(static_cast<short>(number), width);
            if (lineWidth->SetLineWidth(static_cast<short>(number), width))
                return 1;
            m_editor->setFocus();
            return 0;
        }
        if (type == ParameterItemTypeLayer) {
            // No layer chosen leaves the row without value.
            if (number < 0)
                m_item->Clear();
            else
                static_cast<LayerParameterItem*>(m_item)->SetLayerId(number);
            return 1;
        }
        const DrawingFeatureBase* drawing = nullptr;
        int value = 0;
        picker->GetSelectedDrawing(drawing, value);
        // SetDrawing may refuse the choice; the picker then keeps the focus so that another one
        // can be made.
        if (static_cast<DrawingParameterItem*>(m_item)->SetDrawing(drawing, value))
            return 1;
        m_editor->setFocus();
        return 0;
    }
    case ParameterItemTypeSetting:
    // Settings are changed through EditWithDialog, so the button holds nothing to be read.
    case ParameterItemTypeImageSetting:
        return 1;
    case ParameterItemTypeDrawComponent: {
        auto* combo = qobject_cast<QComboBox*>(m_editor.data());
        if (combo == nullptr)
            return 0;
        if (combo->currentIndex() < 0) {
            m_item->Clear();
            return 1;
        }
        // The definition id comes from the item data and not from the position, because the
        // entries are sorted by name.
        if (static_cast<DrawComponentParameterItem*>(m_item)->SetDefineId(combo->currentData().toInt()))
            return 1;
        combo->setFocus();
        return 0;
    }
    case ParameterItemTypeMulti: {
        if (edit == nullptr)
            return 0;
        if (text.IsEmpty()) {
            m_item->Clear();
            return 1;
        }
        auto* multi = static_cast<MultiParameterItem*>(m_item);
        // The form of the text decides its kind: "10,20" is offered to the item as a point, "10"
        // as a number. The value travels in a temporary item of that kind, and SetValueFrom
        // decides whether it is accepted.
        if (IsPointText(text)) {
            gp_Pnt2d point;
            if (!ReadPoint(text, point))
                return refused();
            PointParameterItem value;
            value.SetPoint(point);
            return multi->SetValueFrom(&value) ? 1 : refused();
        }
        double number = 0;
        if (!EvaluateNumberText(text, number))
            return refused();
        DoubleParameterItem value;
        value.SetValue(number);
        return multi->SetValueFrom(&value) ? 1 : refused();
    }
    default:
        return 0;
    }
}

namespace {

// The picture of the image feature whose record id the item carries as its dialog value, or
// null.
const Gdiplus::Image* PreviewImageOf(const ImageSettingParameterItem* item)
{
    const Draw2dDocument* document = item->GetDocument();
    if (document == nullptr)
        return nullptr;
    try {
        // The cast gives null for a feature of another kind, and the dialog is then opened without
        // a picture.
        const auto* image = dynamic_cast<const Image2dFeature*>(document->GetFeature(item->GetDialogValue()));
        return image != nullptr ? image->GetImage() : nullptr;
    } catch (CInvalidArgException* e) {
        // An id that the document rejects only costs the preview. MFC exceptions are caught by
        // pointer and released with Delete.
        e->Delete();
        return nullptr;
    }
}

} // namespace

// Lets the user change the value in a dialog and returns the result as a new row, which the caller
// owns. This row keeps its old value, so both states exist side by side. Null means that there is
// no dialog for the item, that it was cancelled or that its result was not usable.
PropertyListItem* PropertyListItem::EditWithDialog()
{
    if (m_item == nullptr)
        return nullptr;
    DialogService& dialogs = DialogService::Current();
    switch (m_item->GetType()) {
    case ParameterItemTypeText: {
        const auto* textItem = static_cast<const TextParameterItem*>(m_item);
        // Single-line texts are edited in the row and have no dialog.
        if (!textItem->IsMultiLine())
            return nullptr;
        CString text;
        textItem->GetText(text);
        if (dialogs.EditMultiLineText(text, textItem->IsEmptyTextAllowed()) != IDOK)
            return nullptr;
        // The result is checked again after the dialog, so an empty text cannot get into an item
        // that forbids it.
        if (!textItem->IsEmptyTextAllowed() && text.IsEmpty())
            return nullptr;
        PropertyListItem* clone = Clone();
        static_cast<TextParameterItem*>(clone->GetItem())->SetText(text);
        return clone;
    }
    case ParameterItemTypeSetting: {
        const auto* settingItem = static_cast<const SettingParameterItem*>(m_item);
        const FeatureSettingBase* setting = nullptr;
        if (!settingItem->GetSetting(setting) || setting == nullptr)
            return nullptr;
        // These kinds share one dialog, which works on the common base class. An OLE setting has
        // its own below, and any other kind ends without a dialog.
        const bool treeSetting = setting->IsKindOf(RUNTIME_CLASS(GeneralFeatureSetting)) || setting->IsKindOf(RUNTIME_CLASS(PointMarkerSetting)) || setting->IsKindOf(RUNTIME_CLASS(TextSetting)) || setting->IsKindOf(RUNTIME_CLASS(LeadSetting)) || setting->IsKindOf(RUNTIME_CLASS(BalloonSetting)) || setting->IsKindOf(RUNTIME_CLASS(DimensionSetting)) || setting->IsKindOf(RUNTIME_CLASS(HatchSetting));
        if (treeSetting) {
            // The dialog works on a copy, while the original stays available for the comparison
            // afterwards. The copy is freed on every way out of this block.
            std::unique_ptr<FeatureSettingBase> edited(setting->CopyObject());
            const int result = dialogs.EditFeatureSetting(settingItem->GetDocument(), *setting, *edited);
            // Result 100 also accepts the edit, and in addition it asks for the hatch command.
            if (result != IDOK && result != kDialogResultHatchSetting)
                return nullptr;
            const bool scaled = setting->IsKindOf(RUNTIME_CLASS(PointMarkerSetting)) || setting->IsKindOf(RUNTIME_CLASS(LeadSetting)) || setting->IsKindOf(RUNTIME_CLASS(BalloonSetting)) || setting->IsKindOf(RUNTIME_CLASS(DimensionSetting));
            // For these four kinds the edit is dropped after the dialog when the original setting
            // is not meant for equal X and Y scales. The other tree settings skip this test.
            if (scaled && !setting->IsForEqualXYScaleSetting()) {
                dialogs.ShowMessage(Japanese("用紙を表示していているとき、配置スケール値 X と Y が異なるの部分図上の図形設定は変更できません。"));
                return nullptr;
            }
            PropertyListItem* clone = Clone();
            // An accepted but unchanged setting still yields a clone; its item then simply keeps
            // the setting it was copied with.
            if (!edited->IsEqual(setting))
                static_cast<SettingParameterItem*>(clone->GetItem())->SetSetting(edited.get());
            // The command goes out only after the clone holds the new setting.
            if (result == kDialogResultHatchSetting)
                PostMainWindowCommand(ID_USER_HATCH_SETTING);
            return clone;
        }
        if (setting->IsKindOf(RUNTIME_CLASS(OleObjectSetting))) {
            const auto* ole = static_cast<const OleObjectSetting*>(setting);
            // The original is passed along unchanged and the edits go into this local copy.
            OleObjectSetting edited(*ole);
            const Draw2dDocument* document = settingItem->GetDocument();
            // Without a document both tables are null, and the dialog is opened all the same.
            const ColorFeatureTable* colors = document != nullptr ? document->GetColorFeatureTable() : nullptr;
            const LayerFeatureTable* layers = document != nullptr ? document->GetLayerTable() : nullptr;
            if (dialogs.EditOleObjectSetting(colors, layers, -1, *ole, edited) != IDOK)
                return nullptr;
            PropertyListItem* clone = Clone();
            if (!edited.IsEqual(ole))
                static_cast<SettingParameterItem*>(clone->GetItem())->SetSetting(&edited);
            return clone;
        }
        return nullptr;
    }
    case ParameterItemTypeImageSetting: {
        const auto* imageItem = static_cast<const ImageSettingParameterItem*>(m_item);
        const FeatureSettingBase* setting = nullptr;
        // The order matters: the setting must have been delivered and be non-null before its class
        // can be asked for.
        if (!imageItem->GetSetting(setting) || setting == nullptr || !setting->IsKindOf(RUNTIME_CLASS(ImageSetting)))
            return nullptr;
        const auto* image = static_cast<const ImageSetting*>(setting);
        ImageSetting edited(*image);
        if (dialogs.EditImageSetting(*image, PreviewImageOf(imageItem), edited) != IDOK)
            return nullptr;
        // Only contrast and brightness count as a change. When both are as before, confirming the
        // dialog returns null, unlike for the tree settings above.
        if (edited.GetContrast() == image->GetContrast() && edited.GetBrightness() == image->GetBrightness())
            return nullptr;
        PropertyListItem* clone = Clone();
        static_cast<SettingParameterItem*>(clone->GetItem())->SetSetting(&edited);
        return clone;
    }
    default:
        return nullptr;
    }
}

ParameterItemBase* PropertyListItem::GetItem() const
{
    return m_item;
}

void PropertyListItem::CopyFrom(const PropertyListItem* other)
{
    if (other == nullptr || other == this)
        return;
    // The item is duplicated, so later edits of one row do not reach the other.
    SetItem(other->m_item);
    m_previousMark = other->m_previousMark;
    m_nextMark = other->m_nextMark;
    m_level = other->m_level;
    m_header = other->m_header;
    m_caption = other->m_caption;
    m_selected = other->m_selected;
    // The widget is not duplicated: the copy refers to the same editor and the same list as its
    // source.
    m_editor = other->m_editor;
    m_list = other->m_list;
}

void PropertyListItem::SetItem(const ParameterItemBase* item)
{
    // The copy is made before the old item is deleted, so passing the row's own item is harmless.
    // The caller keeps the item it passed in.
    ParameterItemBase* copy = item != nullptr ? item->Clone() : nullptr;
    delete m_item;
    m_item = copy;
}

int PropertyListItem::SetLevel(int level)
{
    // A negative level is refused and the old one stays; 0 is the outermost level.
    if (level < 0)
        return 0;
    m_level = level;
    return 1;
}

PropertyListItem* PropertyListItem::Clone() const
{
    // The runtime class creates an object of the actual class, so a command row clones into a
    // command row. A derived class therefore needs IMPLEMENT_DYNCREATE and a default constructor.
    auto* clone = static_cast<PropertyListItem*>(GetRuntimeClass()->CreateObject());
    clone->CopyFrom(this);
    return clone;
}

int PropertyListItem::HasEditBox() const
{
    // The answer depends on the widget that exists now, not on the type, so it is 0 before
    // BeginEdit and after DestroyEditor.
    return qobject_cast<QLineEdit*>(m_editor.data()) != nullptr ? 1 : 0;
}

int PropertyListItem::HasDropDown() const
{
    return qobject_cast<QComboBox*>(m_editor.data()) != nullptr ? 1 : 0;
}

int PropertyListItem::IsTextInputType() const
{
    // Free text is left out although it may have an edit box: these are the types whose text must
    // be evaluated as numbers or points.
    switch (GetType()) {
    case ParameterItemTypeDouble:
    case ParameterItemTypeLength:
    case ParameterItemTypeAngle:
    case ParameterItemTypeInteger:
    case ParameterItemTypeScale:
    case ParameterItemTypePoint:
    case ParameterItemTypePointArray:
    case ParameterItemTypeMulti:
        return 1;
    default:
        return 0;
    }
}

int PropertyListItem::IsEditorEmpty() const
{
    // Without an editor nothing has been entered, so the row counts as empty here even when its
    // item holds a value.
    if (m_editor == nullptr)
        return 1;
    if (auto* edit = qobject_cast<QLineEdit*>(m_editor.data()))
        return edit->text().isEmpty() ? 1 : 0;
    // Pickers come before the drop-down test, because their choice is told by number or drawing
    // and not by the current index.
    if (auto* picker = dynamic_cast<PropertyListPicker*>(m_editor.data())) {
        if (picker->GetKind() == PropertyListPicker::PickerDrawing) {
            const DrawingFeatureBase* drawing = nullptr;
            int value = 0;
            return picker->GetSelectedDrawing(drawing, value) ? 0 : 1;
        }
        // The mark for "nothing chosen" depends on the picker, and it is the one that FillEditor
        // sets: -1 for layers, kNoNumber for the others.
        const int none = picker->GetKind() == PropertyListPicker::PickerLayer ? -1 : PropertyListPicker::kNoNumber;
        return picker->GetNumber() == none ? 1 : 0;
    }
    if (auto* combo = qobject_cast<QComboBox*>(m_editor.data()))
        return combo->currentIndex() < 0 ? 1 : 0;
    return 1;
}

int PropertyListItem::GetEditorText(CString& text) const
{
    auto* edit = qobject_cast<QLineEdit*>(m_editor.data());
    if (edit == nullptr || !IsEditable())
        return 0;
    // Free text is admitted here in addition to the evaluated types. On failure the caller's text
    // stays as it was.
    if (!IsTextInputType() && GetType() != ParameterItemTypeText)
        return 0;
    text = FromQString(edit->text());
    return 1;
}

CommandPropertyListItem::CommandPropertyListItem()
    : CommandPropertyListItem(0)
{
}

// The modifier level starts at -1, a value that SetLevel would not accept for the ordinary level,
// so it stays distinct from a real one.
CommandPropertyListItem::CommandPropertyListItem(int modifier)
    : m_modifier(modifier), m_modifierLevel(-1)
{
}

CommandPropertyListItem::~CommandPropertyListItem() = default;

void CommandPropertyListItem::CopyFrom(const PropertyListItem* other)
{
    // The guard is repeated because the return inside the base method would not stop this one, and
    // a null row would be dereferenced below.
    if (other == nullptr || other == this)
        return;
    PropertyListItem::CopyFrom(other);
    // Copying from a plain row leaves both modifier fields as they are, since the source has none
    // to offer.
    if (other->IsKindOf(RUNTIME_CLASS(CommandPropertyListItem))) {
        const auto* command = static_cast<const CommandPropertyListItem*>(other);
        m_modifier = command->m_modifier;
        m_modifierLevel = command->m_modifierLevel;
    }
}
