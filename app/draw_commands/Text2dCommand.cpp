/*
 * Makes a text feature from a string, an angle and a place, and previews or adds it. The command
 * kind decides where the string comes from: a row of the command, or a dialog opened in Begin
 * whose answer stays in m_dialogText. SetUpParameters, Begin and BuildText all test the kind and
 * must agree, since the dialog kind has no text row to read.
 */
#include "Text2dCommand.h"

#include "AnnotationCommandTool.h"
#include "DialogService.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "FeatureCreator.h"
#include "PointParameterItem.h"
#include "Text2dFeature.h"
#include "TextParameterItem.h"

IMPLEMENT_DYNCREATE(Text2dCommand, CommandBase)

namespace {

enum : int {
    AngleId = 0,
    TextId = 1,
    PlaceId = 2
};
constexpr int kKindParagraph = 111;

} // namespace

Text2dCommand::Text2dCommand() = default;
Text2dCommand::~Text2dCommand() = default;

void Text2dCommand::SetUpParameters()
{
    if (GetKind() != kKindParagraph) {
        const auto text = DrawCommandTool::MakeItem<TextParameterItem>(TextId, "文字列",
            "文字列を入力します。複数行の文章を入力したい場合は、[文章] コマンドを実行します。");
        DrawCommandTool::AddParameter(*this, {&text});
    } else {
        // The one text of the dialog is placed once.
        SetStartedWithSelection(1);
    }
    auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(AngleId, "角度", "文字の配置角度を入力します。");
    angle.SetValue(0);
    angle.SetDefaultValue(0);
    angle.SetRetention(1);
    DrawCommandTool::AddParameter(*this, {&angle});

    const auto place = DrawCommandTool::MakeItem<PointParameterItem>(PlaceId, "配置点", "文字の配置点座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&place});
}

int Text2dCommand::Begin()
{
    if (GetKind() != kKindParagraph)
        return 1;
    CString text;
    // Returning 0 before the member is assigned leaves no partial text behind.
    if (DialogService::Current().EditMultiLineText(text, 0) != IDOK || text.IsEmpty())
        return 0;
    m_dialogText = text;
    return 1;
}

int Text2dCommand::BuildText(bool preview, std::unique_ptr<Text2dFeature>& text)
{
    text.reset();
    const Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, preview);
    // Stands as it is for the dialog kind; otherwise the row's text replaces it, and an empty
    // entry keeps the command waiting.
    CString string = m_dialogText;
    if (GetKind() != kKindParagraph && (inputs.Text(TextId, string) != 1 || string.IsEmpty()))
        return CommandStepContinue;
    double angle = 0;
    gp_Pnt2d place;
    if (inputs.Number(AngleId, angle) != 1 || inputs.Point(PlaceId, place) != 1)
        return CommandStepContinue;
    text.reset(FeatureCreator::CreateTextFeature(string, place, angle, document->GetTextSetting()));
    double factor = 1;
    // The factor is asked for after the text is known to exist. On failure the text is dropped, so
    // the caller never receives one without its size for the drawing.
    if (!text || !AnnotationCommandTool::GetSizeFactor(*this, factor)) {
        text.reset();
        return CommandStepReset;
    }
    // Scaling and wrap mode come before SetAutoLayoutRect, so the rectangle is worked out for the
    // final size.
    if (factor != 1)
        text->ScaleSize(factor, 1);
    text->SetWrapMode(1);
    text->SetAutoLayoutRect();
    return 1;
}

void Text2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Text2dFeature> text;
    if (BuildText(true, text) == 1)
        AnnotationCommandTool::Place(*this, std::move(text), true);
}

int Text2dCommand::Execute(int)
{
    std::unique_ptr<Text2dFeature> text;
    const int state = BuildText(false, text);
    if (state != 1)
        return state;
    // A text that cannot be placed resets the inputs; a placed one lets the command repeat.
    return AnnotationCommandTool::Place(*this, std::move(text), false) ? CommandStepRepeat : CommandStepReset;
}
