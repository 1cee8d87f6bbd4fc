/*
 * Edits the text of one text, lead or balloon feature through a dialog. The parameter set up here
 * accepts just those three types and can be filled from the current selection. Execute reads the
 * old text, lets the user change it, applies it to a copy and hands that copy to the document
 * inside one undo operation. The stored feature is never written directly, so a failed layout or a
 * refused update leaves it as it was.
 */
#include "TextEdit2dCommand.h"

#include "Balloon2dFeature.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "Lead2dFeature.h"
#include "SelectionFilter.h"
#include "SelectionManager.h"
#include "Text2dFeature.h"

#include <memory>

IMPLEMENT_DYNCREATE(TextEdit2dCommand, CommandBase)

namespace {

constexpr int kFeatureId = 0;

bool HasEditableText(int type)
{
    return type == FeatureTypeText || type == FeatureTypeLead || type == FeatureTypeBalloon;
}

// Callers must check HasEditableText first: the default branch casts whatever is neither text nor
// lead to a balloon.
CString TextOf(const Feature2dBase& feature)
{
    switch (feature.GetFeatureType()) {
    case FeatureTypeText:
        return static_cast<const Text2dFeature&>(feature).GetText();
    case FeatureTypeLead:
        return static_cast<const Lead2dFeature&>(feature).GetText();
    default:
        return static_cast<const Balloon2dFeature&>(feature).GetText();
    }
}

// Puts the text into the copy and lays it out again: 0 when that fails.
int ApplyText(Feature2dBase& copy, const CString& text)
{
    switch (copy.GetFeatureType()) {
    case FeatureTypeText: {
        auto& typed = static_cast<Text2dFeature&>(copy);
        typed.SetText(text);
        return typed.SetAutoLayoutRect();
    }
    case FeatureTypeLead: {
        auto& typed = static_cast<Lead2dFeature&>(copy);
        // A refused text ends here, before the lead's geometry is rebuilt from it.
        if (!typed.SetText(text))
            return 0;
        return FeatureCreator::UpdateLeadFeature(&typed, nullptr);
    }
    default:
        return static_cast<Balloon2dFeature&>(copy).SetText(text);
    }
}

} // namespace

int TextEdit2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    const SelectionManager* selection = document != nullptr ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr)
        return 0;
    CDWordArray ids;
    selection->GetSelectedFeatureList(ids);
    // The size test comes first, so ids[0] is read only when there is exactly one entry.
    return ids.GetSize() == 1 && HasEditableText(document->GetFeatureType(static_cast<int>(ids[0]))) ? 1 : 0;
}

void TextEdit2dCommand::SetUpParameters()
{
    // One bit for each type that HasEditableText accepts; a type added there needs its bit here to
    // be pickable.
    DWORD mask = 0;
    for (const FeatureType type : {FeatureTypeText, FeatureTypeLead, FeatureTypeBalloon})
        mask |= SelectionFeatureFilter::GetFeatureTypeBit(type);
    auto feature = DrawCommandTool::MakeFeatureItem(kFeatureId, "図形", nullptr, mask);
    feature.SetTakesSelection(1);
    feature.SetEditableOnly(1);
    DrawCommandTool::AddParameter(*this, {&feature});
}

int TextEdit2dCommand::Execute(int)
{
    const auto* item = dynamic_cast<const FeatureParameterItem*>(GetParameterItemById(kFeatureId));
    if (item == nullptr || item->IsEmpty())
        return CommandStepContinue;
    Draw2dDocument* document = GetDocument();
    int recordID = -1;
    // The recorded id may be stale by now, so a missing, non-positive or removed one is rejected
    // before the feature is fetched.
    if (document == nullptr || !item->GetFeatureID(recordID) || recordID <= 0 || IsRemovedFeature(document, recordID))
        return CommandStepUnchanged;
    const Feature2dBase* feature = document->GetFeature(recordID);
    if (feature == nullptr || !HasEditableText(feature->GetFeatureType()))
        return CommandStepUnchanged;

    CString text = TextOf(*feature);
    // An emptied text counts as a cancel, so this command cannot blank a feature.
    if (DialogService::Current().EditMultiLineText(text, 1) != IDOK || text.IsEmpty())
        return CommandStepFinished;

    // The dialog may have let the document change: look again.
    feature = document->GetFeature(recordID);
    if (feature == nullptr)
        return CommandStepUnchanged;
    // The copy leaves the attributes out, and UpdateFeature gets the same flag below.
    std::unique_ptr<Feature2dBase> copy(feature->CopyObject(Feature2dBase::CopyWithoutAttributes));
    if (!copy)
        return CommandStepReset;
    document->BeginUndoOperation(nullptr);
    int result = CommandStepReset;
    // The document is updated only if the copy took the text; either way the undo operation opened
    // above is closed before returning.
    if (ApplyText(*copy, text) &&
        document->UpdateFeature(recordID, copy.get(), 1, Feature2dBase::CopyWithoutAttributes) > 0)
        result = CommandStepRepeat;
    document->EndUndoOperation();
    return result;
}
