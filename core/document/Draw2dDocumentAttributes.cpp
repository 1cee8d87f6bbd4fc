// The current attributes of new features, the display modes of lines, the colour, line-type
// and line-width tables and the plot setting of the document.
#include "Draw2dDocument.h"

#include "ColorFeatureTable.h"
#include "DrawDataOperationInfo.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "NotifyInfo.h"
#include "PlotSetting.h"
#include "StyleTableOperationInfo.h"
#include "Tolerance.h"

namespace {

// The width reported for a numbered current width, whatever the table holds.
constexpr double kNumberedCurrentWidth = 0.13;
// The bound is inclusive: SetCurrentColorNo takes 0 through 256 and refuses -1 and 257.
constexpr short kMaxCurrentColorNo = 256;

// Stores a display mode in [0, last]: an unchanged one does nothing, a new one redraws when
// asked.
template <class Mode>
int SetDisplayMode(Draw2dDocument& document, Mode& field, Mode mode, int last, int redraw)
{
    // A refused mode gives 0 and leaves the field alone. An unchanged one gives 1, so callers can
    // tell a bad value from a needless call.
    if (mode < 0 || mode > last)
        return 0;
    if (field == mode)
        return 1;
    field = mode;
    // The field is already stored here, so the redraw works with the new mode. No operation is
    // recorded and the owner is not marked modified on this path.
    if (redraw)
        document.UpdateAllFeatures(1);
    return 1;
}

} // namespace

short Draw2dDocument::GetCurrentColorNo() const
{
    return m_generalSetting->GetColorNo();
}

short Draw2dDocument::GetCurrentLineTypeNo() const
{
    return m_generalSetting->GetLineTypeNo();
}

short Draw2dDocument::GetCurrentLineWidthNo() const
{
    return m_generalSetting->GetLineWidthNo();
}

// The two results belong together. At number -1 the colour is the setting's own value; at other
// numbers it is plain 0 and means nothing, so callers must test the number first.
void Draw2dDocument::GetCurrentColor(short& number, COLORREF& color) const
{
    number = m_generalSetting->GetColorNo();
    color = number == -1 ? m_generalSetting->GetColor() : 0;
}

// Same pairing as GetCurrentColor: only at -1 does the width come from the setting. A caller that
// needs the real width of a numbered entry has to look it up in the width table.
void Draw2dDocument::GetCurrentLineWidth(short& number, double& width) const
{
    number = m_generalSetting->GetLineWidthNo();
    width = number == -1 ? m_generalSetting->GetLineWidth() : kNumberedCurrentWidth;
}

int Draw2dDocument::SetCurrentColorNo(short number)
{
    if (number < 0 || number > kMaxCurrentColorNo)
        return 0;
    return SetCurrentNumber(DrawDataOperationInfo::KindCurrentColor, number);
}

int Draw2dDocument::SetCurrentLineTypeNo(short number)
{
    // Line types are asked for by number in the table instead of being held to a range, so the
    // table must already hold the type before it can become current.
    if (!m_lineTypeTable->IsExistLineTypeNo(number))
        return 0;
    return SetCurrentNumber(DrawDataOperationInfo::KindCurrentLineType, number);
}

int Draw2dDocument::SetCurrentLineWidthNo(short number)
{
    // Zero passes whatever the table's size. With a size of 10, the numbers 0 to 9 pass while -1
    // and 10 are refused; with an empty table only 0 is left.
    if (number != 0 && (number < 1 || number >= m_lineWidthTable->GetLineWidthSize()))
        return 0;
    return SetCurrentNumber(DrawDataOperationInfo::KindCurrentLineWidth, number);
}

// The number was checked against its table; the general setting may still refuse it.
int Draw2dDocument::SetCurrentNumber(int kind, short number)
{
    // The name is copied before anything changes, because both the record and the later test for a
    // named style need the old one.
    const CString styleName = m_generalStyles->GetCurrentSettingStyleName();
    DrawDataOperationInfo record;
    int stored = 0;
    switch (kind) {
    case DrawDataOperationInfo::KindCurrentColor:
        // Choosing the number already in force counts as success but ends here, so the style name
        // stays and there is no record or notice.
        if (number == GetCurrentColorNo())
            return 1;
        // The record takes the number in force until now, so it has to be filled before the
        // setting is changed. The other two cases keep the same order.
        record.SetCurrentColorOperation(GetCurrentColorNo(), styleName);
        stored = m_generalSetting->SetColorNo(number);
        break;
    case DrawDataOperationInfo::KindCurrentLineType:
        if (number == GetCurrentLineTypeNo())
            return 1;
        record.SetCurrentLineTypeOperation(GetCurrentLineTypeNo(), styleName);
        stored = m_generalSetting->SetLineTypeNo(number);
        break;
    // Any kind other than colour and line type is handled as line width, here and in the second
    // switch. A new kind needs its own case in both.
    default:
        if (number == GetCurrentLineWidthNo())
            return 1;
        record.SetCurrentLineWidthOperation(GetCurrentLineWidthNo(), styleName);
        stored = m_generalSetting->SetLineWidthNo(number);
        break;
    }
    // A refusal drops the local record, so the history holds only changes that took place.
    if (!stored)
        return 0;
    if (IsRecordingOperation())
        AddOperation(record);
    // The current attributes no longer follow a named style.
    if (!styleName.IsEmpty())
        m_generalStyles->SetCurrentSettingStyleName(CString());
    // Notices go out after both the number and the style name are final, so a listener that reads
    // them back gets the new state.
    switch (kind) {
    case DrawDataOperationInfo::KindCurrentColor: {
        UpdatedColorInfo notice;
        SendNotifyInfo(&notice);
        break;
    }
    case DrawDataOperationInfo::KindCurrentLineType: {
        UpdatedLineTypeInfo notice;
        // The code tells listeners that the current type changed; a replaced table is announced
        // with CodeTable through the same notice class.
        notice.m_code = UpdatedLineTypeInfo::CodeCurrent;
        SendNotifyInfo(&notice);
        break;
    }
    default: {
        UpdatedLineWidthInfo notice;
        SendNotifyInfo(&notice);
        break;
    }
    }
    MarkOwnerModified();
    return 1;
}

int Draw2dDocument::SetLineWidthDisplayMode(LineWidthDisplayMode mode, int redraw)
{
    // The named enumerator is the upper bound of the check. A mode added behind it in the
    // enumeration would be refused until the bound is moved, and the same goes for the three
    // setters below.
    return SetDisplayMode(*this, m_lineWidthDisplayMode, mode, LineWidthDisplayWorld, redraw);
}

int Draw2dDocument::SetLinePitchDisplayMode(LinePitchDisplayMode mode, int redraw)
{
    return SetDisplayMode(*this, m_linePitchDisplayMode, mode, LinePitchDisplayWorld, redraw);
}

int Draw2dDocument::SetLineCapMode(LineCapMode mode, int redraw)
{
    return SetDisplayMode(*this, m_lineCapMode, mode, LineCapModeTriangle, redraw);
}

int Draw2dDocument::SetLineJoinMode(LineJoinMode mode, int redraw)
{
    return SetDisplayMode(*this, m_lineJoinMode, mode, LineJoinModeRound, redraw);
}

// The mode is stored without a range check, redraw or notice. It also goes into the line-type
// table records, together with the standard width.
void Draw2dDocument::SetLinkLineWidthOfFeature(LinePitchProportionalMode mode)
{
    m_linkLineWidth = mode;
}

int Draw2dDocument::SetStandardLineWidth(double width)
{
    // The test is written as a negated condition so that a NaN, for which both comparisons are
    // false, is refused too. Zero and MAX_LENGTH themselves are outside the range.
    if (!(width > 0.0 && width < MAX_LENGTH))
        return 0;
    m_standardLineWidth = width;
    return 1;
}

int Draw2dDocument::SetColorFeatureTable(const ColorFeatureTable* table, int redraw)
{
    if (!ColorFeatureTable::IsValidTable(table))
        return 0;
    if (IsRecordingOperation()) {
        ColorTableOperationInfo record;
        // The record keeps the table as it was, so it must be filled before the assignment below
        // overwrites it.
        record.SetTableOperation(*m_colorTable);
        AddOperation(record);
    }
    *m_colorTable = *table;
    UpdatedColorInfo notice;
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    // The notice and the modified mark do not depend on this flag; it decides only whether the
    // features are redrawn at once.
    if (redraw)
        UpdateAllFeatures(1);
    return 1;
}

int Draw2dDocument::SetLineTypeFeatureTable(const LineTypeFeatureTable* table, int redraw)
{
    if (!LineTypeFeatureTable::IsValidTable(table))
        return 0;
    if (IsRecordingOperation()) {
        LineTypeTableOperationInfo record;
        // The link mode and the standard width are recorded along with the table, although this
        // method leaves both as they are.
        record.SetTableOperation(*m_lineTypeTable, m_linkLineWidth, m_standardLineWidth);
        AddOperation(record);
    }
    *m_lineTypeTable = *table;
    UpdatedLineTypeInfo notice;
    notice.m_code = UpdatedLineTypeInfo::CodeTable;
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    if (redraw)
        UpdateAllFeatures(1);
    return 1;
}

// The contents are copied into the document's own table, so the caller keeps its table and may
// change it afterwards without effect here.
int Draw2dDocument::SetLineWidthFeatureTable(const LineWidthFeatureTable* table, int redraw)
{
    if (!LineWidthFeatureTable::IsValidTable(table))
        return 0;
    if (IsRecordingOperation()) {
        LineWidthTableOperationInfo record;
        record.SetTableOperation(*m_lineWidthTable);
        AddOperation(record);
    }
    *m_lineWidthTable = *table;
    UpdatedLineWidthInfo notice;
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    if (redraw)
        UpdateAllFeatures(1);
    return 1;
}

void Draw2dDocument::GetColorFeatureTable(ColorFeatureTable& table) const
{
    table = *m_colorTable;
}

void Draw2dDocument::GetLineTypeFeatureTable(LineTypeFeatureTable& table) const
{
    table = *m_lineTypeTable;
}

void Draw2dDocument::GetLineWidthFeatureTable(LineWidthFeatureTable& table) const
{
    table = *m_lineWidthTable;
}

// The setting is copied in without a check, record or notice, and the result is 1 in every case.
int Draw2dDocument::SetPlotSetting(const PlotSetting& setting)
{
    *m_plotSetting = setting;
    return 1;
}
