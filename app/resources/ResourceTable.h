// The program's menus, toolbars and command strings: one table of commands, and the layouts
// of the main menu and the five toolbars over it. Texts are UTF-8.
#pragma once

#include "types.h"

#include <vector>

/// One command: its id, its menu text (access key as "(&X)", shortcut after a tab) and its
/// string resource, the status prompt and the tool tip as "prompt\ntip".
struct CommandResource {
    UINT id;
    const char* menuText;
    const char* string;
};

/// One entry of a menu layout: a popup (its text, then its entries up to the matching end),
/// a command or a separator.
struct MenuEntry {
    enum Kind {
        Popup,
        EndPopup,
        Command,
        Separator,
    };
    Kind kind;
    UINT id;          // Command
    const char* text; // Popup; for a Command its own caption, or null for the command's menu text
};

/// One toolbar: its resource, its bar id, its caption and its buttons (0 a separator).
struct ToolbarResource {
    UINT resourceId;
    UINT barId;
    const char* caption;
    std::vector<UINT> buttons;
};

/// Every command of the menus and toolbars.
const std::vector<CommandResource>& GetCommandResources();
/// The command of the id, or null.
const CommandResource* FindCommandResource(UINT id);
/// The main menu (resource 110).
const std::vector<MenuEntry>& GetMainMenuResource();
/// The popup of a drawing tab of the paper view's strip (resource 228).
const std::vector<MenuEntry>& GetDrawingTabMenuResource();
/// The five toolbars in creation order: 標準, 図形, 編集, 表示, 一般図形設定.
const std::vector<ToolbarResource>& GetToolbarResources();
/// The context menu of a layer tree item (resource 200).
const std::vector<MenuEntry>& GetLayerTreeItemMenuResource();
/// The popup of a toolbar menu or group button (menus 203 to 215, 232 to 235 and 237), or the
/// toolbar list (227): one popup entry, its commands, its end; null for another id.
const std::vector<MenuEntry>* FindMenuResource(UINT resourceId);
/// The context menus of the drawing tree: an item's (resource 201) and the root item's (229).
const std::vector<MenuEntry>& GetDrawingTreeItemMenuResource();
const std::vector<MenuEntry>& GetDrawingTreeRootItemMenuResource();
/// The context menu of a component list item (resource 202).
const std::vector<MenuEntry>& GetDrawComponentListItemMenuResource();
/// A toolbar that only lends its buttons (311 the snap kinds), or null.
const ToolbarResource* FindButtonToolbarResource(UINT resourceId);
/// A toolbar inside a pane (301 the layer bar's, 302 the drawing bar's, 303 the component
/// bar's), or null.
const ToolbarResource* FindPaneToolbarResource(UINT resourceId);
/// The print preview's toolbar (resource 300).
const ToolbarResource& GetPreviewToolbarResource();
