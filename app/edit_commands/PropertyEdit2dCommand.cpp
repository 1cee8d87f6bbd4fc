/*
 * Lets the user enter a point, length or angle for the focused row of the property bar and applies
 * it to the shown objects. The kind selects one parameter item, and starting the command ties it
 * to the row by storing the row's item id and borrowing its caption. Execution builds a fresh item
 * from the entered value, gives it the stored id and passes it to the bar. Starting must succeed
 * before execution, because only then is a valid row id held.
 */
#include "PropertyEdit2dCommand.h"

#include "CPropertyBar.h"
#include "CommandManager.h"
#include "CommandParameter.h"
#include "CommandSites.h"
#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "PointParameterItem.h"
#include "PropertyListItem.h"

#include <memory>

IMPLEMENT_DYNCREATE(PropertyEdit2dCommand, CommandBase)

namespace {

enum : int {
    KindPoint = 660,
    KindLength = 661,
    KindAngle = 662,
};

// The parameter item id of each kind.
enum : int {
    PointId = 0,
    LengthId = 1,
    AngleId = 2,
};

// Setup, start and execution must agree on the item, so the latter two look it up through this
// mapping. An unknown kind gives -1, which both treat as having no item.
int ItemIdOfKind(int kind)
{
    switch (kind) {
    case KindPoint:
        return PointId;
    case KindLength:
        return LengthId;
    case KindAngle:
        return AngleId;
    default:
        return -1;
    }
}

} // namespace

PropertyEdit2dCommand::PropertyEdit2dCommand()
    : m_rowItemId(0xFFFF)
{
    // The shown objects stay selected and in the bar while the user picks.
    SetClearSelection(0);
    SetStartedWithSelection(1);
    SetRememberParameters(0);
}

void PropertyEdit2dCommand::SetUpParameters()
{
    switch (GetKind()) {
    case KindPoint: {
        // The name given here is provisional: Begin replaces it with the caption of the focused
        // row.
        const auto point = DrawCommandTool::MakeItem<PointParameterItem>(PointId, "配置点", nullptr);
        DrawCommandTool::AddParameter(*this, {&point});
        break;
    }
    case KindLength: {
        auto length = DrawCommandTool::MakeItem<LengthParameterItem>(LengthId, "長さ", nullptr);
        length.SetDefaultValue(0);
        DrawCommandTool::AddParameter(*this, {&length});
        break;
    }
    case KindAngle: {
        const auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(AngleId, "角度", nullptr);
        DrawCommandTool::AddParameter(*this, {&angle});
        break;
    }
    default:
        // An unknown kind still gets one empty parameter, but no item, so Begin returns 0 for it.
        AddParameter(new CommandParameter);
        break;
    }
}

int PropertyEdit2dCommand::Begin()
{
    CommandManager* manager = GetManager();
    CPropertyBar* bar = manager != nullptr ? manager->GetPropertyBarWindow() : nullptr;
    // All parts of the bar are checked before anything is changed, so a refused start leaves the
    // names and the row id as they were.
    if (manager == nullptr || manager->GetFrameSite() == nullptr || bar == nullptr || bar->GetList() == nullptr)
        return 0;
    const PropertyListItem* row = bar->GetFocusedRow();
    // The row is read now and remembered, because the focus may have moved elsewhere by the time a
    // value is entered.
    const WORD rowItemId = bar->GetFocusedItemId();
    const int itemId = ItemIdOfKind(GetKind());
    ParameterItemBase* item = itemId >= 0 ? GetParameterItemById(itemId) : nullptr;
    if (row == nullptr || rowItemId == 0xFFFF || item == nullptr)
        return 0;
    const CString caption = row->GetCaption();
    // The row's caption goes into the title: a row named 長さ gives "(プロパティ) 長さ を入力".
    SetCreationData(manager, GetKind(), CStringFromUtf8("(プロパティ) ") + caption + CStringFromUtf8(" を入力"));
    item->SetName(caption);
    m_rowItemId = rowItemId;
    return 1;
}

int PropertyEdit2dCommand::Execute(int)
{
    const int itemId = ItemIdOfKind(GetKind());
    // The held item is found by its own id, 0 to 2, and not by the row's id, which is why it keeps
    // that id throughout.
    const ParameterItemBase* held = itemId >= 0 ? GetParameterItemById(itemId) : nullptr;
    if (held == nullptr || held->IsEmpty())
        return CommandStepContinue;
    CommandManager* manager = GetManager();
    CPropertyBar* bar = manager != nullptr ? manager->GetPropertyBarWindow() : nullptr;
    CommandFrameSite* frame = manager != nullptr ? manager->GetFrameSite() : nullptr;
    // The bar and frame are fetched again, since they may have gone since Begin; without them the
    // entered value has nowhere to go.
    if (frame == nullptr || bar == nullptr)
        return CommandStepReset;

    const DrawCommandInputs inputs(*this, false);
    // A separate item carries the value, so that the row's id can be set on it without changing
    // the parameter item that the lookups depend on.
    std::unique_ptr<ParameterItemBase> value;
    if (GetKind() == KindPoint) {
        gp_Pnt2d point;
        if (inputs.Point(itemId, point) != 1)
            return CommandStepContinue;
        auto item = std::make_unique<PointParameterItem>();
        item->SetPoint(point);
        value = std::move(item);
    } else {
        double number = 0.0;
        if (inputs.Number(itemId, number) != 1)
            return CommandStepContinue;
        std::unique_ptr<DoubleParameterItem> item;
        // Length and angle are both read as a number, but the bar must receive an item of the
        // matching type.
        if (GetKind() == KindLength)
            item = std::make_unique<LengthParameterItem>();
        else
            item = std::make_unique<AngleParameterItem>();
        item->SetValue(number);
        value = std::move(item);
    }
    // This id tells the bar which property the value is for, so it has to be set before the call
    // below.
    value->SetId(m_rowItemId);
    // The item remains owned here and is destroyed when the method returns.
    bar->ApplyItemToAll(value.get());
    frame->ActivatePropertyBar(1);
    // The command ends after one value and does not repeat, as it serves only the row it was
    // started from.
    return CommandStepFinished;
}
