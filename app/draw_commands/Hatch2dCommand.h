#pragma once

#include "CommandBase.h"

class RegionSearchClock;

/// Fills a closed region of the active drawing with a hatch of the document's hatch setting
/// (kind 140), or such a region less its holes (kind 141). An outline is found around an inner
/// point by a region search over what the view shows, or built from features picked in turn;
/// holes are given the same two ways. Scale and angle are asked for only while the setting uses
/// a user-defined pattern. No preview.
class Hatch2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Hatch2dCommand)

public:
    void SetUpParameters() override;
    int Begin() override;
    int Execute(int index) override;
    /// Scale and angle follow a hatch setting changed while the command waited.
    int OnResume() override;

    /// The clock of the region searches' deadline (not owned); null for the steady clock.
    static void SetRegionSearchClock(RegionSearchClock* clock);

private:
    // Makes scale and angle editable exactly for a user-defined pattern: the row the current
    // input must move to when its own became read-only, else -1.
    int UpdateEditableFlags();
};
