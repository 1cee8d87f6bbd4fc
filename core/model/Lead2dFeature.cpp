/*
 * Keeps a pointed line with an arrowhead and an embedded text, and works out on request where that
 * text and its underline go. GetLeadTextInfo derives the text's point, angle and box from the last
 * segment and the distance settings. GetLeadTextUnderLineFeatureList turns that result into line
 * features, cut around a centred text. Both read the lead passed in and store nothing in it, so
 * their results follow its current fields. Point indexes are zero-based for callers, while the
 * sequence behind them counts from one.
 */
#include "Lead2dFeature.h"

#include "Arrow2dFeature.h"
#include "DimensionTool.h"
#include "DrawingManager.h"
#include "Feature2dList.h"
#include "FeatureHelpers.h"
#include "FeatureResolver.h"
#include "GeometryTool.h"
#include "Line2dFeature.h"

#include <cmath>

namespace {

// First version that stores the arrowhead as size and type and the free text point.
constexpr DWORD kLeadArrowFieldsVersion = 0x10002;
// First version that stores the text space.
constexpr DWORD kLeadTextSpaceVersion = 0x20000;

// Negative values pass, because the distances may point either way; NaN fails the comparison and
// is refused.
bool IsLengthMagnitude(double value)
{
    return std::fabs(value) < MAX_LENGTH;
}

// Zero passes, while negative values and NaN are refused.
bool IsLengthOrZero(double value)
{
    return value >= 0.0 && value < MAX_LENGTH;
}

} // namespace

Lead2dFeature::Lead2dFeature()
    : Feature2dBase(FeatureTypeLead),
      m_arrowType(ArrowOpen),
      m_arrowSize(2.5),
      m_textPosFreeMode(0),
      m_textColorDifferentLead(0),
      m_textVerticalOrient(TextVerticalOrientAbove),
      m_verticalDistance(5.0),
      m_distanceFromLastPoint(50.0),
      m_textAngleType(TextAngleHorizontal),
      m_textPosAngle(0.0),
      m_withUnderLine(1),
      m_underLineExtension(0.0)
{
    // GetLeadTextInfo lays out the text's box from (0, 0) to (W, H), so the point it returns is
    // meant for a text anchored at its lower-left corner.
    m_text.SetAlignment(LocateBottomLeft);
}

Lead2dFeature::Lead2dFeature(const Lead2dFeature& other) = default;

Lead2dFeature& Lead2dFeature::operator=(const Lead2dFeature& other)
{
    if (this == &other)
        return *this;
    Feature2dBase::operator=(other);
    CopyFields(other);
    return *this;
}

Lead2dFeature::~Lead2dFeature() = default;

void Lead2dFeature::CopyFields(const Lead2dFeature& other)
{
    // Assignment and Copy both rely on this list, so a new field must be added here; the defaulted
    // copy constructor picks it up by itself.
    m_points = other.m_points;
    m_arrowType = other.m_arrowType;
    m_arrowSize = other.m_arrowSize;
    m_textPosFreeMode = other.m_textPosFreeMode;
    m_text = other.m_text;
    m_textColorDifferentLead = other.m_textColorDifferentLead;
    m_textVerticalOrient = other.m_textVerticalOrient;
    m_verticalDistance = other.m_verticalDistance;
    m_distanceFromLastPoint = other.m_distanceFromLastPoint;
    m_textAngleType = other.m_textAngleType;
    m_textPosAngle = other.m_textPosAngle;
    m_withUnderLine = other.m_withUnderLine;
    m_underLineExtension = other.m_underLineExtension;
}

Feature2dBase* Lead2dFeature::CopyObject(WORD flags) const
{
    Lead2dFeature* copy = new Lead2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void Lead2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* lead = dynamic_cast<const Lead2dFeature*>(source);
    if (lead && lead != this && (flags & CopyShape))
        CopyFields(*lead);
}

void Lead2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_points.Length());
        WritePointSequence(ar, m_points);
        ar << m_textColorDifferentLead << static_cast<int32_t>(m_textVerticalOrient) << m_verticalDistance
           << m_distanceFromLastPoint << static_cast<int32_t>(m_textAngleType) << m_textPosAngle << m_withUnderLine
           << m_underLineExtension;
        ar << m_arrowSize << static_cast<int32_t>(m_arrowType);
        // The text point is written here and not in SerializeText, because older records have the
        // text fields but no point.
        ar << m_textPosFreeMode << m_text.GetPoint().X() << m_text.GetPoint().Y();
        SerializeText(ar, version);
        return;
    }

    const int32_t count = ReadRecordCount(ar);
    // Each point takes two doubles, 16 bytes, so a count of 3 asks for 48 bytes before the points
    // are read.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * 16u);
    ReadPointSequence(ar, count, m_points);
    int32_t orient = 0, angleType = 0;
    ar >> m_textColorDifferentLead >> orient >> m_verticalDistance >> m_distanceFromLastPoint >> angleType >>
        m_textPosAngle >> m_withUnderLine >> m_underLineExtension;
    m_textVerticalOrient = static_cast<TextVerticalOrientType>(orient);
    m_textAngleType = static_cast<TextAngleType>(angleType);
    if (version >= kLeadArrowFieldsVersion) {
        int32_t arrowType = 0;
        ar >> m_arrowSize >> arrowType;
        m_arrowType = static_cast<ArrowType>(arrowType);
        double x, y;
        ar >> m_textPosFreeMode >> x >> y;
        m_text.SetPoint(gp_Pnt2d(x, y));
    } else {
        // Older records hold a whole arrow feature in this place. Reading it into a temporary
        // moves the archive past it and supplies the size and type.
        Arrow2dFeature arrow;
        arrow.Serialize(ar, version);
        m_arrowSize = arrow.GetSize();
        m_arrowType = arrow.GetArrowType();
        // These records know no free text position, so the text starts at the last point.
        m_textPosFreeMode = 0;
        if (m_points.Length() > 0)
            m_text.SetPoint(m_points.Last());
        // This replaces the line type that the base record has just loaded, so it has to come
        // after Feature2dBase::Serialize.
        SetLineTypeNo(1);
    }
    SerializeText(ar, version);
    // Runs after SerializeText so that it sees the loaded text, font and sizes.
    m_text.SetAutoLayoutRect();
}

// The stored fields of the embedded text; reading keeps a field's value when the stored one
// is out of range.
void Lead2dFeature::SerializeText(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        // The casts fix the stored widths, which must match the WORD, DWORD and BYTE variables
        // read below, in the same order.
        ar << static_cast<WORD>(m_text.GetColorNo()) << static_cast<DWORD>(m_text.GetColor()) << m_text.GetText()
           << m_text.GetFontName() << m_text.GetTextHeight() << m_text.GetWidthRatio() << m_text.GetSpace()
           << static_cast<BYTE>(m_text.GetBold()) << m_text.GetSlant() << m_text.GetAngle();
        return;
    }
    WORD colorNo = 0;
    DWORD color = 0;
    CString text, fontName;
    double height = 0.0, widthRatio = 0.0, space = 0.0, slant = 0.0, angle = 0.0;
    BYTE bold = 0;
    ar >> colorNo >> color >> text >> fontName >> height >> widthRatio;
    // Older records have no space value; the text then keeps the one it has.
    if (version >= kLeadTextSpaceVersion) {
        ar >> space;
        SetTextSpace(space);
    }
    ar >> bold >> slant >> angle;
    // The setters run after the reads, so a refused value cannot shift the archive position for
    // what follows.
    m_text.SetColorNo(static_cast<short>(colorNo));
    m_text.SetColor(color);
    m_text.SetText(text);
    m_text.SetFontName(fontName);
    m_text.SetTextHeight(height);
    m_text.SetWidthRatio(widthRatio);
    m_text.SetBold(bold);
    m_text.SetSlant(slant);
    SetTextAngle(angle);
}

const gp_Pnt2d& Lead2dFeature::GetPoint(int i) const
{
    // The method returns a reference, so a bad index can only be reported by an exception.
    if (i < 0 || i >= m_points.Length())
        AfxThrowInvalidArgException();
    return m_points.Value(i + 1);
}

int Lead2dFeature::SetPointArray(const TColgp_SequenceOfPnt2d& points)
{
    if (!IsValidPointSequence(points))
        return 0;
    m_points = points;
    return 1;
}

int Lead2dFeature::SetPoint(int i, const gp_Pnt2d& point)
{
    const int n = m_points.Length();
    if (i < 0 || i >= n || !IsFinitePoint(point))
        return 0;
    // In the one-based sequence Value(i) is the point before index i and Value(i + 2) the one
    // after. For i = 1 of three points, the new point is compared with Value(1) and Value(3) and
    // stored as number 2. Coinciding neighbours are refused, as a segment without length has no
    // direction from which to place the text.
    if (i > 0 && point.Distance(m_points.Value(i)) <= POINT_TOLERANCE)
        return 0;
    if (i < n - 1 && point.Distance(m_points.Value(i + 2)) <= POINT_TOLERANCE)
        return 0;
    m_points.SetValue(i + 1, point);
    return 1;
}

int Lead2dFeature::SetArrowType(ArrowType type)
{
    m_arrowType = type;
    return 1;
}

int Lead2dFeature::SetArrowSize(double size)
{
    if (!Arrow2dFeature::IsArrowSize(size))
        return 0;
    m_arrowSize = size;
    return 1;
}

int Lead2dFeature::SetText(const CString& text)
{
    m_text.SetText(text);
    return 1;
}

int Lead2dFeature::SetTextPoint(const gp_Pnt2d& point)
{
    if (!IsFinitePoint(point))
        return 0;
    m_text.SetPoint(point);
    return 1;
}

int Lead2dFeature::SetTextLocateOrigin(LocateAlignment alignment)
{
    m_text.SetAlignment(alignment);
    return 1;
}

int Lead2dFeature::SetTextAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    return m_text.SetAngle(angle);
}

int Lead2dFeature::SetTextSlant(double slant)
{
    return m_text.SetSlant(slant);
}

int Lead2dFeature::SetTextSpace(double space)
{
    if (!std::isfinite(space))
        return 0;
    return m_text.SetSpace(space);
}

int Lead2dFeature::SetTextFontName(const CString& fontName)
{
    if (fontName.GetLength() > Text2dFeature::MAX_FONT_NAME_LENGTH)
        return 0;
    // An empty name is accepted but changes nothing, so the text keeps its font.
    if (!fontName.IsEmpty())
        m_text.SetFontName(fontName);
    return 1;
}

int Lead2dFeature::SetTextHeight(double height)
{
    m_text.SetTextHeight(height);
    return 1;
}

int Lead2dFeature::SetTextWidthRatio(double ratio)
{
    return m_text.SetWidthRatio(ratio);
}

int Lead2dFeature::SetTextColorNo(int colorNo)
{
    return m_text.SetColorNo(static_cast<short>(colorNo));
}

int Lead2dFeature::SetTextColor(COLORREF color)
{
    return m_text.SetColor(color);
}

void Lead2dFeature::GetTextFeature(Text2dFeature& text) const
{
    // The caller's object receives a copy, so changing it does not affect the lead.
    text.Copy(&m_text, CopyWithoutAttributes);
}

int Lead2dFeature::SetVerticalDistance(double distance)
{
    if (!IsLengthMagnitude(distance))
        return 0;
    m_verticalDistance = distance;
    return 1;
}

int Lead2dFeature::SetDistanceFromLastPoint(double distance)
{
    if (!IsLengthMagnitude(distance))
        return 0;
    m_distanceFromLastPoint = distance;
    return 1;
}

int Lead2dFeature::SetTextPosAngle(double angle)
{
    // The angle must already lie in [0, 360); 360 is refused, not wrapped to 0, and NaN fails as
    // well.
    if (!(angle >= 0.0 && angle < 360.0))
        return 0;
    m_textPosAngle = angle;
    return 1;
}

int Lead2dFeature::SetUnderLineExtension(double extension)
{
    if (!IsLengthOrZero(extension))
        return 0;
    m_underLineExtension = extension;
    return 1;
}

// The placement is computed in a frame with its origin at the last point and its axis along the
// base angle, then turned into drawing coordinates. Angles are in degrees; width and height
// measure the text's box along and across that axis.
void Lead2dFeature::GetLeadTextInfo(const Lead2dFeature* lead, gp_Pnt2d& textPoint, double& textAngle, double& width,
    double& height, double& lineAngle, double& underLineLength)
{
    // The outputs are cleared first, so the early returns below hand back defined values.
    textAngle = width = height = lineAngle = underLineLength = 0.0;
    const int n = lead->m_points.Length();
    const bool free = lead->GetTextPosFreeMode() == 1;
    // Without a last segment there is nothing to place the text from.
    if (n < 2) {
        textPoint = lead->m_text.GetPoint();
        return;
    }
    const gp_Pnt2d& last = lead->m_points.Value(n);
    textPoint = free ? lead->m_text.GetPoint() : last;
    if (lead->m_text.IsTextEmpty())
        return;

    // A text that cannot be measured is placed as if it had no extent.
    double W = 0.0, H = 0.0;
    if (!DrawingManager::GetTextSize(&lead->m_text, W, H, nullptr))
        W = H = 0.0;

    const double segmentAngle =
        GeometryTool::CorrectAngle(GeometryTool::GetAngleFromXAxis(lead->m_points.Value(n - 1), last));
    const int segmentReversed = DimensionTool::IsReverseDimAngle(segmentAngle);
    double A = 0.0, B = 0.0;
    switch (lead->m_textAngleType) {
    case TextAngleGiven:
        A = lead->m_textPosAngle;
        // The underline of a text with a given angle stays horizontal, running left (180) when the
        // last segment counts as reversed and right (0) otherwise.
        B = segmentReversed ? 180.0 : 0.0;
        break;
    case TextAngleHorizontal:
        // A freely placed horizontal text keeps its own angle, and the line angle stays 0.
        if (free) {
            A = lead->m_text.GetAngle();
        } else {
            B = segmentReversed ? 180.0 : 0.0;
        }
        break;
    case TextAngleParallelToLastLine:
        A = B = segmentAngle;
        break;
    default:
        break;
    }

    // The call below works on this copy, so B still holds the underline's direction when it is
    // returned as lineAngle.
    double base = B;
    const int flipped =
        DimensionTool::ColectionDimAngle(base, A, lead->m_textAngleType == TextAngleParallelToLastLine ? 1 : 0);

    gp_Pnt2d origin;
    double w = 0.0, h = 0.0;
    // The text's box is passed with its angle relative to the base axis. From here on w and h, not
    // W and H, are the extents used for placement.
    DimensionTool::GetMaxBoxHoldAngelBox(A - base, gp_Pnt2d(0, 0), gp_Pnt2d(W, 0), gp_Pnt2d(W, H), gp_Pnt2d(0, H), origin,
        w, h);

    const double d = lead->m_distanceFromLastPoint;
    const double v = lead->m_verticalDistance;
    const double e = lead->m_underLineExtension;
    double t, U;
    // When flipped, the axis runs against the underline, so the box lies on its negative side.
    // With d = 50, w = 20 and e = 0, t is -70 and the box covers -70 to -50; unflipped, t is 50
    // and it covers 50 to 70. The underline length U is 70 either way.
    if (flipped) {
        t = -(d + w);
        U = std::fabs(d + w) + e;
    } else {
        t = d;
        U = d + w + e;
    }
    double offset;
    // The offset is the height of the box's lower edge over the line. With h = 4 and v = 5 it is
    // -2 for centre, -9 for below, which leaves the upper edge 5 under the line, and 5 for above.
    switch (lead->m_textVerticalOrient) {
    case TextVerticalOrientCenter:
        offset = -h / 2.0;
        break;
    case TextVerticalOrientBelow:
        offset = -h - v;
        break;
    default:
        offset = v;
        break;
    }

    const double beta = base * PI180;
    // The corner is set out as if the axis were horizontal and then turned about the last point.
    // With last (10, 0), t = 50 and offset = 5, a base of 0 gives (60, 5) and a base of 90 gives
    // (5, 50).
    const gp_Pnt2d corner = gp_Pnt2d(last.X() + t, last.Y() + offset).Rotated(last, beta);
    // The box was measured with the text's point at (0, 0), so going from the box's corner back to
    // that point takes the negated origin, turned by the same angle.
    const gp_Vec2d shift = gp_Vec2d(-origin.X(), -origin.Y()).Rotated(beta);
    textPoint = corner.Translated(shift);
    textAngle = A;
    width = w;
    height = h;
    lineAngle = B;
    underLineLength = U;
}

int Lead2dFeature::GetLeadTextUnderLineFeatureList(const Lead2dFeature* lead, Feature2dList& list)
{
    // Here and below the result is the size of the whole list, including features it held before
    // the call, not the number added.
    if (lead->m_text.IsTextEmpty() || lead->GetWithUnderLine() != 1 || lead->GetTextPosFreeMode() == 1 ||
        lead->m_points.Length() < 2)
        return list.GetFeatureSize();

    gp_Pnt2d T;
    double A, w, h, B, U;
    GetLeadTextInfo(lead, T, A, w, h, B, U);
    const gp_Pnt2d& last = lead->m_points.Last();
    Line2dFeature line;
    line.CopyBase(lead);
    // The underline starts at the last point: with last (10, 0), U = 70 and B = 180 it ends at
    // (-60, 0).
    const gp_Pnt2d end(last.X() + U * std::cos(B * PI180), last.Y() + U * std::sin(B * PI180));
    // An underline of no length is no line.
    if (!line.SetPoint(last, end))
        return list.GetFeatureSize();

    // A centred text sits on the underline, so the line is cut at the text's box; above or below,
    // the line stays whole. A box without width leaves nothing to cut out.
    if (lead->m_textVerticalOrient == TextVerticalOrientCenter && w > 0.0) {
        gp_Pnt2d c1, c2, c3, c4;
        DimensionTool::GetOffsetSquare(T, A, w, h, 0.0, c1, c2, c3, c4);
        // The resulting pieces reach the list through AddCutLineFeature, which gets the list as
        // its untyped argument.
        FeatureResolver::ResolveSeparateLineByBox(nullptr, &line, c1, c2, c3, c4,
            lead->m_underLineExtension == 0.0 ? TRUE : FALSE, AddCutLineFeature,
            &list, nullptr);
    } else {
        list.AddFeature(&line, 1);
    }
    return list.GetFeatureSize();
}

int Lead2dFeature::AddCutLineFeature(const DrawingFeatureBase*, const Feature2dBase* feature, void* list, void*)
{
    // The untyped pointer must be the Feature2dList passed along with this callback; the cast does
    // not check it.
    static_cast<Feature2dList*>(list)->AddFeature(feature, 1);
    return 1;
}
