// Changing the settings of the document's drawings: names, states, grids, print ranges, the
// paper's size and the scales, origins and angles of the part drawings.
#include "Draw2dDocument.h"

#include "DrawingFeatureBase.h"
#include "DrawingOperationInfo.h"
#include "NotifyInfo.h"
#include "Paper2dFeature.h"
#include "PartDrawing2dFeature.h"
#include "Tolerance.h"

namespace {

// Whether the part drawing's transform would change with the settings.
bool IsTransformChanged(const DrawingFeatureBase& drawing, const DrawingFeatureBase& settings)
{
    // Angle and scales are compared exactly, the origin only to within POINT_TOLERANCE. A drawing
    // whose origin alone moved by less than that counts as unchanged, so its transformations are
    // not rebuilt.
    return settings.GetAngle() != drawing.GetAngle() || settings.GetScaleX() != drawing.GetScaleX() ||
        settings.GetScaleY() != drawing.GetScaleY() ||
        settings.GetOrigin().Distance(drawing.GetOrigin()) > POINT_TOLERANCE;
}

} // namespace

// The old settings are taken before the setter runs and recorded only once it accepted.
template <class Setter>
int Draw2dDocument::ChangeDrawing(DrawingFeatureBase* drawing, int redraw, Setter setter)
{
    // Null stands for a name that was not found, a paper where a part is needed, or a document
    // with no paper. The setters use the pointer they captured, so they must not run before this
    // test.
    if (drawing == nullptr)
        return 0;
    const bool recording = IsRecordingOperation() != 0;
    DrawingOperationInfo record;
    if (recording)
        record.SetChangeOperation(drawing);
    // Any result but 1 is a refusal: there is then no record, no redraw, no notice and no modified
    // mark.
    if (setter() != 1)
        return 0;
    if (recording)
        AddOperation(record);
    if (redraw)
        UpdateAllFeatures(1);
    SendDrawingNotice(UpdatedDrawingInfo::CodeChanged, drawing);
    MarkOwnerModified();
    return 1;
}

// The cast yields null for the paper as well as for an unknown name, so the scale, origin and
// angle setters refuse both through the null test in ChangeDrawing.
PartDrawing2dFeature* Draw2dDocument::GetPartDrawing(const CString& name) const
{
    return dynamic_cast<PartDrawing2dFeature*>(GetDrawingFeature(name));
}

Paper2dFeature* Draw2dDocument::GetPaperForChange() const
{
    return const_cast<Paper2dFeature*>(GetPaperFeature());
}

int Draw2dDocument::SetDrawingName(const CString& oldName, const CString& newName)
{
    DrawingFeatureBase* drawing = GetDrawingFeature(oldName);
    if (drawing == nullptr || !IsValidDrawingName(newName))
        return 0;
    // An unchanged name succeeds without a record or a notice.
    if (oldName.Compare(newName) == 0)
        return 1;
    // The lookup ignores letter case: while one drawing is called "Plan", another cannot be
    // renamed to "PLAN".
    if (GetDrawingFeature(newName))
        return 0;
    // The lambda captures by reference, here and in the setters below. That holds because
    // ChangeDrawing runs it before it returns and does not keep it.
    return ChangeDrawing(drawing, 0, [&] { return drawing->SetDrawingName(newName); });
}

int Draw2dDocument::SetDrawingState(const CString& name, DrawingFeatureState state, int redraw)
{
    DrawingFeatureBase* drawing = GetDrawingFeature(name);
    return ChangeDrawing(drawing, redraw, [&] { return drawing->SetDrawingState(state); });
}

int Draw2dDocument::SetDrawingPrintable(const CString& name, int printable)
{
    DrawingFeatureBase* drawing = GetDrawingFeature(name);
    return ChangeDrawing(drawing, 0, [&] { return drawing->SetPrintable(printable); });
}

int Draw2dDocument::SetDrawingGridSetting(const CString& name, const GridSetting& setting, int redraw)
{
    DrawingFeatureBase* drawing = GetDrawingFeature(name);
    return ChangeDrawing(drawing, redraw, [&] { return drawing->SetGridSetting(setting); });
}

int Draw2dDocument::SetDrawingPrintRange(const CString& name, const Bnd_Box2d& range)
{
    DrawingFeatureBase* drawing = GetDrawingFeature(name);
    return ChangeDrawing(drawing, 0, [&] { return drawing->SetPrintRange(range); });
}

int Draw2dDocument::SetPaperSizeType(PaperSizeType type, int redraw)
{
    // Without a paper this is null and ChangeDrawing returns 0 before the lambda could use it.
    Paper2dFeature* paper = GetPaperForChange();
    return ChangeDrawing(paper, redraw, [&] { return paper->SetPaperSizeType(type); });
}

int Draw2dDocument::SetPaperOrientType(PaperOrientType orient, int redraw)
{
    Paper2dFeature* paper = GetPaperForChange();
    return ChangeDrawing(paper, redraw, [&] { return paper->SetOrientType(orient); });
}

int Draw2dDocument::SetPaperSize(double width, double height, int redraw)
{
    Paper2dFeature* paper = GetPaperForChange();
    return ChangeDrawing(paper, redraw, [&] { return paper->SetPaperSize(width, height); });
}

int Draw2dDocument::SetPartDrawingScale(const CString& name, double numeratorX, double denominatorX, int separateY,
    double numeratorY, double denominatorY, int redraw)
{
    PartDrawing2dFeature* part = GetPartDrawing(name);
    return ChangeDrawing(part, redraw,
        [&] { return part->SetScale(numeratorX, denominatorX, separateY, numeratorY, denominatorY); });
}

int Draw2dDocument::SetPartDrawingOrigin(const CString& name, const gp_Pnt2d& origin, int redraw)
{
    PartDrawing2dFeature* part = GetPartDrawing(name);
    return ChangeDrawing(part, redraw, [&] { return part->SetOrigin(origin); });
}

int Draw2dDocument::SetPartDrawingAngle(const CString& name, double angle, int redraw)
{
    PartDrawing2dFeature* part = GetPartDrawing(name);
    return ChangeDrawing(part, redraw, [&] { return part->SetAngle(angle); });
}

// The drawing keeps its id: its features' records name it by that id. Settings of the other
// drawing type, or a name that another drawing has, are refused.
int Draw2dDocument::SetDrawingFeature(const CString& name, const DrawingFeatureBase* settings, int redraw)
{
    DrawingFeatureBase* drawing = GetDrawingFeature(name);
    if (drawing == nullptr || settings == nullptr || settings->GetDrawingType() != drawing->GetDrawingType())
        return 0;
    const CString newName = settings->GetDrawingName();
    const DrawingFeatureBase* named = GetDrawingFeature(newName);
    // The drawing itself may be the one found, so settings that keep its name, or change only the
    // letter case, pass.
    if (!IsValidDrawingName(newName) || (named && named != drawing))
        return 0;
    auto* part = dynamic_cast<PartDrawing2dFeature*>(drawing);
    // This has to be worked out before the copy below; afterwards the old angle, scales and origin
    // are overwritten and the two sides could no longer be told apart. For a paper the result is
    // false.
    const bool transformChanged = part && IsTransformChanged(*drawing, *settings);
    const int drawingID = drawing->GetDrawingID();
    drawing->CopyDrawingFeatureSetting(settings);
    // The id is put back whatever the copy did to it, and before the redraw and the notice, so
    // that lookups by id find the same drawing throughout.
    drawing->SetDrawingID(drawingID);
    // A true flag implies that part is not null, so no second test is needed.
    if (transformChanged)
        part->UpdateTransformations();
    if (redraw)
        UpdateAllFeatures(1);
    SendDrawingNotice(UpdatedDrawingInfo::CodeChanged, drawing);
    MarkOwnerModified();
    return 1;
}
