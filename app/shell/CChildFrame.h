// The frame of one document window.
#pragma once

#include "Mfc.h"

#include <QMdiSubWindow>

class CKV2TabView;
class CommandManager;

/// The child frame of one document window, holding its page (the view). It tells the command
/// manager which document and tab view are active.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    /// The page becomes the frame's widget and active view.
    CChildFrame(CDocument* document, QWidget* page, CView* view, CommandManager* manager);
    ~CChildFrame() override;

    CView* GetActiveView() const { return m_view; }
    CDocument* GetActiveDocument() const;
    QWidget* GetPage() const { return m_page; }

    /// Shows the document window; with the default show command (-1) maximised.
    void ActivateFrame(int nCmdShow = -1);
    /// The views' first update, then the frame is shown when asked.
    void InitialUpdateFrame(BOOL bMakeVisible);
    /// The window becomes (or stops being) the active document window.
    void OnMDIActivate(BOOL bActivate);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    /// The tab view that holds the view, or null.
    static CKV2TabView* FindTabView(CView* view);

    QWidget* m_page;
    CView* m_view;
    CommandManager* m_manager;
};
