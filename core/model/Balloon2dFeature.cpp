/*
 * Stores a balloon: an outline type and size, a lead polyline, the arrowhead and line style of the
 * leader, and an embedded text object that holds the lettering. Assignment and Copy share one
 * field-by-field routine. Serialize writes a single current layout but reads older ones by
 * version, translating them into the same members, so the rest of the class never deals with old
 * forms. CutPolyLineByBalloon uses none of the members: it shortens a polyline passed by the
 * caller where it meets the outline. Lead point indices count from 0 for callers and from 1 in the
 * sequence.
 */
#include "Balloon2dFeature.h"

#include "Arrow2dFeature.h"
#include "FeatureHelpers.h"

#include <GCE2d_MakeCircle.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>

#include <cmath>

namespace {

// First version that stores the arrowhead and the leader's style as fields of their own.
constexpr DWORD kBalloonLeadFieldsVersion = 0x10002;
// First version whose centre is the last lead point.
constexpr DWORD kBalloonCenterInPointsVersion = 0x10004;

// No two consecutive points within the point tolerance; any count, none included.
bool IsLeadPointSequence(const TColgp_SequenceOfPnt2d& points)
{
    for (int i = 1; i <= points.Length(); ++i) {
        // Checked before the distance, which would be meaningless for a point that is not finite.
        if (!IsFinitePoint(points.Value(i)))
            return false;
        if (i > 1 && points.Value(i - 1).Distance(points.Value(i)) <= POINT_TOLERANCE)
            return false;
    }
    return true;
}

// The first point where the curves meet, with tolerance 0.
bool FirstIntersection(const Handle(Geom2d_Curve) & a, const Handle(Geom2d_Curve) & b, gp_Pnt2d& point)
{
    Geom2dAPI_InterCurveCurve intersector(a, b, 0.0);
    // The output point is left untouched when the curves do not meet, so callers must look at the
    // result first.
    if (intersector.NbPoints() < 1)
        return false;
    point = intersector.Point(1);
    return true;
}

} // namespace

Balloon2dFeature::Balloon2dFeature()
    : Feature2dBase(FeatureTypeBalloon),
      m_balloonType(BalloonCircle),
      m_balloonSize(200.0),
      m_arrowType(ArrowOpen),
      m_arrowSize(2.5),
      m_leadColorNo(0),
      m_leadColor(0),
      m_leadLineTypeNo(0),
      m_leadLineWidthNo(0),
      m_leadLineWidth(0.0),
      m_leadColorDifferent(0),
      m_leadLineTypeDifferent(0),
      m_leadLineWidthDifferent(0),
      m_textColorDifferent(0)
{
    // Centres the lettering on its reference point both ways. Loading does not restore an
    // alignment from the record, so this setting matters for loaded balloons as well.
    m_text.SetAlignment(LocateMiddleCenter);
}

Balloon2dFeature::Balloon2dFeature(const Balloon2dFeature& other) = default;

Balloon2dFeature& Balloon2dFeature::operator=(const Balloon2dFeature& other)
{
    if (this == &other)
        return *this;
    Feature2dBase::operator=(other);
    CopyFields(other);
    return *this;
}

Balloon2dFeature::~Balloon2dFeature() = default;

void Balloon2dFeature::CopyFields(const Balloon2dFeature& other)
{
    // Leaves the base part to the callers, which copy it first. A new member has to be added here,
    // or assignment and Copy will both drop it.
    m_balloonType = other.m_balloonType;
    m_balloonSize = other.m_balloonSize;
    m_leadPoints = other.m_leadPoints;
    m_arrowType = other.m_arrowType;
    m_arrowSize = other.m_arrowSize;
    m_leadColorNo = other.m_leadColorNo;
    m_leadColor = other.m_leadColor;
    m_leadLineTypeNo = other.m_leadLineTypeNo;
    m_leadLineWidthNo = other.m_leadLineWidthNo;
    m_leadLineWidth = other.m_leadLineWidth;
    m_text = other.m_text;
    m_leadColorDifferent = other.m_leadColorDifferent;
    m_leadLineTypeDifferent = other.m_leadLineTypeDifferent;
    m_leadLineWidthDifferent = other.m_leadLineWidthDifferent;
    m_textColorDifferent = other.m_textColorDifferent;
}

Feature2dBase* Balloon2dFeature::CopyObject(WORD flags) const
{
    Balloon2dFeature* copy = new Balloon2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void Balloon2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* balloon = dynamic_cast<const Balloon2dFeature*>(source);
    // Without CopyShape none of the balloon's own fields are taken, and that includes the text and
    // the leader's style.
    if (balloon && balloon != this && (flags & CopyShape))
        CopyFields(*balloon);
}

void Balloon2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        // Writing does not look at the version: the centre goes out only as part of the lead
        // points, and the arrow and style fields are included.
        ar << static_cast<int32_t>(m_balloonType) << m_balloonSize << static_cast<int32_t>(m_leadPoints.Length());
        WritePointSequence(ar, m_leadPoints);
        ar << m_leadColorDifferent << m_leadLineTypeDifferent << m_leadLineWidthDifferent << m_textColorDifferent;
        ar << m_arrowSize << static_cast<int32_t>(m_arrowType);
        // The numbers are stored as unsigned 16-bit words and cast back to short on loading, so -1
        // goes out as 0xFFFF and returns as -1.
        ar << static_cast<WORD>(m_leadColorNo) << static_cast<DWORD>(m_leadColor) << static_cast<WORD>(m_leadLineTypeNo)
           << static_cast<WORD>(m_leadLineWidthNo) << m_leadLineWidth;
        // Just these properties of the text are in the record; the reading side below must take
        // them in the same order and width.
        ar << static_cast<WORD>(m_text.GetColorNo()) << static_cast<DWORD>(m_text.GetColor()) << m_text.GetText()
           << m_text.GetFontName() << static_cast<BYTE>(m_text.GetBold()) << m_text.GetSlant() << m_text.GetAngle();
        return;
    }

    int32_t type = 0;
    ar >> type;
    m_balloonType = static_cast<BalloonType>(type);
    // Records before 0x10004 hold the centre between type and size. It has to be read here to stay
    // in step with the archive, but can be used only once the lead points are known.
    gp_Pnt2d oldCenter;
    if (version < kBalloonCenterInPointsVersion) {
        double x, y;
        ar >> x >> y;
        oldCenter.SetCoord(x, y);
    }
    ar >> m_balloonSize;
    const int32_t count = ReadRecordCount(ar);
    // Each point counts as 16 bytes, two doubles. The cast comes before the multiplication so that
    // a large count cannot wrap in 32 bits: 300,000,000 points make 4,800,000,000 bytes, more than
    // a DWORD can hold.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * 16u);
    ReadPointSequence(ar, count, m_leadPoints);
    ar >> m_leadColorDifferent >> m_leadLineTypeDifferent >> m_leadLineWidthDifferent >> m_textColorDifferent;
    if (version >= kBalloonLeadFieldsVersion) {
        int32_t arrowType = 0;
        WORD colorNo = 0, lineTypeNo = 0, lineWidthNo = 0;
        DWORD color = 0;
        ar >> m_arrowSize >> arrowType >> colorNo >> color >> lineTypeNo >> lineWidthNo >> m_leadLineWidth;
        m_arrowType = static_cast<ArrowType>(arrowType);
        m_leadColorNo = static_cast<short>(colorNo);
        m_leadColor = color;
        m_leadLineTypeNo = static_cast<short>(lineTypeNo);
        m_leadLineWidthNo = static_cast<short>(lineWidthNo);
    } else {
        // Records before 0x10002 embed a whole arrow feature in place of the separate fields.
        // Reading it through a temporary consumes its base part too, and the arrow's own colour
        // and line width become those of the leader.
        Arrow2dFeature arrow;
        arrow.Serialize(ar, version);
        m_leadColorNo = arrow.GetColorNo();
        m_leadColor = arrow.GetColor();
        m_leadLineWidthNo = arrow.GetLineWidthNo();
        m_leadLineWidth = arrow.GetLineWidth();
        m_arrowSize = arrow.GetSize();
        m_arrowType = arrow.GetArrowType();
        // The arrow's line type is not taken over; the leader and the balloon itself both get line
        // type 1.
        m_leadLineTypeNo = 1;
        SetLineTypeNo(1);
    }

    WORD textColorNo = 0;
    DWORD textColor = 0;
    CString text, fontName;
    BYTE bold = 0;
    double slant = 0.0, angle = 0.0;
    ar >> textColorNo >> textColor >> text >> fontName >> bold >> slant >> angle;
    m_text.SetColorNo(static_cast<short>(textColorNo));
    m_text.SetColor(textColor);
    m_text.SetText(text);
    m_text.SetFontName(fontName);
    m_text.SetBold(bold);
    m_text.SetSlant(slant);
    // Goes through the checked setter, so an angle that is not finite is passed over and loading
    // carries on.
    SetTextAngle(angle);

    // Applies to records before 0x10002 as well. Lead points (0, 0), (50, 0) with old centre (80,
    // 0) gain a third point, while a last point already at the centre is not doubled. A single
    // lead point stays as it is.
    if (version < kBalloonCenterInPointsVersion) {
        // A balloon without a leader keeps its position as its one lead point.
        if (m_leadPoints.IsEmpty())
            m_leadPoints.Append(oldCenter);
        else if (m_leadPoints.Length() > 1 && m_leadPoints.Last().Distance(oldCenter) > POINT_TOLERANCE)
            m_leadPoints.Append(oldCenter);
    }
}

int Balloon2dFeature::SetBalloonType(BalloonType type)
{
    // Any type is stored, but CutPolyLineByBalloon has an outline only for the circle and the
    // square.
    m_balloonType = type;
    return 1;
}

int Balloon2dFeature::SetBalloonSize(double size)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too. Zero
    // is allowed.
    if (!(size >= 0.0 && size <= MAX_LENGTH))
        return 0;
    m_balloonSize = size;
    return 1;
}

const gp_Pnt2d& Balloon2dFeature::GetLeadPoint(int i) const
{
    // Checked here because the method returns a reference and so has no failure code to give back.
    if (i < 0 || i >= m_leadPoints.Length())
        AfxThrowInvalidArgException();
    return m_leadPoints.Value(i + 1);
}

int Balloon2dFeature::SetLeadPointArray(const TColgp_SequenceOfPnt2d& points)
{
    // An empty list passes, which removes the leader points altogether.
    if (!IsLeadPointSequence(points))
        return 0;
    m_leadPoints = points;
    return 1;
}

int Balloon2dFeature::SetLeadPoint(int i, const gp_Pnt2d& point)
{
    const int n = m_leadPoints.Length();
    if (i < 0 || i >= n || !IsFinitePoint(point))
        return 0;
    // Value(i) is the point before the one being set and Value(i + 2) the one after it, since the
    // sequence counts from 1. Both must stay further away than the tolerance to keep the rule that
    // SetLeadPointArray enforces.
    if (i > 0 && point.Distance(m_leadPoints.Value(i)) <= POINT_TOLERANCE)
        return 0;
    if (i < n - 1 && point.Distance(m_leadPoints.Value(i + 2)) <= POINT_TOLERANCE)
        return 0;
    m_leadPoints.SetValue(i + 1, point);
    return 1;
}

int Balloon2dFeature::SetArrowType(ArrowType type)
{
    m_arrowType = type;
    return 1;
}

int Balloon2dFeature::SetArrowSize(double size)
{
    // Uses the arrow feature's own limit, so a size stored here is also accepted by
    // Arrow2dFeature::SetSize.
    if (!Arrow2dFeature::IsArrowSize(size))
        return 0;
    m_arrowSize = size;
    return 1;
}

int Balloon2dFeature::SetLeadColorNo(int colorNo)
{
    // Only the upper end is tested: 256 is accepted and 257 refused.
    if (colorNo > 256)
        return 0;
    m_leadColorNo = static_cast<short>(colorNo);
    return 1;
}

int Balloon2dFeature::SetLeadColor(COLORREF color)
{
    m_leadColor = color;
    return 1;
}

int Balloon2dFeature::SetLeadLineTypeNo(short lineTypeNo)
{
    // The largest short value is the only one refused.
    if (lineTypeNo == 0x7FFF)
        return 0;
    m_leadLineTypeNo = lineTypeNo;
    return 1;
}

int Balloon2dFeature::SetLeadLineWidthNo(int lineWidthNo)
{
    // Again an upper limit only: 15 is accepted and 16 refused.
    if (lineWidthNo > 15)
        return 0;
    m_leadLineWidthNo = static_cast<short>(lineWidthNo);
    return 1;
}

int Balloon2dFeature::SetLeadLineWidth(double width)
{
    if (!std::isfinite(width) || width < 0.0)
        return 0;
    m_leadLineWidth = width;
    return 1;
}

int Balloon2dFeature::SetText(const CString& text)
{
    m_text.SetText(text);
    return 1;
}

int Balloon2dFeature::SetTextAngle(double angle)
{
    // Tested before the text object is called, so a non-finite angle never reaches it; otherwise
    // the text's own result is passed on.
    if (!std::isfinite(angle))
        return 0;
    return m_text.SetAngle(angle);
}

int Balloon2dFeature::SetTextSlant(double slant)
{
    return m_text.SetSlant(slant);
}

int Balloon2dFeature::SetTextFontName(const CString& fontName)
{
    if (fontName.GetLength() > Text2dFeature::MAX_FONT_NAME_LENGTH)
        return 0;
    // An empty name counts as success but keeps the current font; only a name that is too long
    // returns 0.
    if (!fontName.IsEmpty())
        m_text.SetFontName(fontName);
    return 1;
}

int Balloon2dFeature::SetTextColorNo(int colorNo)
{
    return m_text.SetColorNo(static_cast<short>(colorNo));
}

int Balloon2dFeature::SetTextColor(COLORREF color)
{
    return m_text.SetColor(color);
}

void Balloon2dFeature::GetTextFeature(Text2dFeature& text) const
{
    // Fills the caller's object from the embedded text, so later changes to it do not reach the
    // balloon.
    text.Copy(&m_text, CopyWithoutAttributes);
}

void Balloon2dFeature::CutPolyLineByBalloon(TColgp_SequenceOfPnt2d& points, BalloonType type, const gp_Pnt2d& center,
    double size)
{
    // Points run from the arrow end to the balloon end. The search starts at the last segment and
    // goes backwards, so the crossing nearest the balloon end decides, by segment. With points (0,
    // 0), (100, 0), a circle centred on (100, 0) and size 40, the radius is 20 and the result is
    // (0, 0), (80, 0).
    const int n = points.Length();
    if (n < 2)
        return;
    const double r = size / 2.0;
    gp_Pnt2d crossing;
    // Position of the end point of the segment that is cut, counted from 1. Zero means no crossing
    // yet, and the loops stop as soon as it is set.
    int K = 0;

    if (type == BalloonCircle) {
        GCE2d_MakeCircle makeCircle(center, r);
        // A negative radius yields no circle; the polyline then stays whole.
        if (!makeCircle.IsDone())
            return;
        const Handle(Geom2d_Circle) circle = makeCircle.Value();
        for (int k = n; k >= 2 && K == 0; --k) {
            GCE2d_MakeSegment segment(points.Value(k - 1), points.Value(k));
            // Two coincident points make no segment. Returning here leaves the caller's points
            // unchanged, since they are replaced only at the very end.
            if (!segment.IsDone())
                return;
            if (FirstIntersection(segment.Value(), circle, crossing))
                K = k;
        }
    } else if (type == BalloonSquare) {
        // The corners go round from the lower left, and the fifth repeats the first so that side i
        // always joins corners i and i + 1. A size of 0 makes them coincide, and the method then
        // returns without cutting.
        const gp_Pnt2d corners[5] = {gp_Pnt2d(center.X() - r, center.Y() - r), gp_Pnt2d(center.X() - r, center.Y() + r),
            gp_Pnt2d(center.X() + r, center.Y() + r), gp_Pnt2d(center.X() + r, center.Y() - r),
            gp_Pnt2d(center.X() - r, center.Y() - r)};
        Handle(Geom2d_TrimmedCurve) sides[4];
        for (int i = 0; i < 4; ++i) {
            GCE2d_MakeSegment side(corners[i], corners[i + 1]);
            if (!side.IsDone())
                return;
            sides[i] = side.Value();
        }
        for (int k = n; k >= 2 && K == 0; --k) {
            GCE2d_MakeSegment segment(points.Value(k - 1), points.Value(k));
            if (!segment.IsDone())
                return;
            const gp_Pnt2d& from = points.Value(k - 1);
            // A segment can cross several sides; the crossing nearest its outer end is kept, which
            // is where the leader enters the square. From (0, 0) to (100, 0) with centre (60, 0)
            // and size 20, the left side is met at 50 and the right at 70, so (50, 0) is chosen.
            // Testing K for zero lets the first hit through before best has a meaning.
            double best = 0.0;
            for (const Handle(Geom2d_TrimmedCurve) & side : sides) {
                gp_Pnt2d p;
                if (!FirstIntersection(segment.Value(), side, p))
                    continue;
                // The earlier side wins a tie.
                if (K == 0 || from.Distance(p) < best) {
                    best = from.Distance(p);
                    crossing = p;
                    K = k;
                }
            }
        }
    } else {
        return;
    }
    // The polyline never meets the outline, for instance when it lies wholly inside, and is kept
    // as it is.
    if (K == 0)
        return;

    TColgp_SequenceOfPnt2d cut;
    for (int i = 1; i <= K - 1; ++i)
        cut.Append(points.Value(i));
    // A crossing that falls on the last kept point is left out, so no two coincident points arise.
    // When K is 2 the result can therefore be a single point, which callers must allow for.
    if (crossing.Distance(points.Value(K - 1)) > POINT_TOLERANCE)
        cut.Append(crossing);
    points = cut;
}
