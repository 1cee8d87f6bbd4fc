// The frame of an embedded object in a view: a rectangle tracker with a kept ratio and a handle
// mask.
#pragma once

#include "Mfc.h"
#include "RectTracker.h"

class CDC;

/// A rectangle tracker that can keep a width-to-height ratio while a corner is dragged, show
/// only some of its resize handles, and draw its outline, hatching and handles itself.
class CKV2RectTracker : public CRectTracker {
public:
    CKV2RectTracker();
    CKV2RectTracker(const CKV2RectTracker& other);
    CKV2RectTracker& operator=(const CKV2RectTracker& other);
    ~CKV2RectTracker() override;

    /// The mask member, or the base class's mask while it is 0xFFFFFFFF.
    UINT GetHandleMask() const override;
    /// With both ratio values set, a corner drag keeps the ratio: the side that grew most
    /// relative to it decides the other.
    void AdjustRect(int handle, LPRECT rect) override;
    /// Outline, hatching and handles by the style, the rectangle normalised first. Raises
    /// CResourceException when the hatch pattern cannot be made.
    void Draw(CDC* dc) const;

    double m_ratioWidth = 0.0;
    double m_ratioHeight = 0.0;
    /// Bit i shows handle i; 0xFFFFFFFF leaves it to the base class.
    UINT m_handleMask = 0xFFFFFFFF;
};
