/*
 * Builds the plain controls that the dimension pages share and moves their numbers to and from
 * fields. Both drop-list makers end in MakeDropListOf, which fills the list and hooks up the
 * callback; radio buttons join a group that the caller's pointer carries from one call to the
 * next.
 */
#include "DimensionPageSupport.h"

#include "CDataExchange.h"
#include "FeatureSettingBase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>

namespace dimpage {

const char* const kPrecisionItems[7] = {"なし", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"};
const char* const kAnglePrecisionItems[7] = {"0ﾟ", "0.0ﾟ", "0.00ﾟ", "0.000ﾟ", "0.0000ﾟ", "0.00000ﾟ", "0.000000ﾟ"};
const char* const kDMSPrecisionItems[7] = {"0ﾟ", "0ﾟ00'", "0ﾟ00'00\"", "0ﾟ00'00.0\"", "0ﾟ00'00.00\"",
    "0ﾟ00'00.000\"", "0ﾟ00'00.0000\""};
const char* const kVerticalAlignItems[3] = {"上揃え", "中央", "下揃え"};
const char* const kHorizontalAlignItems[3] = {"左揃え", "中央", "右揃え"};

QComboBox* MakeDropListOf(QWidget* window, const char* const* items, unsigned count, std::function<void()> chosen)
{
    auto* combo = new QComboBox(window);
    for (unsigned i = 0; i < count; ++i)
        combo->addItem(QString::fromUtf8(items[i]));
    // Qt emits activated only for a user's pick, so setting the index from code does not run
    // chosen.
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), window, [chosen = std::move(chosen)] { chosen(); });
    return combo;
}

QComboBox* MakeDropList(QWidget* window, std::initializer_list<const char*> items, std::function<void()> chosen)
{
    return MakeDropListOf(window, items.begin(), static_cast<unsigned>(items.size()), std::move(chosen));
}

QWidget* MakeGroupedRadio(QWidget* window, QButtonGroup*& group, const char* text, std::function<void()> clicked)
{
    auto* button = new QRadioButton(QString::fromUtf8(text ? text : ""), window);
    // The caller's pointer must start null and be passed again for the pair's second button, or
    // each button would get its own group.
    if (group == nullptr)
        group = new QButtonGroup(window);
    group->addButton(button);
    QObject::connect(button, &QAbstractButton::clicked, window, [clicked = std::move(clicked)] { clicked(); });
    return button;
}

void ExchangeNumber(CDataExchange* pDX, int id, double& field, double minimum, double maximum, bool minimumIncluded,
    bool maximumIncluded, bool undefined)
{
    // The exchange works on a copy: when it throws on a refused number, the assignment below is
    // not reached.
    double value = field;
    DDX_DoubleRange(pDX, id, value, minimum, maximum, minimumIncluded ? TRUE : FALSE, maximumIncluded ? TRUE : FALSE,
        undefined ? TRUE : FALSE);
    field = value;
}

bool IsUndefined(double value)
{
    return value == FeatureSettingBase::UNDEF_DOUBLE;
}

} // namespace dimpage
