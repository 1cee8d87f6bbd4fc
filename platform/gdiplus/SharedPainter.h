// Drawing onto a target past the graphics open on it.
#pragma once

#include <functional>

class QPainter;
class QPaintDevice;

namespace Gdiplus::detail {

/// Runs paint with a painter on the device in its plain state (no transform, no clip, aliased):
/// the painter that graphics open on the device share, or one of its own. false when the device
/// cannot be painted.
bool PaintOnDevice(QPaintDevice* device, const std::function<void(QPainter&)>& paint);

} // namespace Gdiplus::detail
