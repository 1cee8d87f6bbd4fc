/*
 * Shows one drawing, the paper or a part drawing, as property rows and writes edited rows back
 * through the document. Two row tables decide which rows a drawing has, and registering, reading
 * and writing all go by them, so a paper row is refused for a part drawing and the reverse. The
 * object holds only a document pointer and a drawing id, and each call looks the drawing up again
 * before it touches anything. Reading turns drawing values into item values and list indexes;
 * writing reverses that mapping, so the two switches must stay in step. Change notices are
 * answered by the same id.
 */
#include "DrawingFeatureProperty.h"

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "ListParameterItem.h"
#include "NotifyInfo.h"
#include "Paper2dFeature.h"
#include "ParameterItemBase.h"
#include "ShapeFeaturePropertyBase.h"
#include "TextParameterItem.h"

#include <gp_Pnt2d.hxx>

// Clone creates the copy through this run-time class information and the default constructor;
// CopyFrom then fills in the binding.
IMPLEMENT_DYNCREATE(DrawingFeatureProperty, FeaturePropertyBase)

namespace {

using Shape = ShapeFeaturePropertyBase;

// The array order is the display order, and HasRow uses the same array as its membership test. A
// row added here also needs its own case in the switches below, or it falls into their defaults: a
// list editor, the print caption, the print value on reading and a paper size on writing.
const WORD kPaperRows[] = {
    DrawingFeatureProperty::RowName,
    DrawingFeatureProperty::RowState,
    DrawingFeatureProperty::RowPaperSizeType,
    DrawingFeatureProperty::RowPaperOrient,
    DrawingFeatureProperty::RowPaperWidth,
    DrawingFeatureProperty::RowPaperHeight,
    DrawingFeatureProperty::RowPrint,
};

// The scale mode comes before the four scale numbers it governs, although its id is higher than
// the first two of them; ids play no part in the order.
const WORD kPartRows[] = {
    DrawingFeatureProperty::RowName,
    DrawingFeatureProperty::RowState,
    DrawingFeatureProperty::RowOrigin,
    DrawingFeatureProperty::RowAngle,
    DrawingFeatureProperty::RowScaleMode,
    DrawingFeatureProperty::RowScaleNumeratorX,
    DrawingFeatureProperty::RowScaleDenominatorX,
    DrawingFeatureProperty::RowScaleNumeratorY,
    DrawingFeatureProperty::RowScaleDenominatorY,
    DrawingFeatureProperty::RowPrint,
};

// The editor of each row.
int RowItemType(WORD rowId)
{
    // The type has to suit the item class that reading and writing work with: the name row is cast
    // to TextParameterItem in both directions, so another editor there would refuse every rename.
    // State, scale mode, print, paper size type and orientation take the default, a list.
    switch (rowId) {
    case DrawingFeatureProperty::RowName:
        return ParameterItemTypeText;
    case DrawingFeatureProperty::RowOrigin:
        return ParameterItemTypePoint;
    case DrawingFeatureProperty::RowAngle:
        return ParameterItemTypeAngle;
    case DrawingFeatureProperty::RowScaleNumeratorX:
    case DrawingFeatureProperty::RowScaleDenominatorX:
    case DrawingFeatureProperty::RowScaleNumeratorY:
    case DrawingFeatureProperty::RowScaleDenominatorY:
    case DrawingFeatureProperty::RowPaperWidth:
    case DrawingFeatureProperty::RowPaperHeight:
        return ParameterItemTypeDouble;
    default:
        return ParameterItemTypeList;
    }
}

// The array is taken by reference so that its length is deduced; the two tables differ in length
// and no count has to be kept beside them.
template <size_t N>
bool Contains(const WORD (&rows)[N], WORD rowId)
{
    for (WORD row : rows) {
        if (row == rowId)
            return true;
    }
    return false;
}

// Makes the same paper-first choice as RegisterRows, so the rows that are listed are the rows that
// can be read and written. A drawing that is neither paper nor part has none.
bool HasRow(const DrawingFeatureBase& drawing, WORD rowId)
{
    if (drawing.IsPaperFeature())
        return Contains(kPaperRows, rowId);
    return drawing.IsPartFeature() && Contains(kPartRows, rowId);
}

const char* Caption(const DrawingFeatureBase& drawing, WORD rowId)
{
    // With one scale for both axes the X pair stands for the whole scale, so its captions drop the
    // X.
    const bool separateY = drawing.IsScaleYEnabled() != 0;
    switch (rowId) {
    case DrawingFeatureProperty::RowName:
        return drawing.IsPaperFeature() ? "用紙名称" : "部分図名称";
    case DrawingFeatureProperty::RowState:
        return "状態";
    case DrawingFeatureProperty::RowOrigin:
        return "配置原点";
    case DrawingFeatureProperty::RowAngle:
        return "配置角度";
    case DrawingFeatureProperty::RowScaleMode:
        return "スケールの設定方法";
    case DrawingFeatureProperty::RowScaleNumeratorX:
        return separateY ? "X スケール分子" : "スケール分子";
    case DrawingFeatureProperty::RowScaleDenominatorX:
        return separateY ? "X スケール分母" : "スケール分母";
    case DrawingFeatureProperty::RowScaleNumeratorY:
        return "Y スケール分子";
    case DrawingFeatureProperty::RowScaleDenominatorY:
        return "Y スケール分母";
    case DrawingFeatureProperty::RowPaperSizeType:
        return "用紙種類";
    case DrawingFeatureProperty::RowPaperOrient:
        return "用紙向き";
    case DrawingFeatureProperty::RowPaperWidth:
        return "用紙横サイズ";
    case DrawingFeatureProperty::RowPaperHeight:
        return "用紙縦サイズ";
    default:
        return "印刷";
    }
}

// Gives the editable flag for a listed row. The Y scale rows stay listed while one scale serves
// both axes, and the paper width and height while a fixed size type is chosen; they are only
// disabled.
int IsRowEnabled(const DrawingFeatureBase& drawing, WORD rowId)
{
    switch (rowId) {
    case DrawingFeatureProperty::RowScaleNumeratorY:
    case DrawingFeatureProperty::RowScaleDenominatorY:
        return drawing.IsScaleYEnabled() ? 1 : 0;
    case DrawingFeatureProperty::RowPaperWidth:
    case DrawingFeatureProperty::RowPaperHeight: {
        const auto* paper = dynamic_cast<const Paper2dFeature*>(&drawing);
        return paper != nullptr && paper->GetPaperSizeType() == PaperSizeUser ? 1 : 0;
    }
    default:
        return 1;
    }
}

} // namespace

// The id -1 stands for no drawing; GetDrawing answers null for it without asking the document.
DrawingFeatureProperty::DrawingFeatureProperty()
    : m_document(nullptr), m_drawingID(-1)
{
    m_kind = KindDrawing;
}

// Only the id is taken from the drawing, and a null drawing leaves the object unbound. No rows are
// registered here: the list stays empty until ResetRows runs.
DrawingFeatureProperty::DrawingFeatureProperty(Draw2dDocument* document, const DrawingFeatureBase* drawing)
    : m_document(document), m_drawingID(drawing != nullptr ? drawing->GetDrawingID() : -1)
{
    m_kind = KindDrawing;
}

const DrawingFeatureBase* DrawingFeatureProperty::GetDrawing() const
{
    if (m_document == nullptr || m_drawingID == -1)
        return nullptr;
    return m_document->GetDrawingFeatureByID(m_drawingID);
}

// A null or an object of another class fails the cast and gives 0. Two unbound objects compare as
// the same, since both hold a null document and -1.
int DrawingFeatureProperty::IsSameTarget(const FeaturePropertyBase* other) const
{
    const auto* drawing = dynamic_cast<const DrawingFeatureProperty*>(other);
    return drawing != nullptr && drawing->m_document == m_document && drawing->m_drawingID == m_drawingID ? 1 : 0;
}

// The base copies kind, record id, frame, manager and rows. The binding follows only if the source
// is a drawing property too; otherwise this object keeps its own.
void DrawingFeatureProperty::CopyFrom(const FeaturePropertyBase* other)
{
    FeaturePropertyBase::CopyFrom(other);
    if (const auto* drawing = dynamic_cast<const DrawingFeatureProperty*>(other)) {
        m_document = drawing->m_document;
        m_drawingID = drawing->m_drawingID;
    }
}

void DrawingFeatureProperty::RegisterRows()
{
    // When the drawing is gone nothing is added, so after ResetRows has emptied the list the
    // object shows no rows.
    const DrawingFeatureBase* drawing = GetDrawing();
    if (drawing == nullptr)
        return;
    if (drawing->IsPaperFeature()) {
        for (WORD row : kPaperRows)
            AddRow(row, RowItemType(row));
    } else if (drawing->IsPartFeature()) {
        for (WORD row : kPartRows)
            AddRow(row, RowItemType(row));
    }
}

int DrawingFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    const DrawingFeatureBase* drawing = GetDrawing();
    // All refusals come before the first write to the item, so a row this drawing doesn't have
    // leaves the item untouched.
    if (item == nullptr || drawing == nullptr || !HasRow(*drawing, rowId))
        return 0;
    item->SetId(rowId);
    item->SetEditable(IsRowEnabled(*drawing, rowId));
    if (init)
        item->SetName(CStringFromUtf8(Caption(*drawing, rowId)));
    // Null for a part drawing. HasRow has already turned paper rows away for it, and the null
    // tests in the paper cases cover a drawing that calls itself paper but is of another class.
    const auto* paper = dynamic_cast<const Paper2dFeature*>(drawing);
    double width = 0.0;
    double height = 0.0;
    if (paper != nullptr)
        paper->GetPaperSize(width, height);
    switch (rowId) {
    case RowName: {
        auto* text = dynamic_cast<TextParameterItem*>(item);
        return text != nullptr ? text->SetText(drawing->GetDrawingName()) : 0;
    }
    case RowState:
        // The index is the state's own number, and SetRowValue casts it straight back, so the
        // order of the choices must follow DrawingFeatureState.
        return Shape::SetChoiceValue(item, "編集可能|表示のみ|表示しない", drawing->GetDrawingState(), init);
    case RowOrigin:
        return Shape::SetPointValue(item, drawing->GetOrigin());
    case RowAngle:
        return Shape::SetNumberValue(item, drawing->GetAngle());
    case RowScaleMode:
        return Shape::SetChoiceValue(item, "XY 同一スケール|XY 異スケール", drawing->IsScaleYEnabled() ? 1 : 0, init);
    case RowScaleNumeratorX:
        return Shape::SetNumberValue(item, drawing->GetScaleNumeratorX());
    case RowScaleDenominatorX:
        return Shape::SetNumberValue(item, drawing->GetScaleDenominatorX());
    case RowScaleNumeratorY:
        return Shape::SetNumberValue(item, drawing->GetScaleNumeratorY());
    case RowScaleDenominatorY:
        return Shape::SetNumberValue(item, drawing->GetScaleDenominatorY());
    case RowPaperSizeType:
        // As with the state, the choices must stand in the order of PaperSizeType; the same holds
        // for the orientation below and PaperOrientType.
        return paper != nullptr ? Shape::SetChoiceValue(item, "A0|A1|A2|A3|A4|サイズを指定", paper->GetPaperSizeType(), init) : 0;
    case RowPaperOrient:
        return paper != nullptr ? Shape::SetChoiceValue(item, "縦|横", paper->GetOrientType(), init) : 0;
    case RowPaperWidth:
        return paper != nullptr ? Shape::SetNumberValue(item, width) : 0;
    case RowPaperHeight:
        return paper != nullptr ? Shape::SetNumberValue(item, height) : 0;
    default:
        // The print row is inverted: the first choice means "print", so a printable drawing shows
        // index 0, and SetRowValue turns index 0 back into 1.
        return Shape::SetChoiceValue(item, "する|しない", drawing->IsPrintable() ? 0 : 1, init);
    }
}

int DrawingFeatureProperty::SetScaleValue(WORD rowId, const DrawingFeatureBase& drawing, const ParameterItemBase* item)
{
    // The document's setter takes the whole scale at once, so all current values are loaded first
    // and the edited one replaces its own. With X 1/2 and a separate Y 1/5, typing 10 into the X
    // denominator sends 1, 10, separate, 1, 5.
    double numeratorX = drawing.GetScaleNumeratorX();
    double denominatorX = drawing.GetScaleDenominatorX();
    int separateY = drawing.IsScaleYEnabled() ? 1 : 0;
    double numeratorY = drawing.GetScaleNumeratorY();
    double denominatorY = drawing.GetScaleDenominatorY();
    if (rowId == RowScaleMode) {
        int index = 0;
        if (!Shape::ReadSelection(item, index))
            return 0;
        // Switching the mode still passes the current Y numbers along unchanged.
        separateY = index == 1 ? 1 : 0;
    } else {
        double value = 0.0;
        if (!Shape::ReadNumber(item, value))
            return 0;
        switch (rowId) {
        case RowScaleNumeratorX:
            numeratorX = value;
            break;
        case RowScaleDenominatorX:
            denominatorX = value;
            break;
        case RowScaleNumeratorY:
            numeratorY = value;
            break;
        // SetRowValue sends only the five scale rows here, so what is left is the Y denominator.
        default:
            denominatorY = value;
            break;
        }
    }
    return m_document->SetPartDrawingScale(drawing.GetDrawingName(), numeratorX, denominatorX, separateY, numeratorY,
        denominatorY, 1);
}

int DrawingFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    const DrawingFeatureBase* drawing = GetDrawing();
    // An emptied edit box is a refusal; it is not written as zero.
    if (item == nullptr || item->IsEmpty() || drawing == nullptr || !HasRow(*drawing, rowId))
        return 0;
    // The setters find a drawing by name while this object finds it by id, so a rename does not
    // break the binding. The name is held as a copy, which stays valid while the setter changes
    // the drawing.
    const CString name = drawing->GetDrawingName();
    int index = 0;
    double number = 0.0;
    switch (rowId) {
    case RowName: {
        const auto* text = dynamic_cast<const TextParameterItem*>(item);
        CString newName;
        if (text == nullptr || !text->GetText(newName))
            return 0;
        return m_document->SetDrawingName(name, newName);
    }
    case RowState:
        if (!Shape::ReadSelection(item, index))
            return 0;
        return m_document->SetDrawingState(name, static_cast<DrawingFeatureState>(index), 1);
    case RowOrigin: {
        gp_Pnt2d origin;
        if (!Shape::ReadPoint(item, origin))
            return 0;
        return m_document->SetPartDrawingOrigin(name, origin, 1);
    }
    case RowAngle:
        if (!Shape::ReadNumber(item, number))
            return 0;
        return m_document->SetPartDrawingAngle(name, number, 1);
    case RowScaleMode:
    case RowScaleNumeratorX:
    case RowScaleDenominatorX:
    case RowScaleNumeratorY:
    case RowScaleDenominatorY:
        return SetScaleValue(rowId, *drawing, item);
    case RowPrint:
        if (!Shape::ReadSelection(item, index))
            return 0;
        return m_document->SetDrawingPrintable(name, index == 0 ? 1 : 0);
    case RowPaperSizeType:
        if (!Shape::ReadSelection(item, index))
            return 0;
        // The paper setters take no drawing name; HasRow has made sure that the bound drawing is
        // the paper.
        return m_document->SetPaperSizeType(static_cast<PaperSizeType>(index), 1);
    case RowPaperOrient:
        if (!Shape::ReadSelection(item, index))
            return 0;
        return m_document->SetPaperOrientType(static_cast<PaperOrientType>(index), 1);
    // Only the paper width and height get this far. The setter wants both, so the other one is
    // read from the paper: on a 420 x 297 paper, typing 500 as the width writes 500 x 297.
    default: {
        const auto* paper = dynamic_cast<const Paper2dFeature*>(drawing);
        if (paper == nullptr || !Shape::ReadNumber(item, number))
            return 0;
        double width = 0.0;
        double height = 0.0;
        paper->GetPaperSize(width, height);
        if (rowId == RowPaperWidth)
            width = number;
        else
            height = number;
        return m_document->SetPaperSize(width, height, 1);
    }
    }
}

int DrawingFeatureProperty::CheckNotify(const NotifyInfoBase* notice)
{
    if (notice == nullptr || notice->m_kind != NotifyInfoKindDrawing)
        return 0;
    // Whatever the notice, a drawing that is no longer there has nothing left to show.
    if (GetDrawing() == nullptr)
        return 3;
    // The cast is unchecked and relies on the kind test at the top of the method.
    const auto* drawing = static_cast<const UpdatedDrawingInfo*>(notice);
    if (drawing->m_drawing == nullptr || drawing->m_drawing->GetDrawingID() != m_drawingID)
        return 0;
    switch (drawing->m_code) {
    // The drawing can still be found at this point, so the deletion is taken from the notice and
    // not from the lookup.
    case UpdatedDrawingInfo::CodeDeleted:
        return 3;
    case UpdatedDrawingInfo::CodeChanged:
        return 2;
    default:
        return 0;
    }
}
