/*
 * Sorts the menu bar's mouse events three ways: accepted without effect while CKV2ToolBar reports
 * customising, to QMenuBar for the left button, to QWidget for the others. The press, release and
 * double-click handlers apply the same tests in the same order, so the menus see matching events.
 * The drag and state methods give fixed answers.
 */
#include "CKV2MenuBar.h"

#include "CKV2ToolBar.h"

#include <QMouseEvent>

CKV2MenuBar::CKV2MenuBar(QWidget* parent)
    : QMenuBar(parent)
{
}

CKV2MenuBar::~CKV2MenuBar() = default;

BOOL CKV2MenuBar::LoadState()
{
    return TRUE;
}

BOOL CKV2MenuBar::SaveState() const
{
    return TRUE;
}

int CKV2MenuBar::OnDragEnter(const QPoint& point)
{
    m_insertionMark = QRect();
    return OnDragOver(point);
}

int CKV2MenuBar::OnDragOver(const QPoint&)
{
    return 0;
}

void CKV2MenuBar::OnDragLeave()
{
    if (!m_insertionMark.isNull())
        repaint(m_insertionMark.adjusted(-2, -2, 2, 2));
    m_insertionMark = QRect();
}

BOOL CKV2MenuBar::OnDrop(const QPoint&)
{
    return FALSE;
}

int CKV2MenuBar::FindDropIndex(const QPoint&) const
{
    return -1;
}

// Left buttons take the menus' way, others the plain widget's; none while customising.
void CKV2MenuBar::mousePressEvent(QMouseEvent* event)
{
    // Customising is tested first, so that no menu opens meanwhile. Accepting the event also keeps
    // it from passing on to the parent widget.
    if (CKV2ToolBar::IsCustomizing())
        event->accept();
    else if (event->button() == Qt::LeftButton)
        QMenuBar::mousePressEvent(event);
    else
        QWidget::mousePressEvent(event);
}

void CKV2MenuBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (CKV2ToolBar::IsCustomizing())
        event->accept();
    else if (event->button() == Qt::LeftButton)
        QMenuBar::mouseReleaseEvent(event);
    else
        QWidget::mouseReleaseEvent(event);
}

void CKV2MenuBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (CKV2ToolBar::IsCustomizing())
        event->accept();
    else if (event->button() == Qt::LeftButton)
        QMenuBar::mouseDoubleClickEvent(event);
    else
        QWidget::mouseDoubleClickEvent(event);
}
