// Whether a chain of straight segments crosses itself, by a sweep over the segments' boxes.
#pragma once

#include <TColgp_SequenceOfPnt2d.hxx>

/// 1 when two segments of the chain through the points cross as GeometryTool::MatchSegments
/// judges them, else 0. Neighbouring segments are never tested, nor, for a closed chain, the
/// first and the last, which meet at the closing point. Only pairs whose boxes meet are tested:
/// the segments are swept in the order of their boxes along the axis over which they spread
/// least, each against those still open; O(n log n) unless many boxes span one another.
int HasSegmentChainCrossing(const TColgp_SequenceOfPnt2d& points, int closed);
