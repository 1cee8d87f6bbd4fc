// The property bar: the docking pane that shows and edits the properties of what is selected.
#pragma once

#include "DocumentNoticeSink.h"
#include "Mfc.h"
#include "PropertyBarSink.h"
#include "PropertyListOwner.h"

#include <QDockWidget>

#include <unordered_map>
#include <vector>

class CFeaturePropertyListWnd;
class CMainFrame;
class CPropertyPickToolBar;
class CommandManager;
class Draw2dDocument;
class FeaturePropertyBase;
class ParameterItemBase;

/// Shows property objects of one kind (features, layers or drawings): the rows common to all of
/// them, with a value only where all agree. An edit goes to every object inside one undo step of
/// the bar's document. The pick toolbar above the list starts the commands that take a point,
/// length or angle from the screen for the selected row. Change notices relayed by the main
/// frame make a refresh or rebuild pending, which the list runs at the next idle turn.
class CPropertyBar : public QDockWidget, public PropertyListOwner, public PropertyBarSink {
    Q_OBJECT

public:
    enum : int {
        ListId = 1010,
        PickToolBarId = 1012,
    };

    explicit CPropertyBar(const QString& title, QWidget* parent = nullptr);
    /// Empties the list and deletes the objects.
    ~CPropertyBar() override;

    void SetCommandManager(CommandManager* manager) { m_manager = manager; }
    CommandManager* GetCommandManager() const { return m_manager; }
    /// Copied into every object the bar takes.
    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    /// The pane height at which the list shows that many rows above its description.
    int GetHeightForRows(int rows) const;
    /// The document of the shown objects: the one of the last document notice.
    Draw2dDocument* GetDocument() const { return m_document; }

    /// Shows a copy of the object (the caller keeps it); with keep, it joins the shown objects
    /// of its kind. Null empties the bar (1). 0 when the one object shown stands for the same
    /// thing and keep is clear: nothing changes.
    int SetProperty(const FeaturePropertyBase* property, int keep);
    /// Shows the objects of the array together: copies with the copy flag, else the bar takes
    /// them over. 0 for an empty array or objects of mixed kinds; the caller then still owns
    /// them.
    int SetProperties(const CPtrArray& properties, int keep, int copy);
    /// Empties the bar when it shows objects of the kind: 1; else 0.
    int ClearProperty(int kind);
    /// The manager's sink: ClearProperty of features.
    void ClearFeatureProperties() override;
    /// Drops the object of the feature and rebuilds: 1; 0 when not found or not showing
    /// features.
    int RemoveFeature(long recordId);
    int RemoveFeatures(const CDWordArray& recordIds);
    /// The selected row, or null.
    class PropertyListItem* GetFocusedRow() const;
    /// The item id of the selected row, 0xFFFF when none.
    WORD GetFocusedItemId() const;
    /// Writes the item into the row of its id of every object that has it, in one undo step.
    int ApplyItemToAll(const ParameterItemBase* item);
    /// Refills every row's value from the objects.
    void UpdateRows();
    /// Builds the rows anew from the objects and selects the remembered row again.
    void RebuildRows();

    /// The kind of the shown objects, 0 when none.
    int GetShownKind() const { return m_shownKind; }
    int GetPropertyCount() const { return static_cast<int>(m_objects.size()); }
    FeaturePropertyBase* GetPropertyAt(int index) const;
    int GetSelectedItemId() const { return m_selectedItemId; }
    CFeaturePropertyListWnd* GetList() const { return m_list; }
    CPropertyPickToolBar* GetPickToolBar() const { return m_pickToolBar; }

    /// A command of the pick toolbar's menus (37256 to 37263).
    void OnPickCommand(UINT id);

    /// A change notice relayed by the main frame (through the pane's content, which is the
    /// pane's notice sink).
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice);
    void OnPropertyListSelectionChanged(CPropertyListWnd* list, int index) override;
    int OnPropertyListNotify(const PropertyListNotifyInfo& info) override;

private:
    /// List emptied, objects deleted, kind 0, pick toolbar reset.
    void Empty();
    void DeleteObjects();
    void DeleteObject(FeaturePropertyBase* property);
    /// Takes the object (owned from now on): main frame and command manager set, rows
    /// registered again.
    void Adopt(FeaturePropertyBase* property);
    /// Writes the item into every object that has its row (byIndex: looked up with
    /// FindRowIndex, objects without the row skipped) inside one undo step; then refreshes.
    int WriteToAll(const ParameterItemBase* item, bool byIndex);
    /// The merged item of the row over every object; null when an object lacks the row.
    ParameterItemBase* MergedItem(WORD rowId, int type, bool skipMissing) const;
    void HandleNotice(NotifyInfoBase* notice);
    /// After a feature deletion: the objects of features that are gone leave the bar (emptied
    /// when none is left). True when any left.
    bool DropGoneFeatures();
    /// The objects to ask about a feature notice of the record, in the order shown.
    const std::vector<size_t>& FeatureNoticeTargets(long recordId);
    /// The pick command's modifier on its parameter 0.
    void AttachPickModifier(int code);

    CommandManager* m_manager = nullptr;
    Draw2dDocument* m_document = nullptr;
    CFeaturePropertyListWnd* m_list = nullptr;
    CPropertyPickToolBar* m_pickToolBar = nullptr;
    CMainFrame* m_mainFrame = nullptr;
    int m_shownKind = 0;
    int m_selectedItemId = -1;
    std::vector<FeaturePropertyBase*> m_objects; // owned
    // Feature notices come one per changed record: the objects that answer only their own
    // record's are found by id instead of asking every object (kept until m_objects changes).
    std::unordered_map<long, std::vector<size_t>> m_ownNoticeObjects;
    std::vector<size_t> m_anyNoticeObjects;
    std::vector<size_t> m_noticeTargets;
    bool m_noticeIndexValid = false;
    // A feature was deleted since the shown records were last looked at.
    bool m_goneCheckPending = false;

    // An edit walking the objects: drops that notices ask for wait until it has ended.
    int m_writing = 0;
    bool m_dropPending = false;
    bool m_rebindPending = false;
    Draw2dDocument* m_pendingDocument = nullptr;
};
