// The main frame's menu bar.
#pragma once

#include "Mfc.h"

#include <QMenuBar>
#include <QRect>

/// The menu bar: always the program's menus (nothing of it is saved), no button can be dropped
/// on it, and while the toolbars are customised it ignores every mouse button.
class CKV2MenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit CKV2MenuBar(QWidget* parent = nullptr);
    ~CKV2MenuBar() override;

    /// The bar keeps only what every bar keeps (its place and visibility, which the frame's
    /// layout holds): nothing of its own is read or written. TRUE.
    BOOL LoadState();
    BOOL SaveState() const;

    // A button dragged over the bar while customising: never taken, no insertion mark.
    /// Clears the insertion mark; the answer of OnDragOver.
    int OnDragEnter(const QPoint& point);
    /// 0: nothing can be dropped.
    int OnDragOver(const QPoint& point);
    /// Repaints where the insertion mark was (2 pixels around it) and empties it.
    void OnDragLeave();
    /// FALSE: refused.
    BOOL OnDrop(const QPoint& point);
    /// -1.
    int FindDropIndex(const QPoint& point) const;
    /// The insertion mark; empty, since nothing is ever inserted.
    QRect GetInsertionMark() const { return m_insertionMark; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect m_insertionMark;
};
