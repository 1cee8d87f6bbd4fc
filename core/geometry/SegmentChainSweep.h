// Whether a chain of straight segments crosses itself, by a sweep in the order of the segments.
#pragma once

#include <TColgp_SequenceOfPnt2d.hxx>

/// 1 when two segments of the chain through the points cross as GeometryTool::MatchSegments
/// judges them, else 0. Neighbouring segments are never tested, nor, for a closed chain, the
/// first and the last, which meet at the closing point.
///
/// A sweep keeps the segments in their order across it, with exact signs of orientation, and
/// tests only those that come next to each other in that order: O(n log n). It sweeps each
/// segment stretched as the tolerance's range of parameters is (a little past its end, not
/// quite from its start), so that a crossing the tolerance accepts is a meeting of the
/// stretched segments. Where two of them meet across and the tolerance accepts no crossing
/// (nearly parallel segments, a meeting inside the tolerance's margin), the order along the
/// sweep is lost: the chain is then tested pair by pair among segments whose boxes meet.
///
/// Ordinary outlines, which keep few segments' boxes overlapping at a time, are answered first
/// by testing the pairs whose boxes meet; past `boxBudgetPerSegment` overlapping boxes per
/// segment (0: at once) the ordered sweep takes over.
int HasSegmentChainCrossing(const TColgp_SequenceOfPnt2d& points, int closed, int boxBudgetPerSegment = 16);
