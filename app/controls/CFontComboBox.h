// The font picker of the text, lead and balloon setting pages.
#pragma once

#include "Mfc.h"

#include <QComboBox>
#include <QFont>
#include <QPixmap>
#include <QString>

#include <functional>
#include <vector>

/// One font family as the font combo box lists it.
struct FontFamilyEntry {
    QString name;
    /// A symbol font: its glyphs do not spell its name.
    bool symbol = false;
};

/// Where the font combo box takes its families from.
using FontFamilySource = std::function<std::vector<FontFamilyEntry>()>;

/// An owner-drawn combo box of the installed font families in collation order, each row showing
/// the family's name in its own face; a symbol family shows its name in the control's font and,
/// while the list is open, a sample in its own face. A name asked for that is not listed shows as
/// "*" and the name while nothing is selected.
class CFontComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CFontComboBox(QWidget* parent = nullptr);
    ~CFontComboBox() override;

    /// The families of the system's font database.
    static std::vector<FontFamilyEntry> InstalledFamilies();
    /// Replaces the source of FillFontList (InstalledFamilies by default).
    void SetFamilySource(FontFamilySource source);

    /// Empties the list and fills it from the source, leaving out the families that cannot be
    /// stored in a drawing; TRUE once the dropped width is set.
    BOOL FillFontList();
    /// The families the source gave at the last fill.
    int GetFamilyCount() const { return m_familyCount; }

    /// With a selection, its family's name and index; without one, the name last asked for by
    /// SelectFontName and -1.
    int GetSelectedFontName(CString& name) const;
    /// Remembers the name and selects the first family of exactly that name; its index, or -1
    /// with the selection unchanged when no family has it.
    int SelectFontName(const CString& name);

    /// What a row of that height shows, its faces at 0.8 of the height; index -1 is the closed
    /// box with nothing selected.
    struct RowLook {
        QString text;
        QFont font;
        /// Drawn after the text in its own face (a symbol family while the list is open).
        QString sample;
        QFont sampleFont;
        /// The font mark at the left.
        bool mark = false;
    };
    RowLook GetRowLook(int index, bool dropped, int rowHeight) const;
    /// Twice the control font's pixel height, at least the style's scroll-bar extent.
    int GetRowHeight() const;
    /// Draws a row into the rectangle, as the list and the closed box show it.
    void DrawRow(QPainter& painter, const QRect& rect, int index, bool selected, bool dropped) const;
    bool IsListDropped() const { return m_dropped; }

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class RowDelegate;

    FontFamilySource m_source;
    int m_familyCount = 0;
    QPixmap m_mark;
    CString m_fallbackName;
    bool m_dropped = false;
};
