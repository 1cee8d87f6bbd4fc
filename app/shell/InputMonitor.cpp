/*
 * Numbers user input as the application delivers it to widgets and answers whether some of it came
 * after a given mark. The event filter raises one shared counter and stores its value by kind of
 * input; BeginRender remembers the counter for a view, and the queries compare the stored numbers
 * with that mark. The filter only watches and lets every event through.
 */
#include "InputMonitor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// More key presses than a render can meet between two slices; older ones are dropped.
constexpr size_t kKeptKeys = 64;

QPointer<InputMonitor>& TheMonitor()
{
    // The application owns the monitor as its child; the QPointer turns null when it is deleted,
    // so Instance never returns a dangling pointer.
    static QPointer<InputMonitor> monitor;
    return monitor;
}

} // namespace

InputMonitor* InputMonitor::Instance()
{
    QPointer<InputMonitor>& monitor = TheMonitor();
    if (monitor.isNull()) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr)
            return nullptr;
        monitor = new InputMonitor(app);
    }
    return monitor.data();
}

InputMonitor::InputMonitor(QObject* parent)
    : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

InputMonitor::~InputMonitor()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool InputMonitor::IsBreakKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool InputMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // Widgets only: the window of the platform sees the same input first.
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::Wheel:
        m_lastWheel = ++m_sequence;
        m_lastDragInput = m_sequence;
        break;
    case QEvent::MouseMove:
        ++m_sequence;
        m_lastDragInput = m_sequence;
        // A move without a grab counts for drag previews only. The grabbing widget is kept just
        // for comparison and is not dereferenced later.
        if (QWidget* grabber = QWidget::mouseGrabber()) {
            m_lastGrabbedMove = m_sequence;
            m_grabbedMoveWindow = grabber;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        m_lastDragInput = ++m_sequence;
        break;
    case QEvent::KeyPress:
        NoteKey(static_cast<QKeyEvent*>(event)->key());
        break;
    default:
        break;
    }
    return false;
}

void InputMonitor::NoteKey(int qtKey)
{
    ++m_sequence;
    const bool breaks = IsBreakKey(qtKey);
    if (breaks)
        m_lastDragInput = m_sequence;
    // Keys that do not break are recorded too, because the first key after a mark decides the
    // answer.
    m_keys.push_back(KeyPress{m_sequence, breaks});
    if (m_keys.size() > kKeptKeys)
        m_keys.pop_front();
}

void InputMonitor::BeginRender(const Draw2dView* view)
{
    m_renderMarks[view] = m_sequence;
}

void InputMonitor::EndRender(const Draw2dView* view)
{
    m_renderMarks.erase(view);
}

int InputMonitor::CanContinueRender(const Draw2dView* view, const QWidget* window) const
{
    const auto it = m_renderMarks.find(view);
    // A render the monitor never saw begin counts from now on only.
    if (it == m_renderMarks.end())
        return 1;
    return IsBreakInputSince(it->second, window) ? 0 : 1;
}

int InputMonitor::IsBreakInputSince(uint64_t mark, const QWidget* window) const
{
    if (m_lastWheel > mark)
        return 1;
    // Only the latest grabbed move is known, so a later move grabbed by another window hides an
    // earlier one of this window.
    if (window != nullptr && m_lastGrabbedMove > mark && m_grabbedMoveWindow == window)
        return 1;
    for (const KeyPress& key : m_keys) {
        // With mark 10, a letter key numbered 12 and Page Down numbered 13, the letter is found
        // first and the answer is 0.
        if (key.sequence > mark)
            return key.breaks ? 1 : 0;
    }
    return 0;
}
