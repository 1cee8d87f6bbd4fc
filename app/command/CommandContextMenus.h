// The view context menus built in code: each QAction carries its command id as data.
#pragma once

#include "Mfc.h"

#include <QPoint>

#include <functional>
#include <memory>

class QMenu;

/// The general menu: repeat entries, paste, conditional selection and two zooms.
std::unique_ptr<QMenu> BuildViewContextMenu();
/// The command menu before it is filled: repeat entries, two separators, "end command".
std::unique_ptr<QMenu> BuildCommandContextMenu();
/// The feature menu for a selection: entries whose kind the test refuses (0) are gone, so are
/// empty submenus; 57635 also without a document, 57872 (disabled) unless exactly one OLE
/// object is selected.
std::unique_ptr<QMenu> BuildFeatureContextMenu(const std::function<int(int kind)>& canExecute, int hasDocument,
    int oneOleObject);

/// The setting entry of the command menu for a command kind: its id and text, or 0.
UINT CommandMenuSettingEntry(int kind, const char** text);

/// Where a command or feature menu opened at the click goes: its left at the click's x and the
/// top of its fourth entry (offset from the menu's top) at the click's y; when its bottom
/// would reach the work area's bottom (exclusive), its bottom lies on it.
QPoint PlaceContextMenu(const QPoint& click, int fourthEntryOffset, int menuHeight, int workAreaBottom);
