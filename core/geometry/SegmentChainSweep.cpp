#include "SegmentChainSweep.h"

#include "GeometryTool.h"
#include "Tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Exact signs of small polynomials in doubles: a filter in plain arithmetic, and where it cannot
// tell, the sum carried exactly as a list of non-overlapping doubles.

constexpr double kUnit = std::numeric_limits<double>::epsilon() / 2; // the unit roundoff

// A sum of doubles held exactly: components of increasing magnitude that do not overlap, so
// the largest one carries the sign.
class ExactSum {
public:
    void Add(double b)
    {
        double q = b;
        int k = 0;
        for (int i = 0; i < m_count; ++i) {
            const double s = q + m_part[i];
            const double bv = s - q;
            const double av = s - bv;
            const double e = (q - av) + (m_part[i] - bv);
            if (e != 0.0)
                m_part[k++] = e;
            q = s;
        }
        if (q != 0.0)
            m_part[k++] = q;
        m_count = k;
    }
    // a * b, exactly: the rounded product and its error.
    void AddProduct(double a, double b)
    {
        const double p = a * b;
        Add(std::fma(a, b, -p));
        Add(p);
    }
    // scale times every component of the other sum.
    void AddScaled(double scale, const ExactSum& other)
    {
        for (int i = 0; i < other.m_count; ++i)
            AddProduct(scale, other.m_part[i]);
    }
    void AddSum(const ExactSum& other)
    {
        for (int i = 0; i < other.m_count; ++i)
            Add(other.m_part[i]);
    }
    int Sign() const { return m_count == 0 ? 0 : (m_part[m_count - 1] > 0 ? 1 : -1); }

private:
    // The most a sum here takes: a side of a line at a point between two others, 60 parts.
    double m_part[64];
    int m_count = 0;
};

int SignOf(double v) { return (v > 0) - (v < 0); }

// (b - a) x (c - a), the orientation of c against the line from a to b, as products of the
// coordinates themselves so that no difference is rounded.
ExactSum OrientExact(const gp_XY& a, const gp_XY& b, const gp_XY& c)
{
    ExactSum sum;
    sum.AddProduct(b.X(), c.Y());
    sum.AddProduct(-b.X(), a.Y());
    sum.AddProduct(-a.X(), c.Y());
    sum.AddProduct(-b.Y(), c.X());
    sum.AddProduct(b.Y(), a.X());
    sum.AddProduct(a.Y(), c.X());
    return sum;
}

// The orientation in plain arithmetic, with the sum of the two products' magnitudes that
// bounds its rounding.
struct Orient {
    double value, magnitude;
};

Orient OrientApprox(const gp_XY& a, const gp_XY& b, const gp_XY& c)
{
    const double left = (b.X() - a.X()) * (c.Y() - a.Y());
    const double right = (b.Y() - a.Y()) * (c.X() - a.X());
    return {left - right, std::fabs(left) + std::fabs(right)};
}

// ---------------------------------------------------------------------------------------------
// The swept pieces. A segment from p to q is judged crossed by another when the lines meet at
// parameters t along it and s along the other that both lie in [lo, hi] (MatchSegments' range,
// shifted forward by the tolerance). The sweep looks at the piece p + t (q - p) for t in
// [kFrom, kTo], the range widened a little further, so that a pair the tolerance accepts has
// pieces that meet even where its arithmetic rounds. Chain neighbours' pieces never meet unless
// they lie on one line: the common point is at t = 1 on the one and t = 0 on the other.

constexpr double kSlack = 1e-8;
constexpr double kFrom = POINT_TOLERANCE - kSlack;
constexpr double kTo = 1.0 + POINT_TOLERANCE + kSlack;

struct Piece {
    gp_XY p, q;   // the segment, in chain order
    int index;    // joins the chain's points index and index + 1
    bool forward; // q after p in the sweep's order (by x, then by y)
    double Left() const { return forward ? kFrom : kTo; }
    double Right() const { return forward ? kTo : kFrom; }
};

// The sign of the orientation of the point n.p + t (n.q - n.p) against the line of e, from the
// orientations of n's ends (the orientation is affine in the point).
int SideAt(const Piece& e, const Piece& n, double t, const Orient& atP, const Orient& atQ)
{
    const double magnitude = atP.magnitude + atQ.magnitude;
    if (magnitude == 0.0)
        return 0; // both ends on the line, and no product rounded
    const double v = atP.value + t * (atQ.value - atP.value);
    if (std::fabs(v) > 16.0 * kUnit * (1.0 + t) * magnitude)
        return SignOf(v);
    const ExactSum p = OrientExact(e.p, e.q, n.p);
    const ExactSum q = OrientExact(e.p, e.q, n.q);
    ExactSum sum;
    sum.AddSum(p);
    sum.AddScaled(t, q);
    sum.AddScaled(-t, p);
    return sum.Sign();
}

// Whether the pieces meet at a point without lying on one line: of all meetings, the only
// ones that can change the order of the pieces along the sweep.
bool MeetAcross(const Piece& a, const Piece& b)
{
    const Orient bp = OrientApprox(a.p, a.q, b.p);
    const Orient bq = OrientApprox(a.p, a.q, b.q);
    const int s1 = SideAt(a, b, kFrom, bp, bq);
    const int s2 = SideAt(a, b, kTo, bp, bq);
    if (s1 * s2 > 0)
        return false;
    if (s1 == 0 && s2 == 0)
        return false; // on one line
    const Orient ap = OrientApprox(b.p, b.q, a.p);
    const Orient aq = OrientApprox(b.p, b.q, a.q);
    return SideAt(b, a, kFrom, ap, aq) * SideAt(b, a, kTo, ap, aq) <= 0;
}

// Whether piece n lies above piece e (to the left of e taken in the sweep's direction) where n
// begins, which lies on e's span: by n's first point, then by its last one where the first lies
// on e, then, for pieces on one line, by their place in the chain.
bool Above(const Piece& n, const Piece& e)
{
    const Orient atP = OrientApprox(e.p, e.q, n.p);
    const Orient atQ = OrientApprox(e.p, e.q, n.q);
    int side = SideAt(e, n, n.Left(), atP, atQ);
    if (side == 0)
        side = SideAt(e, n, n.Right(), atP, atQ);
    if (side == 0)
        return n.index > e.index;
    return e.forward ? side > 0 : side < 0;
}

// A piece's end as the sweep meets it: the coordinates in plain arithmetic, with a bound of
// their rounding (0 where the segment keeps the coordinate, which then is exact).
struct End {
    double x, y, errX, errY;
    double t;   // the parameter along the piece
    int piece;  // in the list of pieces
    bool first; // where the piece enters the sweep
};

End MakeEnd(const Piece& s, double t, int piece, bool first)
{
    const double dx = s.q.X() - s.p.X(), dy = s.q.Y() - s.p.Y();
    End end;
    end.x = s.p.X() + t * dx;
    end.y = s.p.Y() + t * dy;
    end.errX = dx == 0.0 ? 0.0 : 4.0 * kUnit * (std::fabs(s.p.X()) + t * (std::fabs(s.p.X()) + std::fabs(s.q.X())));
    end.errY = dy == 0.0 ? 0.0 : 4.0 * kUnit * (std::fabs(s.p.Y()) + t * (std::fabs(s.p.Y()) + std::fabs(s.q.Y())));
    end.t = t;
    end.piece = piece;
    end.first = first;
    return end;
}

// The sign of a.c - b.c for the coordinate c (x or y) of the two ends, exactly.
int CompareCoordinate(double ca, double ea, double cb, double eb, double pa, double qa, double ta,
    double pb, double qb, double tb)
{
    if (ea == 0.0 && eb == 0.0)
        return SignOf(ca - cb);
    if (ca - cb > 2.0 * (ea + eb))
        return 1;
    if (cb - ca > 2.0 * (ea + eb))
        return -1;
    ExactSum sum; // pa + ta (qa - pa) - pb - tb (qb - pb)
    sum.Add(pa);
    sum.AddProduct(ta, qa);
    sum.AddProduct(-ta, pa);
    sum.Add(-pb);
    sum.AddProduct(-tb, qb);
    sum.AddProduct(tb, pb);
    return sum.Sign();
}

// The most segments set aside before the sweep gives way to the box sweep: each costs a test
// against every segment.
constexpr int kMaxSetAside = 64;

// The sweep in the order of the pieces' ends by x, then by y: answers 1 for a crossing, 0 for
// none. Two pieces that meet across without a crossing the tolerance accepts (nearly parallel
// segments, a meeting inside the tolerance's margin) would change places along the sweep
// unseen: one of them is set aside, tested against every segment and swept no further, which
// keeps the order of the others. Past kMaxSetAside of them it answers -1.
int OrderedSweep(const std::vector<gp_Pnt2d>& p, int segments, int closed)
{
    std::vector<Piece> pieces;
    pieces.reserve(static_cast<size_t>(segments));
    for (int i = 1; i <= segments; ++i) {
        const gp_XY a = p[i].XY(), b = p[i + 1].XY();
        // A segment without length crosses nothing (MatchSegments' determinant is 0).
        if (a.X() == b.X() && a.Y() == b.Y())
            continue;
        const bool forward = b.X() > a.X() || (b.X() == a.X() && b.Y() > a.Y());
        pieces.push_back({a, b, i, forward});
    }
    const int count = static_cast<int>(pieces.size());

    std::vector<End> ends;
    ends.reserve(2 * static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        ends.push_back(MakeEnd(pieces[k], pieces[k].Left(), k, true));
        ends.push_back(MakeEnd(pieces[k], pieces[k].Right(), k, false));
    }
    // Where ends coincide, pieces enter before others leave, so that pieces meeting end to end
    // are compared.
    auto exactly = [&](const End& a, const End& b) {
        const Piece& sa = pieces[a.piece];
        const Piece& sb = pieces[b.piece];
        int c = CompareCoordinate(a.x, a.errX, b.x, b.errX, sa.p.X(), sa.q.X(), a.t, sb.p.X(), sb.q.X(), b.t);
        if (c == 0)
            c = CompareCoordinate(a.y, a.errY, b.y, b.errY, sa.p.Y(), sa.q.Y(), a.t, sb.p.Y(), sb.q.Y(), b.t);
        if (c != 0)
            return c < 0;
        if (a.first != b.first)
            return a.first;
        return a.piece < b.piece;
    };
    // Sorted by the rounded coordinates first; only runs of ends that lie closer along x than
    // twice the largest rounding are put in their exact order again. Ends in different runs are
    // farther apart than both their roundings, so the rounded order is theirs.
    double roundingX = 0.0;
    for (const End& end : ends)
        roundingX = std::max(roundingX, end.errX);
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) {
        if (a.x != b.x)
            return a.x < b.x;
        if (a.y != b.y)
            return a.y < b.y;
        if (a.first != b.first)
            return a.first;
        return a.piece < b.piece;
    });
    for (size_t i = 0; i < ends.size();) {
        size_t j = i + 1;
        while (j < ends.size() && ends[j].x - ends[j - 1].x <= 4.0 * roundingX)
            ++j;
        if (j - i > 1)
            std::sort(ends.begin() + static_cast<std::ptrdiff_t>(i), ends.begin() + static_cast<std::ptrdiff_t>(j), exactly);
        i = j;
    }

    // The pieces across the sweep, from below. The order compares only the piece entering
    // against those present.
    int entering = -1;
    auto below = [&](int a, int b) {
        return a == entering ? !Above(pieces[a], pieces[b]) : Above(pieces[b], pieces[a]);
    };
    std::set<int, decltype(below)> across(below);
    std::vector<std::set<int, decltype(below)>::iterator> place(static_cast<size_t>(count));
    std::vector<char> aside(static_cast<size_t>(count), 0);
    int setAside = 0;

    auto neighbours = [&](int i, int j) {
        return std::abs(i - j) < 2 || (closed && std::min(i, j) == 1 && std::max(i, j) == segments);
    };
    // The earlier segment first, as a test of every pair in chain order would ask.
    auto crosses = [&](int i, int j) {
        return !neighbours(i, j) &&
            GeometryTool::MatchSegments(p[std::min(i, j)], p[std::min(i, j) + 1], p[std::max(i, j)], p[std::max(i, j) + 1]);
    };
    // Pairs that have come next to each other across the sweep, to be tested.
    std::vector<std::pair<int, int>> pending;
    auto settle = [&]() {
        while (!pending.empty()) {
            const auto [a, b] = pending.back();
            pending.pop_back();
            if (aside[a] || aside[b])
                continue;
            if (crosses(pieces[a].index, pieces[b].index))
                return 1;
            if (!MeetAcross(pieces[a], pieces[b]))
                continue;
            if (++setAside > kMaxSetAside)
                return -1;
            // The one that reaches further along the sweep, which would meet more others.
            const double reachA = std::max(pieces[a].p.X(), pieces[a].q.X());
            const double reachB = std::max(pieces[b].p.X(), pieces[b].q.X());
            const int k = reachA >= reachB ? a : b;
            for (int j = 1; j <= segments; ++j) {
                if (crosses(pieces[k].index, j))
                    return 1;
            }
            aside[k] = 1;
            const auto it = place[k];
            if (it != across.begin() && std::next(it) != across.end())
                pending.emplace_back(*std::prev(it), *std::next(it));
            across.erase(it);
        }
        return 0;
    };

    for (const End& end : ends) {
        if (end.first) {
            entering = end.piece;
            const auto it = across.insert(end.piece).first;
            entering = -1;
            place[end.piece] = it;
            if (std::next(it) != across.end())
                pending.emplace_back(end.piece, *std::next(it));
            if (it != across.begin())
                pending.emplace_back(*std::prev(it), end.piece);
        } else {
            if (aside[end.piece])
                continue;
            const auto it = place[end.piece];
            if (it != across.begin() && std::next(it) != across.end())
                pending.emplace_back(*std::prev(it), *std::next(it));
            across.erase(it);
        }
        const int found = settle();
        if (found != 0)
            return found;
    }
    return 0;
}

// A segment's box, with the sweep axis first.
struct Span {
    double lo, hi;   // along the sweep
    double low, top; // across it
    int index;       // the segment joins points index and index + 1
};

// Every pair whose boxes meet, tested: swept in the order of the boxes along the axis over
// which the segments spread least, each against those still open. Answers -1 once it has
// looked at more than `budget` open boxes (negative: no limit).
int BoxSweep(const std::vector<gp_Pnt2d>& p, int segments, int closed, long long budget)
{
    // Sweep along the axis over which the segments' own extents are smallest against the
    // chain's extent: fewer segments are open at a time.
    double spreadX = 0, spreadY = 0;
    double xmin = p[1].X(), xmax = xmin, ymin = p[1].Y(), ymax = ymin;
    for (int i = 1; i <= segments; ++i) {
        const gp_Pnt2d& a = p[i];
        const gp_Pnt2d& b = p[i + 1];
        spreadX += std::fabs(b.X() - a.X());
        spreadY += std::fabs(b.Y() - a.Y());
        xmin = std::min(xmin, b.X());
        xmax = std::max(xmax, b.X());
        ymin = std::min(ymin, b.Y());
        ymax = std::max(ymax, b.Y());
    }
    const bool alongX = spreadX * (ymax - ymin) <= spreadY * (xmax - xmin);

    std::vector<Span> spans;
    spans.reserve(static_cast<size_t>(segments));
    for (int i = 1; i <= segments; ++i) {
        const gp_Pnt2d& a = p[i];
        const gp_Pnt2d& b = p[i + 1];
        const double u1 = alongX ? a.X() : a.Y(), u2 = alongX ? b.X() : b.Y();
        const double v1 = alongX ? a.Y() : a.X(), v2 = alongX ? b.Y() : b.X();
        spans.push_back({std::min(u1, u2), std::max(u1, u2), std::min(v1, v2), std::max(v1, v2), i});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });

    std::vector<const Span*> open;
    for (const Span& s : spans) {
        if (budget >= 0) {
            budget -= static_cast<long long>(open.size());
            if (budget < 0)
                return -1;
        }
        for (size_t k = 0; k < open.size();) {
            const Span& a = *open[k];
            // Closed behind the sweep: it meets no segment that starts from here on.
            if (a.hi < s.lo) {
                open[k] = open.back();
                open.pop_back();
                continue;
            }
            ++k;
            if (a.top < s.low || a.low > s.top)
                continue;
            const int i = std::min(a.index, s.index);
            const int j = std::max(a.index, s.index);
            if (j - i < 2 || (closed && i == 1 && j == segments))
                continue;
            // The earlier segment first, as a test of every pair in chain order would ask.
            if (GeometryTool::MatchSegments(p[i], p[i + 1], p[j], p[j + 1]))
                return 1;
        }
        open.push_back(&s);
    }
    return 0;
}

} // namespace

int HasSegmentChainCrossing(const TColgp_SequenceOfPnt2d& points, int closed, int boxBudgetPerSegment)
{
    const int n = points.Length();
    const int segments = n - 1;
    if (segments < 3)
        return 0;

    // The sequence is a linked list: its points are read once, in order.
    std::vector<gp_Pnt2d> p;
    p.reserve(static_cast<size_t>(n) + 1);
    p.emplace_back(); // one-based, as the sequence
    bool finite = true;
    for (TColgp_SequenceOfPnt2d::Iterator it(points); it.More(); it.Next()) {
        p.push_back(it.Value());
        finite = finite && std::isfinite(it.Value().X()) && std::isfinite(it.Value().Y());
    }

    // Ordinary outlines keep few boxes open at a time: the box sweep answers them fastest.
    // Where many long segments overlap (a spiky star), it gives way to the ordered sweep, which
    // has no order to keep among coordinates that are not numbers.
    const long long budget = finite ? static_cast<long long>(std::max(boxBudgetPerSegment, 0)) * segments : -1;
    const int boxed = BoxSweep(p, segments, closed, budget);
    if (boxed >= 0)
        return boxed;
    const int found = OrderedSweep(p, segments, closed);
    if (found >= 0)
        return found;
    return BoxSweep(p, segments, closed, -1);
}
