/*
 * Keeps a pair of scale factors and a default pair as a parameter item. SetScale and
 * SetDefaultScale test both factors before storing either, so a refused call leaves the former
 * pair whole. ApplyDefault and SetValueFrom pass through SetScale, while CopyFrom takes the fields
 * over without a new test.
 */
#include "ScaleParameterItem.h"

#include "ParameterValueText.h"
#include "Tolerance.h"

#include <cmath>

IMPLEMENT_DYNCREATE(ScaleParameterItem, ParameterItemBase)

ScaleParameterItem::ScaleParameterItem()
    : ParameterItemBase(ParameterItemTypeScale), m_x(0.0), m_y(0.0), m_defaultX(0.0), m_defaultY(0.0)
{
}

ScaleParameterItem::ScaleParameterItem(const ScaleParameterItem& other)
    : ScaleParameterItem()
{
    CopyFrom(&other);
}

ScaleParameterItem::~ScaleParameterItem() = default;

int ScaleParameterItem::IsValidScaleFactor(double factor)
{
    const double magnitude = std::fabs(factor);
    // The sign is ignored, so -2.0 passes, while 0.0 is too small and 1e15 is already too large.
    // NaN fails both comparisons.
    return magnitude >= POINT_TOLERANCE && magnitude < MAX_SCALE ? 1 : 0;
}

void ScaleParameterItem::ApplyDefault()
{
    // The constructor's default pair of zeros would not be a valid scale; SetDefaultScale clears
    // this flag once a usable pair is stored.
    if (!m_noDefault)
        SetScale(m_defaultX, m_defaultY);
}

int ScaleParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    const ScaleParameterItem* source = ValueSource<ScaleParameterItem>(other);
    if (source == nullptr)
        return 0;
    // An empty source has no pair to test, so it is passed on as a Clear. The answer is 1 whatever
    // Clear returns.
    if (source->IsEmpty()) {
        Clear();
        return 1;
    }
    return SetScale(source->m_x, source->m_y);
}

void ScaleParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const ScaleParameterItem* source = CopySource<ScaleParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_x = source->m_x;
    m_y = source->m_y;
    m_defaultX = source->m_defaultX;
    m_defaultY = source->m_defaultY;
}

int ScaleParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<ScaleParameterItem>(other, [this](const ScaleParameterItem& source) {
        // No tolerance is applied: a factor computed as 0.1 + 0.2 differs from 0.3.
        return m_x == source.m_x && m_y == source.m_y;
    });
}

int ScaleParameterItem::SetScale(double x, double y)
{
    if (!IsValidScaleFactor(x) || !IsValidScaleFactor(y))
        return 0;
    m_x = x;
    m_y = y;
    m_empty = 0;
    return 1;
}

int ScaleParameterItem::GetScale(double& x, double& y) const
{
    if (IsEmpty())
        return 0;
    x = m_x;
    y = m_y;
    return 1;
}

int ScaleParameterItem::SetDefaultScale(double x, double y)
{
    if (!IsValidScaleFactor(x) || !IsValidScaleFactor(y))
        return 0;
    m_defaultX = x;
    m_defaultY = y;
    m_noDefault = 0;
    return 1;
}

CString ScaleParameterItem::GetValueText() const
{
    CString text;
    if (!IsEmpty())
        FormatPairText(m_x, m_y, text, PARAMETER_VALUE_DIGITS);
    return text;
}
