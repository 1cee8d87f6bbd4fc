// The colour, line-type and line-width pickers as the property list opens them.
#pragma once

#include "PropertyListPicker.h"

/// Makes the property list's picker of the kind: CSelectColorComboBox (table form; the item's
/// picker mode allows entry 0 when not 0), CSelectLineTypeComboBox and CSelectLineWidthComboBox
/// behind the PropertyListPicker interface, hidden, as children of the parent, and the drawing
/// picker CDrawingComboBox; the layer picker stays the plain one. The program installs it with PropertyListPicker::SetMaker.
PropertyListPicker* CreateStylePropertyListPicker(PropertyListPicker::Kind kind, QWidget* parent);
