/*
 * Deletes the features gathered by a single parameter as one undoable operation and refreshes once
 * at the end. The parameter takes an existing selection and is limited to editable features.
 */
#include "Delete2dCommand.h"

#include "CommandParameter.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "FeatureGroupParameterItem.h"

IMPLEMENT_DYNCREATE(Delete2dCommand, CommandBase)

void Delete2dCommand::SetUpParameters()
{
    FeatureGroupParameterItem features;
    features.SetId(0);
    features.SetName(CStringFromUtf8("図形"));
    features.SetDescription(CStringFromUtf8("削除する図形を選択します。"));
    features.SetTakesSelection(1);
    features.SetEditableOnly(1);
    auto* parameter = new CommandParameter;
    parameter->AddItem(&features);
    parameter->SetCurrentItem(0);
    AddParameter(parameter);
}

int Delete2dCommand::Execute(int /*index*/)
{
    const auto* features = dynamic_cast<const FeatureGroupParameterItem*>(GetParameterItem(0));
    if (features == nullptr || features->IsEmpty())
        return CommandStepContinue;
    CDWordArray ids;
    Draw2dDocument* document = GetDocument();
    // The ids are collected in a local array before anything is deleted, so the loop does not
    // depend on the parameter item while records disappear. An empty list returns before the undo
    // operation is opened.
    if (document == nullptr || !features->GetFeatureIds(ids) || ids.GetSize() == 0)
        return CommandStepUnchanged;
    document->BeginUndoOperation(nullptr);
    // A feature whose drawing is gone is skipped by the document.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        document->DeleteFeature(static_cast<int>(ids[i]), 0);
    document->EndUndoOperation();
    document->UpdateAllFeatures(1);
    return CommandStepRepeat;
}
