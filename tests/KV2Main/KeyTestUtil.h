// Typing any text as key presses, Japanese and symbols too.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace keytest {

/// One key click per character: ASCII through its key, anything else (full-width forms, "°")
/// as a key carrying its text, as an input method delivers it.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

} // namespace keytest
