// The program's Japanese names of the standard paper sizes, in its own lists and in Qt's.
#pragma once

#include <QPageSize>
#include <QString>

class QCoreApplication;

/// The Japanese name of a standard paper size; empty for QPageSize::Custom.
QString GetPaperSizeName(QPageSize::PageSizeId id);

/// Installs in the application the Japanese names of every standard paper size, so that Qt's
/// own dialogs list them too (QPageSize::name); they take precedence over the translations
/// installed before. The translator stays with the application.
void InstallPaperSizeNames(QCoreApplication& application);
