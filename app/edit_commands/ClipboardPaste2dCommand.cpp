/*
 * Pastes whatever the clipboard holds into the active drawing as features and shows a preview of
 * the result at the cursor. Execute validates the parameters and hands the clipboard data to
 * Paste, which branches on GetPasteWay; PrepareDragData branches on the same function, so a change
 * to one branch usually needs its counterpart in the other. The clipboard content is not cached:
 * parameter setup, preview and paste each read it at their own moment and must cope with it having
 * changed. Two things live between calls: the chooser dialog, whose selection steers both
 * branches, and the drag data, which is dropped when scale or angle changes or after a paste
 * attempt, and rebuilt by the next DrawPreview.
 */
#include "ClipboardPaste2dCommand.h"

#include "AnnotationCommandTool.h"
#include "CKV2Doc.h"
#include "CKV2OleClientItem.h"
#include "CKV2OleDataSource.h"
#include "CKV2PasteSpecialDialog.h"
#include "CommandManager.h"
#include "CommandSites.h"
#include "Cp932.h"
#include "DialogService.h"
#include "DoubleParameterItem.h"
#include "Drag.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "DrawViewInfo.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "FeatureTransformStep.h"
#include "GdiplusImage.h"
#include "Image2dFeature.h"
#include "OleObject2dFeature.h"
#include "PointParameterItem.h"
#include "Polyline2dFeature.h"
#include "ScaleParameterItem.h"
#include "Text2dFeature.h"
#include "TransformFeature.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cmath>
#include <exception>
#include <memory>

IMPLEMENT_DYNCREATE(ClipboardPaste2dCommand, CommandBase)

namespace {

// Parameters are looked up by these ids because their index varies: the place has index 2 behind
// scale and angle, but index 0 when those two are absent.
enum : int {
    ScaleId = 1,
    AngleId = 2,
    PlaceId = 3,
};

// Retention 1: the value stays after a done step.
constexpr int kKept = 1;

QString OwnType()
{
    return QString::fromLatin1(CKV2Doc::ClipboardMimeType());
}

QString PictureType()
{
    return QString::fromLatin1(CKV2OleDataSource::PictureMimeType);
}

QString TextType()
{
    return QString::fromLatin1(CKV2OleDataSource::TextMimeType);
}

// The factors of a scale item; an empty (or other) item counts as 1, 1.
void ScaleOf(const ParameterItemBase* item, double& x, double& y)
{
    // Set before the type check, so the outputs are defined for a null, empty or foreign item too.
    x = 1.0;
    y = 1.0;
    if (item != nullptr && item->GetType() == ParameterItemTypeScale && !item->IsEmpty())
        static_cast<const ScaleParameterItem*>(item)->GetScale(x, y);
}

// The value of an angle item; an empty (or other) item counts as 0, as the preview takes it.
double AngleOf(const ParameterItemBase* item)
{
    double angle = 0.0;
    // A null item passes through dynamic_cast as null, so a command that has no angle parameter
    // reads 0 here.
    if (const auto* number = dynamic_cast<const DoubleParameterItem*>(item); number != nullptr && !number->IsEmpty())
        number->GetValue(angle);
    return angle;
}

// An SVG length in millimetres (CSS units; a bare number is px at 96 per inch); 0 when it
// cannot be read or is not positive.
double SvgLengthMm(QStringView text)
{
    // Every suffix in this table has two letters, which the fixed chop(2) below relies on. "2in"
    // gives 2 * 25.4 = 50.8 mm and a bare "96" gives 25.4 mm. An unlisted unit such as "%" or "em"
    // stays in the text, makes the number unreadable and so yields 0.
    static const struct {
        const char* unit;
        double mm;
    } units[] = {{"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pt", 25.4 / 72.0}, {"pc", 25.4 / 6.0},
        {"px", 25.4 / 96.0}};
    text = text.trimmed();
    double factor = 25.4 / 96.0;
    for (const auto& u : units) {
        if (text.endsWith(QLatin1String(u.unit))) {
            factor = u.mm;
            text.chop(2);
            break;
        }
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value > 0.0 ? value * factor : 0.0;
}

// The picture's size in millimetres from its root element: width and height, else the
// viewBox's in px. false for anything but an SVG of a positive size.
bool SvgSizeMm(const QByteArray& svg, double& width, double& height)
{
    QXmlStreamReader reader(svg);
    // name() is the local name, so a root element written with a namespace prefix is recognised as
    // well.
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("svg"))
        return false;
    const QXmlStreamAttributes attributes = reader.attributes();
    width = SvgLengthMm(attributes.value(QLatin1String("width")));
    height = SvgLengthMm(attributes.value(QLatin1String("height")));
    // Both sides must be readable. With width="50mm" and height="100%" the height is 0, and both
    // values are then replaced from the viewBox, so an absolute side is never combined with a
    // viewBox side.
    if (width > 0.0 && height > 0.0)
        return true;
    // The four numbers may be separated by blanks, commas or both, so commas become blanks and
    // empty parts are skipped. "0 0 200,100" leaves 200 and 100 as the size, which at 96 px per
    // inch is about 52.9 by 26.5 mm.
    const QStringList box = attributes.value(QLatin1String("viewBox")).toString().simplified().replace(
        QLatin1Char(','), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (box.size() != 4)
        return false;
    width = SvgLengthMm(box[2]);
    height = SvgLengthMm(box[3]);
    return width > 0.0 && height > 0.0;
}

// The object descriptor's extent in mm when both sides are nonzero.
bool DescriptorSizeMm(const QMimeData* data, double& width, double& height)
{
    // On failure width and height stay untouched, so a caller can go on to another source for the
    // size.
    CSize extent;
    if (!CKV2Doc::GetClipboardDrawingInfo(data, extent) || extent.cx == 0 || extent.cy == 0)
        return false;
    // The extent counts in 0.01 mm and may carry a sign: -5000 becomes 50 mm.
    width = std::fabs(extent.cx / 100.0);
    height = std::fabs(extent.cy / 100.0);
    return true;
}

// The active drawing's X scale divides object sizes given in paper millimetres.
double ObjectScaleDivisor(const DrawingFeatureBase* drawing)
{
    // A missing drawing or a scale that is not positive counts as 1, so callers can divide without
    // testing for zero. At a scale of 0.5, a picture 100 mm wide on paper becomes 200 units wide
    // in the drawing.
    double x = 1.0, y = 1.0;
    if (drawing != nullptr)
        drawing->GetScale(x, y);
    return x > 0.0 ? x : 1.0;
}

// The program's own drawing read from the clipboard: the temporary document and the base
// point, in paper coordinates (view type 0) or in those of each drawing.
struct OwnDrawing {
    // Owns the temporary document. Pointers from Model() and the features reached through it are
    // valid only while this object lives, so it has to outlast every loop over them.
    std::unique_ptr<CommandClipboardDocument> held;
    gp_Pnt2d base;
    bool paperBase = false;

    const Draw2dDocument* Model() const { return held ? held->GetDraw2dDocument() : nullptr; }
    // The base point in the coordinates of the drawing.
    gp_Pnt2d BaseIn(const DrawingFeatureBase* drawing) const
    {
        // Only a paper base needs converting, and the result then differs from drawing to drawing.
        // A base that is already in drawing coordinates is returned unchanged for each of them.
        gp_Pnt2d local = base;
        if (paperBase && drawing != nullptr)
            drawing->ConvertPointWorldToLocal(base, local);
        return local;
    }
};

// Fills own and answers true only when a readable document came out of the private format;
// own.base is set by the same call that reads the document.
bool ReadOwnDrawing(const CommandManager* manager, const QMimeData* data, OwnDrawing& own)
{
    const CommandDocumentSite* site = manager ? manager->GetDocumentSite() : nullptr;
    if (site == nullptr || data == nullptr || !data->hasFormat(OwnType()))
        return false;
    const QByteArray bytes = data->data(OwnType());
    own.held = site->ReadClipboardDocument(bytes.constData(), static_cast<size_t>(bytes.size()), own.base);
    // A result without a model counts as a failed read, and held is released so that Model()
    // answers null afterwards.
    if (own.Model() == nullptr) {
        own.held.reset();
        return false;
    }
    const DrawViewInfo* views = own.held->GetDrawViewInfo();
    // Without a view list or a current view (-1) the base point is taken to be in drawing
    // coordinates.
    own.paperBase = views != nullptr && views->GetCurrentView() != -1 && views->GetCurrentViewType() == ViewTypePaper;
    return true;
}

// The features of every drawing of the document, in display order and their order there.
template <class Visit>
void ForEachFeature(const Draw2dDocument& document, Visit visit)
{
    for (int i = 0; i < document.GetDrawingFeatureCount(); ++i) {
        const DrawingFeatureBase* drawing = document.GetDrawingFeatureByDisplayOrder(i);
        if (drawing == nullptr)
            continue;
        // -1 serves both as the starting value that asks for the first position and as the end
        // mark.
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
            if (const Feature2dBase* feature = drawing->GetFeature(pos))
                visit(*drawing, *feature);
        }
    }
}

// The text of the clipboard in CP932, trailing line ends stripped; empty for none.
CString ClipboardText(const QMimeData* data)
{
    if (data == nullptr || !data->hasText())
        return CString();
    QString text = data->text();
    // Line ends inside the text are kept: "a\r\nb\r\n" becomes "a\r\nb". Text made up of nothing
    // but line ends becomes empty, which the callers treat as nothing to paste.
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return FromQString(text);
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares the dialog
// class, and the unique_ptr member needs the complete type to destroy it.
ClipboardPaste2dCommand::ClipboardPaste2dCommand() = default;
ClipboardPaste2dCommand::~ClipboardPaste2dCommand() = default;

bool ClipboardPaste2dCommand::HasOwnDrawing(const QMimeData* data)
{
    return data != nullptr && data->hasFormat(OwnType());
}

int ClipboardPaste2dCommand::GetPasteWay(const QMimeData* data, const QString& chosen)
{
    if (data == nullptr)
        return WayNone;
    const bool none = chosen.isEmpty();
    // A chosen format is matched by name alone, even if the data no longer offer it. The way's own
    // method then finds nothing and pastes nothing, instead of falling back to another format.
    if (chosen == OwnType() || (none && data->hasFormat(OwnType())))
        return WayDrawing;
    if (chosen == PictureType() || (none && data->hasFormat(PictureType())))
        return WayObject;
    if (chosen == TextType() || (none && data->hasText()))
        return WayText;
    // Reached with nothing chosen, or with a chosen format that is none of the three above; such a
    // choice yields an image if the clipboard has one.
    if (data->hasImage())
        return WayImage;
    return WayNone;
}

void ClipboardPaste2dCommand::SetUpParameters()
{
    // The clipboard decides this, not the chosen format. If own drawing data are present but text
    // is chosen in the dialog, the angle parameter exists and turns the text.
    if (HasOwnDrawing(QGuiApplication::clipboard()->mimeData())) {
        auto scale = DrawCommandTool::MakeItem<ScaleParameterItem>(ScaleId, "倍率", "");
        scale.SetDefaultScale(1.0, 1.0);
        // Scale and angle start with a value and not just a default, since Execute waits on empty
        // items; the user then only has to give the place.
        scale.SetScale(1.0, 1.0);
        scale.SetRetention(kKept);
        DrawCommandTool::AddParameter(*this, {&scale});

        auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(AngleId, "角度", "");
        angle.SetDefaultAngle(0.0);
        angle.SetValue(0.0);
        angle.SetRetention(kKept);
        DrawCommandTool::AddParameter(*this, {&angle});
    }
    const auto place = DrawCommandTool::MakeItem<PointParameterItem>(PlaceId, "配置点", "配置点の座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&place});
}

void ClipboardPaste2dCommand::OnParametersRestored()
{
    const bool scaled = GetParameterItemById(ScaleId) != nullptr;
    if (scaled == HasOwnDrawing(QGuiApplication::clipboard()->mimeData()) && GetParameterItemById(PlaceId) != nullptr)
        return;
    // SetUpParameters only adds items, so the old list has to go first or the ids would occur
    // twice.
    ClearParameters();
    SetUpParameters();
}

int ClipboardPaste2dCommand::Begin()
{
    // Any other kind leaves m_dialog alone; while it is null the chosen format reads as empty and
    // GetPasteWay picks by its fixed order.
    if (GetKind() != KindPasteSpecial)
        return 1;
    // A fresh dialog for each start, so a selection from an earlier run cannot steer this one.
    m_dialog = std::make_unique<CKV2PasteSpecialDialog>();
    m_dialog->AddFormat(OwnType(), QStringLiteral("KV!!"), QStringLiteral("KV!!"));
    m_dialog->AddStandardFormats();
    const QString picture = QString::fromUtf8("図 (拡張メタファイル)");
    m_dialog->AddFormat(PictureType(), picture, picture);
    m_dialog->AddFormat(TextType(), QString::fromUtf8("テキスト"), QString::fromUtf8("文字図形"));
    // Called only after all formats have been added.
    m_dialog->OnInitDialog();
    if (DialogService::Current().DoModal(m_dialog.get()) != QDialog::Accepted || GetChosenFormat().isEmpty())
        return 0;
    return 1;
}

QString ClipboardPaste2dCommand::GetChosenFormat() const
{
    return m_dialog ? m_dialog->GetSelectedFormat() : QString();
}

int ClipboardPaste2dCommand::CheckParameter(int index, ParameterItemBase* value)
{
    Drag* drag = GetDrag();
    if (value == nullptr || drag == nullptr)
        return 1;
    // An index outside the list is accepted without comparing anything.
    if (index < 0 || index >= GetParameterCount())
        return 1;
    // By the parameter's own id: a typed value comes in an item without one.
    const ParameterItemBase* current = GetParameterItem(index);
    switch (GetParameterItemId(index)) {
    case ScaleId: {
        double oldX, oldY, newX, newY;
        ScaleOf(current, oldX, oldY);
        ScaleOf(value, newX, newY);
        // The old value is still in the command at this point, so it can be compared with the new
        // one. Scale and angle are built into the drag data by PrepareDragData, so a change from 1
        // to 2 must discard them; retyping the same value keeps the preview.
        if (oldX != newX || oldY != newY)
            drag->ClearDragData();
        break;
    }
    case AngleId:
        if (AngleOf(current) != AngleOf(value))
            drag->ClearDragData();
        break;
    // The place does not affect the drag data, because the preview is drawn wherever the cursor
    // is.
    default:
        break;
    }
    return 1;
}

int ClipboardPaste2dCommand::Execute(int)
{
    for (const int id : {ScaleId, AngleId, PlaceId}) {
        // A missing scale or angle is fine and leaves its neutral value, but a missing place is
        // not; any item that is present must have a value.
        const ParameterItemBase* item = GetParameterItemById(id);
        if (item == nullptr ? id == PlaceId : item->IsEmpty() != 0)
            return CommandStepContinue;
    }
    const DrawCommandInputs inputs(*this, false);
    double scaleX = 1.0, scaleY = 1.0, angle = 0.0;
    gp_Pnt2d place;
    if (GetParameterItemById(ScaleId) != nullptr && inputs.Scale(ScaleId, scaleX, scaleY) != 1)
        return CommandStepContinue;
    if (GetParameterItemById(AngleId) != nullptr && inputs.Number(AngleId, angle) != 1)
        return CommandStepContinue;
    if (inputs.Point(PlaceId, place) != 1)
        return CommandStepContinue;
    int pasted = 0;
    // An exception from reading or storing must not leave the command step, so it is turned into a
    // paste of nothing.
    try {
        pasted = Paste(QGuiApplication::clipboard()->mimeData(), scaleX, scaleY, angle, place);
    } catch (CException* e) {
        // MFC exceptions are caught by pointer and have to be released through Delete.
        e->Delete();
        pasted = 0;
    } catch (const std::exception&) {
        pasted = 0;
    }
    // The next preview follows the clipboard as it is then.
    if (Drag* drag = GetDrag())
        drag->ClearDragData();
    return pasted ? CommandStepRepeat : CommandStepUnchanged;
}

int ClipboardPaste2dCommand::Paste(const QMimeData* data, double scaleX, double scaleY, double angle,
    const gp_Pnt2d& place)
{
    // Not every way takes all the values: an object keeps its own size and stays unturned, and a
    // text is turned but not scaled.
    switch (GetPasteWay(data, GetChosenFormat())) {
    case WayDrawing:
        return PasteDrawing(data, scaleX, scaleY, angle, place);
    case WayObject:
        return PasteObject(data, place);
    case WayText:
        return PasteText(data, angle, place);
    case WayImage:
        return PasteImage(data, scaleX, scaleY, angle, place);
    default:
        return 0;
    }
}

int ClipboardPaste2dCommand::PasteDrawing(const QMimeData* data, double scaleX, double scaleY, double angle,
    const gp_Pnt2d& place)
{
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* active = document ? document->GetActiveDrawingFeature() : nullptr;
    OwnDrawing own;
    // The clipboard is read before the transform step is made, so an unreadable drawing returns
    // without starting one.
    if (active == nullptr || !ReadOwnDrawing(GetManager(), data, own))
        return 0;
    const Draw2dDocument& source = *own.Model();
    FeatureTransformStep step(*this);
    if (step.GetDocument() != document)
        return 0;
    int stored = 1;
    // All source drawings end up in the one active drawing. With base (10, 10), place (100, 50),
    // scale 2 and angle 0, a point at (12, 10) is carried to (102, 50) and then scaled about the
    // place to (104, 50).
    ForEachFeature(source, [&](const DrawingFeatureBase& drawing, const Feature2dBase& feature) {
        // Carried from the base point to the place, then scaled and turned about it; a scale
        // the transform refuses leaves the carry alone.
        TransformFeature transform(own.BaseIn(&drawing), place);
        transform.SetTransform(own.BaseIn(&drawing), scaleX, scaleY, scaleX, angle, place);
        std::unique_ptr<Feature2dBase> copy = FeatureTransformStep::Transformed(transform, feature);
        // A refused feature only clears the result and the loop goes on. The source document is
        // passed along because the feature may refer to things kept there.
        if (!copy || FeatureTransformStep::AddFromDocument(*document, *copy, active, source, 0) == -1)
            stored = 0;
    });
    step.Close();
    return stored;
}

int ClipboardPaste2dCommand::PasteObject(const QMimeData* data, const gp_Pnt2d& place)
{
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* active = document ? document->GetActiveDrawingFeature() : nullptr;
    if (active == nullptr || data == nullptr || !data->hasFormat(PictureType()))
        return 0;
    const QByteArray svg = data->data(PictureType());
    double width = 0.0, height = 0.0;
    // The descriptor is asked first; when it has no usable extent, the size written in the SVG
    // itself is used.
    if (svg.isEmpty() || !QSvgRenderer(svg).isValid() ||
        (!DescriptorSizeMm(data, width, height) && !SvgSizeMm(svg, width, height)))
        return 0;
    // The extent is kept in 0.01 mm as 32-bit numbers.
    if (!(width * 100.0 < 2147483647.0) || !(height * 100.0 < 2147483647.0))
        return 0;
    const double divisor = ObjectScaleDivisor(active);

    // A static object: the picture and its extent, no stored object.
    CKV2OleClientItem* item = document->CreateOleClientItem();
    if (item == nullptr)
        return 0;
    item->SetCachedPicture(std::vector<BYTE>(svg.cbegin(), svg.cend()));
    // The item keeps the paper size, rounded to 0.01 mm (52.917 mm becomes 5292), while the
    // feature below gets the size divided by the drawing's scale.
    item->SetCachedExtent(SIZE{static_cast<LONG>(std::lround(width * 100.0)),
        static_cast<LONG>(std::lround(height * 100.0))});
    item->UpdateItemExtent();

    OleObject2dFeature object;
    object.SetPoint(place);
    // The place is the lower left corner, which matches the preview frame that starts at (0, 0).
    object.SetAlignment(LocateBottomLeft);
    object.SetAngle(0.0);
    object.SetBackgroundMode(1);
    object.SetBackColorNo(8);
    object.SetLayerID(document->GetCurrentLayerID());
    object.SetContainerItem(item);
    int recordID = -1;
    // If a size is refused, no undo step is opened and recordID stays -1, which leads to the
    // cleanup below.
    if (object.SetWidth(width / divisor) && object.SetHeight(height / divisor)) {
        document->BeginUndoOperation(nullptr);
        recordID = document->AddFeature(&object, active, 1);
        document->EndUndoOperation();
    }
    // The local feature lets go of the item before it is destroyed and before the item may be
    // deleted.
    object.SetContainerItem(nullptr);
    if (recordID == -1) {
        // The item was created in the document ahead of the feature; without this a failed paste
        // would leave an item there that no feature shows.
        item->Delete(TRUE);
        return 0;
    }
    return 1;
}

int ClipboardPaste2dCommand::PasteText(const QMimeData* data, double angle, const gp_Pnt2d& place)
{
    const Draw2dDocument* document = GetDocument();
    const CString text = ClipboardText(data);
    // An empty text ends here, so no empty feature is created.
    if (document == nullptr || text.IsEmpty())
        return 0;
    std::unique_ptr<Text2dFeature> feature(
        FeatureCreator::CreateTextFeature(text, place, angle, document->GetTextSetting()));
    double factor = 1.0;
    if (!feature || !AnnotationCommandTool::GetSizeFactor(*this, factor))
        return 0;
    // Size factor, wrap mode and layout rectangle are applied in the same order as in
    // PrepareDragData; keep the two sequences alike, or the pasted text will differ from its
    // preview.
    if (factor != 1.0)
        feature->ScaleSize(factor, 1);
    feature->SetWrapMode(1);
    feature->SetAutoLayoutRect();
    // Place takes over the feature and does the storing, so no undo step is opened here as it is
    // for objects and images.
    return AnnotationCommandTool::Place(*this, std::move(feature), false);
}

int ClipboardPaste2dCommand::PasteImage(const QMimeData* data, double scaleX, double scaleY, double angle,
    const gp_Pnt2d& place)
{
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* active = document ? document->GetActiveDrawingFeature() : nullptr;
    if (active == nullptr || data == nullptr || !data->hasImage())
        return 0;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // Beyond the decoders' cap an image counts as damaged.
    if (image.isNull() ||
        static_cast<ULONGLONG>(image.width()) * static_cast<ULONGLONG>(image.height()) > Gdiplus::MaxImagePixels)
        return 0;
    Gdiplus::Bitmap bitmap(image);
    // One pixel is one drawing unit before scaling: 640 by 480 pixels at scale 0.5, 0.5 become 320
    // by 240 units. The place is the lower left corner.
    std::unique_ptr<Image2dFeature> feature(FeatureCreator::CreateImageFeature(&bitmap, place, LocateBottomLeft,
        image.width() * scaleX, image.height() * scaleY, angle));
    if (!feature)
        return 0;
    feature->SetLayerID(document->GetCurrentLayerID());
    document->BeginUndoOperation(nullptr);
    const int recordID = document->AddFeature(feature.get(), active, 1);
    document->EndUndoOperation();
    // The document stores its own copy; the feature does not free its pixels itself.
    feature->DeleteImage();
    return recordID != -1 ? 1 : 0;
}

gp_Pnt2d ClipboardPaste2dCommand::ToWorld(const gp_Pnt2d& local) const
{
    // Starts from the local point, which is what comes back when there is neither a manager
    // conversion nor an active drawing.
    gp_Pnt2d world = local;
    const CommandManager* manager = GetManager();
    // The manager's conversion has precedence; the active drawing's own is used only when that one
    // fails.
    if (manager != nullptr && manager->ConvertPointLocalToWorld(local, world))
        return world;
    if (const Draw2dDocument* document = GetDocument()) {
        if (const DrawingFeatureBase* active = document->GetActiveDrawingFeature())
            active->ConvertPointLocalToWorld(local, world);
    }
    return world;
}

int ClipboardPaste2dCommand::PrepareDragData()
{
    Drag* drag = GetDrag();
    const Draw2dDocument* document = GetDocument();
    const Draw2dView* view = GetManager() ? GetManager()->GetDraw2dView() : nullptr;
    if (drag == nullptr)
        return 0;
    // Old data and features go before anything below can fail, so a failed build leaves no
    // outdated preview behind.
    drag->ClearDragData();
    drag->ClearFeature();
    const DrawingFeatureBase* active = document ? document->GetActiveDrawingFeature() : nullptr;
    if (active == nullptr || view == nullptr)
        return 0;
    double scaleX = 1.0, scaleY = 1.0;
    // An empty scale shows at 1, 1 here, whereas Execute waits until it has a value.
    if (const ParameterItemBase* scale = GetParameterItemById(ScaleId); scale != nullptr && !scale->IsEmpty()) {
        if (DrawCommandInputs(*this, false).Scale(ScaleId, scaleX, scaleY) != 1)
            return 0;
    }
    const double angle = AngleOf(GetParameterItemById(AngleId));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();

    gp_Pnt2d origin(0.0, 0.0);
    // The preview shows what a paste places: only the drawing scales, only drawings and texts turn.
    double dragScaleX = 1.0, dragScaleY = 1.0, dragAngle = 0.0;
    switch (GetPasteWay(data, GetChosenFormat())) {
    case WayDrawing: {
        OwnDrawing own;
        if (!ReadOwnDrawing(GetManager(), data, own))
            return 0;
        // Each feature carried from its drawing's base point onto the active drawing's, so
        // that the features follow the cursor by their base point.
        origin = own.BaseIn(active);
        // The copies are only shifted; scale and angle are left to the drag as a whole. If a
        // drawing's base is (10, 10) and the active drawing's is (5, 5), its features move by (-5,
        // -5), so all drawings share one base point.
        ForEachFeature(*own.Model(), [&](const DrawingFeatureBase& drawing, const Feature2dBase& feature) {
            const TransformFeature carry(own.BaseIn(&drawing), origin);
            std::unique_ptr<Feature2dBase> copy(carry.Transformed(&feature));
            // The copy dies at the end of this visit while the drag data are calculated later, so
            // this relies on the drag not holding on to the pointer.
            if (copy)
                drag->AddFeature(active, copy.get());
        });
        dragScaleX = scaleX;
        dragScaleY = scaleY;
        dragAngle = angle;
        break;
    }
    case WayObject: {
        double width = 0.0, height = 0.0;
        if (!DescriptorSizeMm(data, width, height))
            return 0;
        const double divisor = ObjectScaleDivisor(active);
        // A closed rectangle stands in for the picture: the first corner is repeated as the fifth
        // point to draw the last side.
        TColgp_SequenceOfPnt2d corners;
        for (const gp_Pnt2d& p : {gp_Pnt2d(0, 0), gp_Pnt2d(width / divisor, 0),
                 gp_Pnt2d(width / divisor, height / divisor), gp_Pnt2d(0, height / divisor), gp_Pnt2d(0, 0)})
            corners.Append(p);
        Polyline2dFeature frame;
        if (!frame.SetPointArray(corners))
            return 0;
        frame.SetColorNo(1);
        frame.SetLineTypeNo(1);
        frame.SetLineWidthNo(1);
        frame.SetLayerID(document->GetCurrentLayerID());
        drag->AddFeature(active, &frame);
        break;
    }
    case WayText: {
        const CString text = ClipboardText(data);
        if (text.IsEmpty())
            return 0;
        // Created unturned at the origin, since the angle is given to the drag further down;
        // PasteText passes it to the feature instead.
        std::unique_ptr<Text2dFeature> feature(
            FeatureCreator::CreateTextFeature(text, origin, 0.0, document->GetTextSetting()));
        double factor = 1.0;
        if (!feature || !AnnotationCommandTool::GetSizeFactor(*this, factor))
            return 0;
        if (factor != 1.0)
            feature->ScaleSize(factor, 1);
        feature->SetWrapMode(1);
        feature->SetAutoLayoutRect();
        feature->SetLayerID(document->GetCurrentLayerID());
        drag->AddFeature(active, feature.get());
        dragAngle = angle;
        break;
    }
    // Images have no preview and end here, as does a clipboard with nothing usable; pasting an
    // image does not depend on this.
    default:
        return 0;
    }
    // The drag follows a world point, so its origin must be in world coordinates too. Origin,
    // scale and angle have to be set before CalculateDragData runs.
    drag->SetOrigin(ToWorld(origin));
    drag->SetScale(dragScaleX, dragScaleY);
    drag->SetAngle(dragAngle);
    return drag->CalculateDragData(document, view);
}

void ClipboardPaste2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d& worldPoint, const gp_Pnt2d&, UINT)
{
    Drag* drag = GetDrag();
    Draw2dDocument* document = GetDocument();
    Draw2dView* view = GetManager() ? GetManager()->GetDraw2dView() : nullptr;
    if (drag == nullptr || document == nullptr || view == nullptr)
        return;
    try {
        // Built on demand: whoever clears the drag data thereby asks for a rebuild at the next
        // cursor move. While nothing can be built, each call tries again.
        if (drag->IsEmptyDragData() && !PrepareDragData())
            return;
        drag->DrawDrag(document, view, worldPoint, 0.0);
    } catch (CException* e) {
        // After an exception the data are dropped, so the next call builds them anew instead of
        // drawing from a half-finished state.
        e->Delete();
        drag->ClearDragData();
    } catch (const std::exception&) {
        drag->ClearDragData();
    }
}
