// The sorted style-name lists of the feature setting dialog and the register-style dialog.
#pragma once

#include "Mfc.h"

class QComboBox;

/// A combo box's items as a sorted list of style names: each item shows the name and keeps its
/// CP932 bytes, and the items stand in the order of CString::CompareNoCase, as a sorted list
/// of the platform orders them. The list is the combo box's model, made by Fill.
namespace StyleNameList {

/// Replaces the items by the names, sorted.
void Fill(QComboBox* combo, const CStringArray& names);
/// Inserts the name at its sorted place; its index.
int Insert(QComboBox* combo, const CString& name);
/// The index of the item equal to the name without regard to case, or -1.
int Find(const QComboBox* combo, const CString& name);
/// The name of the item; empty for an index outside the list.
CString NameAt(const QComboBox* combo, int index);

} // namespace StyleNameList
