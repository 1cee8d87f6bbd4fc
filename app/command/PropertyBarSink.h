// What the command manager asks of the property bar, without the bar's widget headers.
#pragma once

/// The property bar of the main frame.
class PropertyBarSink {
public:
    virtual ~PropertyBarSink() = default;
    /// Empties the bar when it shows the properties of features; other rows stay.
    virtual void ClearFeatureProperties() = 0;
};
