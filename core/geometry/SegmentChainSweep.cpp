#include "SegmentChainSweep.h"

#include "GeometryTool.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A segment's box, with the sweep axis first.
struct Span {
    double lo, hi;   // along the sweep
    double low, top; // across it
    int index;       // the segment joins points index and index + 1
};

} // namespace

int HasSegmentChainCrossing(const TColgp_SequenceOfPnt2d& points, int closed)
{
    const int n = points.Length();
    const int segments = n - 1;
    if (segments < 3)
        return 0;

    // The sequence is a linked list: its points are read once, in order.
    std::vector<gp_Pnt2d> p;
    p.reserve(static_cast<size_t>(n) + 1);
    p.emplace_back(); // one-based, as the sequence
    for (TColgp_SequenceOfPnt2d::Iterator it(points); it.More(); it.Next())
        p.push_back(it.Value());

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
