/*
 * Places an image file into the range between two points. Begin must run first: it asks for the
 * file and keeps its path in m_path, the state that Execute later reads. The two point rows then
 * supply the range, shown by DrawPreview as a rubber band. Execute creates the image feature,
 * gives it the current style and adds it in one undo operation.
 */
#include "Image2dCommand.h"

#include "CKV2FileDialog.h"
#include "CommandManager.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "FeatureCreator.h"
#include "Image2dFeature.h"
#include "ImageTool.h"
#include "PointParameterItem.h"

#include <memory>

IMPLEMENT_DYNCREATE(Image2dCommand, CommandBase)

namespace {

enum : int {
    StartId = 0,
    EndId = 1
};
constexpr DWORD kImageFilter = 0x100000;

} // namespace

// Two separate rows, so the points are entered one after the other.
void Image2dCommand::SetUpParameters()
{
    const auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "範囲開始点",
        "イメージを配置する範囲の開始座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&start});
    const auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "範囲終了点",
        "イメージを配置する範囲の終了座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&end});
}

// Returning 1 lets the command go on to the points. The type is checked here, before the user has
// entered a range for a file that could not be placed.
int Image2dCommand::Begin()
{
    const CommandManager* manager = GetManager();
    CKV2FileDialog dialog(TRUE, kImageFilter, manager ? manager->GetMainWindow() : nullptr);
    dialog.SetMultiSelect(FALSE);
    dialog.SetDefaultFilter(kImageFilter);
    dialog.SetTitle(QString::fromUtf8("イメージファイルの選択"));
    // Accepts exactly one file, although multiple selection is already switched off above.
    if (dialog.DoModal() != IDOK || dialog.GetFileCount() != 1)
        return 0;
    m_path = FromQString(dialog.GetFilePath(0));
    if (ImageTool::IsSupportedImageType(m_path))
        return 1;
    DialogService::Current().MessageBox(manager ? manager->GetMainWindow() : nullptr,
        QString::fromUtf8("サポートされていないイメージファイルです。"), QString(), MB_OK);
    return 0;
}

void Image2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    const DrawCommandInputs inputs(*this, true);
    gp_Pnt2d start, end;
    // The second point is read only once the first is there, so nothing is drawn before both have
    // a value.
    if (inputs.Point(StartId, start) == 1 && inputs.Point(EndId, end) == 1)
        DrawRubberbandPolyline(start, end);
}

// Without a path there is nothing to place, so the command resets. Missing points give Continue,
// whichever result Collect reported.
int Image2dCommand::Execute(int)
{
    if (m_path.IsEmpty())
        return CommandStepReset;
    const DrawCommandInputs inputs(*this, false);
    gp_Pnt2d start, end;
    if (DrawCommandInputs::Collect({inputs.Point(StartId, start), inputs.Point(EndId, end)}) != 1)
        return CommandStepContinue;
    Draw2dDocument* document = GetDocument();
    // A missing document and a failed creation both end as a null image and share the reset below.
    std::unique_ptr<Image2dFeature> image(document ? FeatureCreator::CreateImageFeature(m_path, start, end) : nullptr);
    if (!image)
        return CommandStepReset;
    // The style has to be set before AddFeature, because the document keeps its own copy and later
    // changes to this object would not reach it.
    DrawCommandTool::ApplyCurrentStyle(*document, *image);
    document->BeginUndoOperation(nullptr);
    const int id = document->AddFeature(image.get(), document->GetActiveDrawingFeature(), 1);
    document->EndUndoOperation();
    // The document stores its own copy; the feature does not free its pixels itself.
    image->DeleteImage();
    // The id was saved before the image was released. Zero counts as a valid id here, negative
    // values as failure.
    return id >= 0 ? CommandStepFinished : CommandStepReset;
}
