/*
 * Computes the drop-down's size from content and combo, then its top and its left in separate
 * steps.
 */
#include "DropDownPlacement.h"

#include <algorithm>

namespace {

constexpr int kWideContent = 200;
constexpr int kMaxHeight = 300;

} // namespace

QRect PlaceDropDown(const QRect& combo, const QSize& content, const QRect& bounds)
{
    // The cap ignores the combo: content 250 under a combo 300 wide gives 200, while content 150
    // gives 300.
    const int width = content.width() > kWideContent ? kWideContent : std::max(content.width(), combo.width());
    const int height = std::min(content.height(), kMaxHeight);
    // Rectangles here are right- and bottom-exclusive, as the platform's are.
    const int comboBottom = combo.top() + combo.height();
    const int boundsBottom = bounds.top() + bounds.height();
    const int boundsRight = bounds.left() + bounds.width();
    int top = comboBottom;
    if (top + height > boundsBottom)
        top = combo.top() - height;
    if (comboBottom < bounds.top())
        top = bounds.top();
    int left = combo.left();
    if (left + width > boundsRight)
        left = boundsRight - width;
    // Tested last, so a list wider than the bounds starts at their left edge.
    if (left < bounds.left())
        left = bounds.left();
    return QRect(left, top, width, height);
}
