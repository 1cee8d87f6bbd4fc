// The apply callback of the page setup dialog.
#pragma once

class PlotDevice;
class PlotSetting;

/// Called by "適用(&A)" of the page setup dialog with the device, the dialog's setting and the
/// data given with the callback.
using PlotSettingApplyProc = void (*)(PlotDevice* device, const PlotSetting& setting, void* data);
