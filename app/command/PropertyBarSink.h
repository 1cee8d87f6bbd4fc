// What the command manager needs of the property bar until the bar itself exists.
#pragma once

/// The property bar of the main frame.
class PropertyBarSink {
public:
    virtual ~PropertyBarSink() = default;
    /// Empties the bar when it shows the properties of features; other rows stay.
    virtual void ClearFeatureProperties() = 0;
};
