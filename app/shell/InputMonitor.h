// The program's watch over user input, asked by long repaints and drag previews.
#pragma once

#include <QObject>

#include <cstdint>
#include <deque>
#include <unordered_map>

class Draw2dView;
class QWidget;

/// An event filter on the application that notes the input a long operation of a drawing view
/// must give way to. Qt cannot peek at the queue, so the input is noted as it is delivered and
/// the views ask between the slices of their renders: a wheel turn in any window, a mouse move
/// while the view's window holds the grab, and the first key press since the render began
/// (Page Up, Page Down or an arrow breaks; any other key lets the render go on). Drag previews
/// ask whether any mouse event or one of those keys came since the preview began.
class InputMonitor : public QObject {
    Q_OBJECT
public:
    /// The monitor of the running application (made and installed on first use); null
    /// without an application.
    static InputMonitor* Instance();

    ~InputMonitor() override;

    /// The number of the last input event noted; every noted event gets the next number.
    uint64_t GetLastInput() const { return m_sequence; }

    // Renders. A render of the view begins: what was noted before no longer counts for it.
    void BeginRender(const Draw2dView* view);
    /// The view forgets its render (the view goes away).
    void EndRender(const Draw2dView* view);
    /// Nonzero to go on, 0 when input since the render began breaks it; `window` is the view's
    /// window, whose grab makes a mouse move count.
    int CanContinueRender(const Draw2dView* view, const QWidget* window) const;
    /// The same test from a mark of GetLastInput (for searches that poll for input).
    int IsBreakInputSince(uint64_t mark, const QWidget* window) const;

    // Drag previews: any mouse event or a key of Page Up, Page Down or the arrows.
    uint64_t BeginNoteDragInput() { return m_sequence; }
    int IsDragInputSince(uint64_t mark) const { return m_lastDragInput > mark ? 1 : 0; }

    /// Whether the Qt key breaks a render or a preview (Page Up, Page Down, the arrows).
    static bool IsBreakKey(int qtKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit InputMonitor(QObject* parent);
    void NoteKey(int qtKey);

    struct KeyPress {
        uint64_t sequence;
        bool breaks;
    };

    uint64_t m_sequence = 0;
    uint64_t m_lastWheel = 0;
    uint64_t m_lastDragInput = 0;
    // The last move seen while a window held the grab, and that window.
    uint64_t m_lastGrabbedMove = 0;
    const QWidget* m_grabbedMoveWindow = nullptr;
    // The last key presses, oldest first; only the first one after a mark counts.
    std::deque<KeyPress> m_keys;
    std::unordered_map<const Draw2dView*, uint64_t> m_renderMarks;
};
