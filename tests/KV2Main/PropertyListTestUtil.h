#pragma once

// Widgets for the property-list tests on the offscreen platform, and a recording owner.

#include "CPropertyListWnd.h"
#include "Cp932.h"
#include "PropertyListItem.h"
#include "PropertyListOwner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <functional>
#include <string>
#include <vector>

// The binary's QApplication comes from the shell tests' global environment.
class WidgetApplicationTest : public ::testing::Test {
protected:
    /// Runs what the event loop has queued, deferred deletions included.
    static void ProcessEvents()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

/// What a test owner heard: one entry per notice, with what the row copy held during the call.
struct HeardNotice {
    UINT code = 0;
    int rowIndex = -1;
    std::string text;
    int flag = 0;
    int direction = 0;
    /// The row's value text and its item's empty flag during the call.
    std::string valueText;
    int empty = 1;
    int pointCount = -1;
    int finished = -1;
    int colorNo = -1;
};

/// Records every notice and selection change; answers `answer`, after running `during` when set.
class RecordingOwner : public PropertyListOwner {
public:
    void OnPropertyListSelectionChanged(CPropertyListWnd*, int index) override { selections.push_back(index); }
    int OnPropertyListNotify(const PropertyListNotifyInfo& info) override;

    int answer = 1;
    std::function<void(const PropertyListNotifyInfo&)> during;
    std::vector<HeardNotice> notices;
    std::vector<int> selections;
};

/// Sends a key press (and its text) to the widget that has the focus.
inline void PressKey(int key, const QString& text = QString())
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    if (QApplication::focusWidget() != nullptr)
        QCoreApplication::sendEvent(QApplication::focusWidget(), &release);
}

/// Types the characters one by one into the widget that has the focus.
inline void TypeText(const QString& text)
{
    for (QChar c : text)
        PressKey(c.unicode() >= 'a' && c.unicode() <= 'z' ? Qt::Key_A + (c.unicode() - 'a') : c.unicode(), QString(c));
}

inline void Click(QWidget* widget, const QPoint& point)
{
    const QPointF local(point);
    const QPointF global(widget->mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

inline void Drag(QWidget* widget, const QPoint& from, const QPoint& to)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(widget->mapToGlobal(from)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(widget->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), QPointF(widget->mapToGlobal(to)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

/// The edit box of the list's selected row, or null.
inline QLineEdit* SelectedEditBox(const CPropertyListWnd& list)
{
    PropertyListItem* row = list.GetSelectedRow();
    return row != nullptr ? qobject_cast<QLineEdit*>(row->GetEditor()) : nullptr;
}

inline std::string Utf8(const CString& text)
{
    return CStringToUtf8(text);
}
