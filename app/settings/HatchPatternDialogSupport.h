// What the two hatch pattern dialogs share: their number fields, buttons and preview.
#pragma once

#include "Mfc.h"

#include <QImage>

class CNumericEdit;
class Draw2dDocument;
class HatchPatternBase;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace hatchdialog {

QString Utf8(const char* text);
QPushButton* MakeButton(QWidget* parent, const QString& text, UINT id);
/// A numeric edit with its up-down control (range minimum to maximum) on one row of the grid.
CNumericEdit* AddNumberRow(QWidget* parent, QGridLayout* grid, int row, const char* caption, UINT editId,
    UINT spinId, double minimum, double maximum, const char* unit);
/// Help, OK and キャンセル under the dialog; help opens the template's page.
QBoxLayout* MakeButtonRow(QWidget* dialog, UINT templateId);
/// Whether the text is a complete number (nothing after it, no overflow).
bool IsCompleteNumber(const QString& text);
/// A warning box over the owner.
void Warn(QWidget* owner, const char* text);
/// Whether the name is among the names, without regard to case.
bool IsNameTaken(const CStringArray& names, const CString& name);
/// The pattern's sample on white, the size of the label, on the document's current layer;
/// white when none comes back.
QImage RenderPreview(const Draw2dDocument* document, const HatchPatternBase* pattern, const QSize& size);
/// Selects the whole text of the edit and focuses it.
void SelectEdit(QWidget* edit);

} // namespace hatchdialog
