// The saved contents of the frame's toolbars: per toolbar its id, name and user flag, then per
// button its class, command id, text and the class's own record.
#pragma once

#include "CKV2ToolBar.h"

#include <QByteArray>

#include <functional>
#include <vector>

/// One toolbar as the profile keeps it.
struct ToolbarContents {
    UINT barId = 0;
    QString name;
    BOOL userDefined = FALSE;
    std::vector<ToolbarButtonRecord> buttons;
};

/// What a record must name to be taken: a command id of the program (never 0, which is a
/// separator) and a toolbar the program can have (a user toolbar only with the user flag).
struct ToolbarContentsRules {
    std::function<bool(UINT commandId)> isKnownCommand;
    std::function<bool(UINT barId, bool userDefined)> isKnownBar;
};

/// The most user toolbars a profile keeps.
constexpr int kMaxUserToolBars = 20;

/// The bytes of the toolbars, in order.
QByteArray WriteToolbarContents(const std::vector<ToolbarContents>& toolBars);

/// The toolbars of the bytes that pass the rules. A toolbar whose record is cut short, counts
/// more than its bytes hold, names an unknown class, command or toolbar, repeats an id already
/// read or is a user toolbar beyond the twentieth is left out; the others stay. Never throws.
std::vector<ToolbarContents> ReadToolbarContents(const QByteArray& data, const ToolbarContentsRules& rules);

/// Whether the class name is one the toolbars can make a button of ("" a plain button).
bool IsKnownToolbarButtonClass(const QString& className);
/// Whether the class carries the combo-box record (a version word and a width).
bool IsComboBoxButtonClass(const QString& className);
