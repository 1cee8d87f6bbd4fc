// The command table: one row per interactive command, reached through one process-wide id map.
#pragma once

#include "Mfc.h"

/// One row: the command id the menus send, the kind the command keeps, the display name
/// (code page 932) and the name of the command's run-time class.
struct CommandTableEntry {
    UINT commandId;
    int kind;
    const char* displayName;
    const char* className;
};

namespace CommandTable {

/// The number of rows of the program's table.
constexpr int RowCount = 131;

/// Fills the id map from the table when it is empty; a filled map stays as it is.
void FillIdMap();
/// Empties the id map (program exit).
void EmptyIdMap();
/// The number of entries in the id map.
int GetIdMapCount();
/// The row of the id, or null.
const CommandTableEntry* FindById(UINT commandId);
/// The row of the kind (a walk over the map), or null.
const CommandTableEntry* FindByKind(int kind);
/// The row of a kind that is started by its kind alone (no command id reaches it), or null.
const CommandTableEntry* FindKindOnlyRow(int kind);
/// Adds a row beyond the program's table to the id map (filled first when empty); the row
/// must outlive the map. Ids and kinds already there are refused (0).
int AddRow(const CommandTableEntry* row);

} // namespace CommandTable
