/*
 * Lets the user edit the attributes of chosen features and writes the confirmed lists back in one
 * undo operation. SetUpParameters asks for the features. Execute refuses a mix of components and
 * other features, builds one list per record id, with ComponentAttributes supplying the names for
 * components, and passes the map to the dialog. After OK it copies each feature, puts the edited
 * list into the copy and updates the document with it.
 */
#include "Attribute2dCommand.h"

#include "CAttributeDialog.h"
#include "CommandParameter.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "FeatureAttribute.h"
#include "FeatureGroupParameterItem.h"

#include <map>
#include <memory>

IMPLEMENT_DYNCREATE(Attribute2dCommand, CommandBase)

namespace {

constexpr int kFeaturesId = 0;

// A placed component's own values under the names its definition declares; a declared
// attribute without a value comes in empty.
FeatureAttribute ComponentAttributes(const Draw2dDocument& document, const DrawComponent2dFeature& component)
{
    FeatureAttribute list = component.GetDrawComponentAttribute();
    const DrawComponent2dFeatureDefineTable* table = document.GetComponentDefineTable();
    const DrawComponent2dFeatureDefine* define = table ? table->GetComponentDefine(component.GetDefineID()) : nullptr;
    if (define == nullptr)
        return list;
    // Matches by id, not by name. If the definition declares ids 1 and 2 and the component has a
    // value for 1, that value gets the declared name and 2 is added empty, so both can be edited.
    // Values whose id is not declared stay in the list as they are.
    const FeatureAttribute& declared = define->GetAttribute();
    for (int i = 0; i < declared.GetAttributeCount(); ++i) {
        const LONG id = declared.GetAttributeId(i);
        if (list.HasAttribute(id))
            list.SetAttributeName(id, declared.GetAttributeName(i));
        else
            list.AddAttribute(FeatureAttributeItem(declared.GetAttributeName(i), "", id));
    }
    return list;
}

} // namespace

void Attribute2dCommand::SetUpParameters()
{
    FeatureGroupParameterItem features;
    features.SetId(kFeaturesId);
    features.SetName(CStringFromUtf8("図形"));
    features.SetDescription(CStringFromUtf8("属性を設定する図形を選択します。"));
    features.SetTakesSelection(1);
    features.SetEditableOnly(1);
    auto* parameter = new CommandParameter;
    parameter->AddItem(&features);
    parameter->SetCurrentItem(0);
    AddParameter(parameter);
}

int Attribute2dCommand::Execute(int /*index*/)
{
    const auto* item = dynamic_cast<const FeatureGroupParameterItem*>(GetParameterItemById(kFeaturesId));
    if (item == nullptr || item->IsEmpty())
        return CommandStepContinue;
    CDWordArray ids;
    if (!item->GetFeatureIds(ids))
        return CommandStepContinue;
    Draw2dDocument* document = GetDocument();
    if (document == nullptr || ids.GetSize() == 0)
        return CommandStepUnchanged;

    // The first feature sets the kind and the others must agree: a line followed by a component
    // ends the command with a warning before the dialog opens.
    const int firstType = document->GetFeatureType(static_cast<int>(ids[0]));
    const bool components = firstType == FeatureTypeDrawComponent;
    for (INT_PTR i = 1; i < ids.GetSize(); ++i) {
        const bool component = document->GetFeatureType(static_cast<int>(ids[i])) == FeatureTypeDrawComponent;
        if (component != components) {
            DrawCommandTool::MessageBox(*this, "作図部品とその他の図形の属性を同時に設定することはできません。",
                MB_OK | MB_ICONWARNING);
            return CommandStepReset;
        }
    }

    // Keyed by record id, so a feature chosen twice is edited once.
    std::map<long, FeatureAttribute> lists;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const long id = static_cast<long>(ids[i]);
        const Feature2dBase* feature = document->GetFeature(static_cast<int>(id));
        if (feature == nullptr || lists.count(id) != 0)
            continue;
        if (feature->GetFeatureType() == FeatureTypeDrawComponent) {
            lists.emplace(id, ComponentAttributes(*document, static_cast<const DrawComponent2dFeature&>(*feature)));
        } else {
            // The subscript creates an empty list that GetAttribute fills, so a feature without
            // attributes still has an entry and can receive new ones.
            feature->GetAttribute(lists[id]);
        }
    }

    int prompt = 0;
    const int mode = components ? CAttributeDialog::ModeComponent : CAttributeDialog::ModeFeature;
    if (DialogService::Current().EditFeatureAttributes(mode, lists, prompt) != IDOK)
        return CommandStepRepeat;

    document->BeginUndoOperation(nullptr);
    for (const auto& [id, edited] : lists) {
        // Looked up again, because the pointers of the first loop were not kept across the dialog;
        // a record gone by now is skipped.
        const Feature2dBase* feature = document->GetFeature(static_cast<int>(id));
        if (feature == nullptr)
            continue;
        const bool component = feature->GetFeatureType() == FeatureTypeDrawComponent;
        // The attributes of any other feature are replaced whole: they need no copying.
        std::unique_ptr<Feature2dBase> copy(
            feature->CopyObject(component ? Feature2dBase::CopyAllParts : Feature2dBase::CopyWithoutAttributes));
        if (!copy)
            continue;
        if (component) {
            // A component keeps only values; the names live in its definition.
            FeatureAttribute values = edited;
            // Runs backwards because a removal moves up the items behind i: with empty values at 1
            // and 2, removing 2 first leaves 1 in place. A dropped value is no loss, as
            // ComponentAttributes supplies the declared entry empty again.
            for (int i = values.GetAttributeCount() - 1; i >= 0; --i) {
                values.GetAttributeItem(i)->m_name.Empty();
                if (values.GetAttributeValue(i).IsEmpty())
                    values.RemoveAttribute(i);
            }
            static_cast<DrawComponent2dFeature&>(*copy).SetDrawComponentAttribute(values);
        } else {
            copy->SetAttribute(edited);
        }
        // A refused replacement leaves the feature as it was.
        document->UpdateFeature(static_cast<int>(id), copy.get(), 0, Feature2dBase::CopyAllParts);
    }
    document->EndUndoOperation();
    document->UpdateAllFeatures(1);
    return CommandStepRepeat;
}
