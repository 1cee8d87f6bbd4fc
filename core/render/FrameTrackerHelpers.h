// Small helpers shared by the frame trackers of texts, images and components.
#pragma once

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

namespace frametracker {

// Handle 8, the centre of frame handles 0 to 8.
constexpr int kCentreHandle = 8;

inline gp_Pnt2d Middle(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return gp_Pnt2d((a.X() + b.X()) / 2, (a.Y() + b.Y()) / 2);
}

// The track modes of frame handles 0 to 7 and a centre handle 8 that only moves: the frame
// handles stretch in the first pass when the feature may be stretched.
inline int FrameTrackMode(int handle, int firstPass, bool stretchable)
{
    if (handle < 0 || handle > kCentreHandle)
        return -1;
    if (handle == kCentreHandle || !firstPass)
        return 1;
    return stretchable ? 0 : 1;
}

} // namespace frametracker
