// Laying out a setting page's controls from its dialog template.
#pragma once

#include "types.h"

#include <functional>

class DialogUnits;
class QWidget;
struct DialogControlResource;

/// Makes the controls of the template: make(row) answers the control of a row (made on the
/// window), or null for a static text, which becomes a label. Each control is named by its id,
/// placed on its rectangle (a one-line control keeps its own height) and becomes the buddy of
/// the label before it when that label has a mnemonic. FALSE without the template.
BOOL BuildTemplateControls(QWidget* window, const DialogUnits& units, UINT templateId,
    const std::function<QWidget*(const DialogControlResource&)>& make);
