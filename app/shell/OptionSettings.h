// The per-user application options.
#pragma once

#include "Mfc.h"

/// The application options: view colours, cursor and snap display, snap kinds and modes,
/// selection modes and the switches for previews, backups and recovery copies. Kept in the
/// profile section "Options", one value each under the member's name.
class OptionSettings {
public:
    OptionSettings();
    virtual ~OptionSettings() = default;
    OptionSettings(const OptionSettings&) = default;
    OptionSettings& operator=(const OptionSettings&) = default;

    void SetDefaults();
    OptionSettings& CopyFrom(const OptionSettings& other);
    bool operator==(const OptionSettings&) const = default;

    /// Reads the section "Options" of the application's profile; 1 when it was opened, else
    /// 0 with every value kept. A missing value or one of another kind keeps its member.
    int LoadFromRegistry();
    /// Writes every value; 1 when the section was created or opened, else 0.
    int SaveToRegistry() const;
    /// The same on the key of the registry path ("SOFTWARE\...\Options\").
    int LoadFromRegistry(const CString& keyPath);
    int SaveToRegistry(const CString& keyPath) const;

    COLORREF GetCursorColor() const { return m_cursorColor; }
    COLORREF GetPaperColor() const { return m_paperColor; }
    COLORREF GetPaperBackColor1() const { return m_paperBackColor1; }
    COLORREF GetPaperBackColor2() const { return m_paperBackColor2; }
    COLORREF GetPartBackColor() const { return m_partBackColor; }
    COLORREF GetSelectionColor() const { return m_selectionColor; }
    COLORREF GetTableViewThumbnailBackColor() const { return m_tableViewThumbnailBackColor; }
    int GetLineSmoothMode() const { return m_lineSmoothMode; }
    BYTE GetSnapEnabled() const { return m_snapEnabled; }
    int GetSnapType() const { return m_snapType; }
    short GetSnapDivisionCount() const { return m_snapDivisionCount; }
    BYTE GetSnapBoxVisible() const { return m_snapBoxVisible; }
    short GetSnapBoxSize() const { return m_snapBoxSize; }
    BYTE GetSnapMarkerVisible() const { return m_snapMarkerVisible; }
    short GetSnapMarkerSize() const { return m_snapMarkerSize; }
    COLORREF GetSnapMarkerColor() const { return m_snapMarkerColor; }
    BYTE GetSnapToolTipVisible() const { return m_snapToolTipVisible; }
    BYTE GetSnapAngularEnabled() const { return m_snapAngularEnabled; }
    double GetSnapAngle() const { return m_snapAngle; }
    BYTE GetSnapAngularMode() const { return m_snapAngularMode; }
    BYTE GetGridSnapMode() const { return m_gridSnapMode; }
    BYTE GetSnapDisplayStateMode() const { return m_snapDisplayStateMode; }
    int GetSelectionSideMode() const { return m_selectionSideMode; }
    int GetSelectionPartMode() const { return m_selectionPartMode; }
    int GetSelectionShapeMode() const { return m_selectionShapeMode; }
    BYTE GetSelectionDisplayStateMode() const { return m_selectionDisplayStateMode; }
    int GetPreviewSaveEnabled() const { return m_previewSaveEnabled; }
    int GetAutoRecoverEnabled() const { return m_autoRecoverEnabled; }
    int GetAutoRecoverTime() const { return m_autoRecoverTime; }
    int GetBackupSaveEnabled() const { return m_backupSaveEnabled; }

    // Setters: a refused value returns 0 and changes nothing; flags store 0 or 1.
    int SetCursorColor(int value);
    int SetPaperColor(int value);
    int SetPaperBackColor1(int value);
    int SetPaperBackColor2(int value);
    int SetPartBackColor(int value);
    int SetSelectionColor(int value);
    int SetTableViewThumbnailBackColor(int value);
    int SetLineSmoothMode(int value);
    int SetSnapEnabled(int value);
    int SetSnapType(int value);
    /// Refuses values below 2.
    int SetSnapDivisionCount(int value);
    int SetSnapBoxVisible(int value);
    int SetSnapBoxSize(int value);
    int SetSnapMarkerVisible(int value);
    int SetSnapMarkerSize(int value);
    int SetSnapMarkerColor(int value);
    int SetSnapToolTipVisible(int value);
    int SetSnapAngularEnabled(int value);
    int SetSnapAngle(double value);
    int SetSnapAngularMode(int value);
    int SetGridSnapMode(int value);
    int SetSnapDisplayStateMode(int value);
    /// 1 or 2.
    int SetSelectionSideMode(int value);
    /// 1 or 2.
    int SetSelectionPartMode(int value);
    /// 1, 2, 8 or 16.
    int SetSelectionShapeMode(int value);
    int SetSelectionDisplayStateMode(int value);
    int SetPreviewSaveEnabled(int value);
    int SetAutoRecoverEnabled(int value);
    /// Refuses 0.
    int SetAutoRecoverTime(int value);
    int SetBackupSaveEnabled(int value);

private:
    COLORREF m_cursorColor;
    COLORREF m_paperColor;
    COLORREF m_paperBackColor1;
    COLORREF m_paperBackColor2;
    COLORREF m_partBackColor;
    COLORREF m_selectionColor;
    COLORREF m_tableViewThumbnailBackColor;
    int m_lineSmoothMode;
    BYTE m_snapEnabled;
    int m_snapType;
    short m_snapDivisionCount;
    BYTE m_snapBoxVisible;
    short m_snapBoxSize;
    BYTE m_snapMarkerVisible;
    short m_snapMarkerSize;
    COLORREF m_snapMarkerColor;
    BYTE m_snapToolTipVisible;
    BYTE m_snapAngularEnabled;
    double m_snapAngle;
    BYTE m_snapAngularMode;
    BYTE m_gridSnapMode;
    BYTE m_snapDisplayStateMode;
    int m_selectionSideMode;
    int m_selectionPartMode;
    int m_selectionShapeMode;
    BYTE m_selectionDisplayStateMode;
    int m_previewSaveEnabled;
    int m_autoRecoverEnabled;
    int m_autoRecoverTime;
    int m_backupSaveEnabled;
};
