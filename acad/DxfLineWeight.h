// The lineweights a DXF file may carry.
#pragma once

#include <cmath>
#include <cstdlib>

/// The standard lineweight, in hundredths of a millimetre, nearest to the width in
/// millimetres.
inline int NearestDxfLineWeight(double width)
{
    static const int kLineWeights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    const long hundredths = std::lround(width * 100.0);
    int best = kLineWeights[0];
    for (int weight : kLineWeights) {
        if (std::labs(weight - hundredths) < std::labs(best - hundredths))
            best = weight;
    }
    return best;
}
