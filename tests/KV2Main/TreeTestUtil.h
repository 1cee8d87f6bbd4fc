// Shared pieces of the tree and layer pane tests: an event pump and a small layer table.
#pragma once

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "NotifyInfo.h"
#include "OperationHistoryManager.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace treetest {

/// Lets queued events (deferred deletes, queued calls, paints) run.
inline void Pump()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

/// The items of a tree depth first, each as its text after one '-' per level.
inline std::vector<std::string> Listing(const QTreeWidget& tree)
{
    std::vector<std::string> lines;
    std::function<void(const QTreeWidgetItem*, int)> add = [&](const QTreeWidgetItem* item, int depth) {
        lines.push_back(std::string(static_cast<size_t>(depth), '-') + item->text(0).toStdString());
        for (int i = 0; i < item->childCount(); ++i)
            add(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        add(tree.topLevelItem(i), 0);
    return lines;
}

/// A document whose layer table is
///   L1 (current), G1 { L2 (display only), G2 { L3 (hidden) } }, L4 (not displayed)
/// and whose notices go to the receiver with the document filled in.
class LayerDocument : public Draw2dDocument {
public:
    LayerDocument()
    {
        l1 = AddLayer("L1", -1);
        g1 = AddLayerGroup("G1", -1);
        l2 = AddLayer("L2", g1);
        g2 = AddLayerGroup("G2", g1);
        l3 = AddLayer("L3", g2);
        l4 = AddLayer("L4", -1);
        SetCurrentLayerID(l1, 0);
        SetLayerState(l2, LayerFeatureStateDisplayOnly, 0);
        SetLayerHide(l3, 1, 0);
        SetLayerState(l4, LayerFeatureStateNotDisplay, 0);
        ClearUndoRedoHistory();
        SetNotifyFunction(&LayerDocument::Notify, this);
    }
    ~LayerDocument() override { SetNotifyFunction(nullptr, nullptr); }

    /// Hears every notice of the document, after the document is set in it.
    std::function<void(NotifyInfoBase*)> receiver;

    const LayerFeatureTable& Table() const { return *GetLayerTable(); }
    std::string Name(long id) const { return CStringToUtf8(GetLayerTable()->GetLayerName(id)); }
    /// The names of the undo steps, newest first.
    std::vector<std::string> UndoNames() const
    {
        CStringArray names;
        GetOperationHistoryManager()->GetUndoOperationName(names);
        std::vector<std::string> list;
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            list.push_back(CStringToUtf8(names[i]));
        return list;
    }

    long l1 = -1, g1 = -1, l2 = -1, g2 = -1, l3 = -1, l4 = -1;

private:
    static int Notify(NotifyInfoBase* notice, void* user)
    {
        auto* self = static_cast<LayerDocument*>(user);
        notice->m_document = self;
        if (self->receiver)
            self->receiver(notice);
        return 1;
    }
};

/// The kind-1 notice of the program switching to the document (or to none).
inline void SwitchTo(Draw2dDocument* document, const std::function<void(NotifyInfoBase*)>& receiver)
{
    UpdatedDocumentInfo notice;
    notice.m_document = document;
    notice.m_code = 1;
    receiver(&notice);
}

} // namespace treetest
