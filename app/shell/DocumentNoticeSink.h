// What hears a drawing's change notices besides the document.
#pragma once

class CString;
struct CCmdUI;
class Draw2dDocument;
class NotifyInfoBase;
class QObject;

/// A window that follows the drawing model: the tab views, the panes and the colour,
/// line-type and line-width pickers. The notice is valid only during the call; a sink copies
/// what it keeps and never holds the pointer.
class DocumentNoticeSink {
public:
    virtual ~DocumentNoticeSink() = default;

    /// The sender is the main frame for the panes and pickers, null for the tab views (the
    /// document gives them the notice itself).
    virtual void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice) = 0;
};

/// The component pane's operations that the document's commands 34429 to 34434 reach.
class DrawComponentBarCommands {
public:
    virtual ~DrawComponentBarCommands() = default;

    virtual void DeleteSelectedComponent() = 0;
    virtual void RenameSelectedComponent() = 0;
    /// 1: the component list in large icons; 0: as a list.
    virtual void SetComponentListLargeIcons(int largeIcons) = 0;
    virtual void EditSelectedComponentAttributes() = 0;
    virtual void PlaceSelectedComponent() = 0;
    /// The state of a command of the range 34429 to 34529.
    virtual void OnUpdateCommandRange(CCmdUI& cmdUI) = 0;
    /// A new document of the model under its title: the bar's list of documents gains it.
    virtual void AddDocument(Draw2dDocument* /*model*/, const CString& /*title*/) { }
    /// The document of the model is closing: the bar's list lets go of it.
    virtual void RemoveDocument(const Draw2dDocument* /*model*/) { }
    /// The document of the model has a new title (its new path): the bar's entry follows, or
    /// is added when the bar has none.
    virtual void RenameDocument(const Draw2dDocument* /*model*/, const CString& /*title*/) { }
    /// Selects the document in the bar's list and lists its components.
    virtual void SelectDocument(Draw2dDocument* /*model*/) { }
    /// Selects and shows the component of the definition id.
    virtual void SelectComponent(long /*defineId*/) { }
};
