// Helpers of the document tests: a probe that opens the document's protected side, a
// recorder of its notices and an owner that records what the document asks of it.
#pragma once

#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "NotifyInfo.h"
#include "OleServerDoc.h"
#include "PartDrawing2dFeature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace doctest {

// What happened, in order: notices ("notice 3.1" is kind 3 code 1), owner calls and the
// records of the history tests.
using EventLog = std::vector<std::string>;

// A copy of what a notice said.
struct Notice {
    int kind = -1;
    // The code of drawing, layer, feature and line-type notices, the change of component
    // notices, the setting of setting notices and the styles of setting-styles notices.
    int code = 0;
    int recordID = -1; // feature notices
    int layerID = -1;  // layer notices: the three ids and the flag
    int secondID = -1;
    int thirdID = -1;
    int flag = 0;
    int defineID = -1; // component notices
    bool documentNull = true;
    const DrawingFeatureBase* drawing = nullptr;
    bool drawingInDocument = false; // the drawing was one of the document's when sent
    int index = 0;                  // drawing notices
    std::vector<DWORD> order;       // drawing notices
    std::vector<DWORD> drawingIDs;
    std::vector<Bnd_Box2d> boxes;
};

class NoticeRecorder {
public:
    explicit NoticeRecorder(Draw2dDocument& document, EventLog* log = nullptr)
        : m_document(&document), m_log(log)
    {
        document.SetNotifyFunction(&NoticeRecorder::Receive, this);
    }

    std::vector<Notice> notices;

    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (const Notice& n : notices)
            kinds.push_back(n.kind);
        return kinds;
    }
    void Clear() { notices.clear(); }

private:
    static int Receive(NotifyInfoBase* info, void* user)
    {
        auto* self = static_cast<NoticeRecorder*>(user);
        Notice n;
        n.kind = info->m_kind;
        n.documentNull = info->m_document == nullptr;
        if (auto* drawing = dynamic_cast<UpdatedDrawingInfo*>(info)) {
            n.code = drawing->m_code;
            n.drawing = drawing->m_drawing;
            n.drawingInDocument = self->m_document->IsDrawingFeatureExists(drawing->m_drawing) != 0;
            n.index = drawing->m_index;
            n.order.assign(drawing->m_order.begin(), drawing->m_order.end());
        } else if (auto* lineType = dynamic_cast<UpdatedLineTypeInfo*>(info)) {
            n.code = lineType->m_code;
        } else if (auto* setting = dynamic_cast<UpdatedFeatureSettingInfo*>(info)) {
            n.code = setting->m_setting;
        } else if (auto* styles = dynamic_cast<UpdatedFeatureSettingStylesInfo*>(info)) {
            n.code = styles->m_styles;
        } else if (auto* layer = dynamic_cast<UpdatedLayerInfo*>(info)) {
            n.code = layer->m_code;
            n.layerID = layer->m_layerID;
            n.secondID = layer->m_secondID;
            n.thirdID = layer->m_thirdID;
            n.flag = layer->m_flag;
        } else if (auto* component = dynamic_cast<DrawComponentNotifyInfo*>(info)) {
            n.code = component->m_change;
            n.defineID = component->m_defineID;
        } else if (auto* feature = dynamic_cast<UpdatedFeatureInfo*>(info)) {
            n.code = feature->m_code;
            n.recordID = feature->m_recordID;
        } else if (auto* undo = dynamic_cast<UndoNotifyInfo*>(info)) {
            n.drawingIDs.assign(undo->m_drawingIDs.begin(), undo->m_drawingIDs.end());
            n.boxes.assign(undo->m_boxes.begin(), undo->m_boxes.end());
        }
        self->notices.push_back(n);
        if (self->m_log)
            self->m_log->push_back("notice " + std::to_string(n.kind) + (n.code ? "." + std::to_string(n.code) : ""));
        return 1;
    }

    Draw2dDocument* m_document;
    EventLog* m_log;
};

// The owning server document: counts the calls and keeps their arguments.
class RecordingServerDoc : public COleServerDoc {
public:
    explicit RecordingServerDoc(EventLog* log = nullptr)
        : m_log(log)
    {
    }

    void SetModifiedFlag(BOOL modified = TRUE) override
    {
        ++modifiedCalls;
        COleServerDoc::SetModifiedFlag(modified);
        if (m_log)
            m_log->push_back("modified");
    }
    void UpdateAllItems(COleServerItem* sender, LPARAM hint, CObject* hintObject, DVASPECT aspect) override
    {
        ++updateCalls;
        lastUpdateWasPlain = sender == nullptr && hint == 0 && hintObject == nullptr && aspect == DVASPECT_CONTENT;
        if (m_log)
            m_log->push_back("update items");
    }
    void ResetCounts()
    {
        modifiedCalls = 0;
        updateCalls = 0;
    }

    int modifiedCalls = 0;
    int updateCalls = 0;
    bool lastUpdateWasPlain = false;

private:
    EventLog* m_log;
};

// The document with its protected side opened.
class DocumentProbe : public Draw2dDocument {
public:
    using Draw2dDocument::AddDrawingFeature;
    using Draw2dDocument::AddDrawingFeatureRecord;
    using Draw2dDocument::AddFeatureRecord;
    using Draw2dDocument::AddOperation;
    using Draw2dDocument::AddPaper;
    using Draw2dDocument::CheckFeatureLayer;
    using Draw2dDocument::ClearAllObjects;
    using Draw2dDocument::DeleteAllDrawingFeatures;
    using Draw2dDocument::DeleteDrawingFeature;
    using Draw2dDocument::DeleteFeature;
    using Draw2dDocument::Draw2dDocument;
    using Draw2dDocument::GetDrawingFeature;
    using Draw2dDocument::GetDrawingIDFromName;
    using Draw2dDocument::GetFeatureRecordTable;
    using Draw2dDocument::GetNewDrawingID;
    using Draw2dDocument::GetOperationHistoryManager;
    using Draw2dDocument::GetPaperIDFromName;
    using Draw2dDocument::GetPartIDFromName;
    using Draw2dDocument::IsRecordingOperation;

    // A part drawing of that name, last in display order: its id.
    int AddPart(const char* name)
    {
        auto* part = new PartDrawing2dFeature;
        part->SetDrawingName(CStringFromUtf8(name));
        const int id = AddDrawingFeature(part);
        if (id == -1)
            delete part;
        return id;
    }

    // The owned objects, for changing them where the document's setters are not the point.
    GeneralFeatureSetting& General() { return *m_generalSetting; }
    HatchSetting& Hatch() { return *m_hatchSetting; }
    HatchSettingStyles& HatchStyles() { return *m_hatchStyles; }
    TextSetting& Text() { return *m_textSetting; }
    TextSettingStyles& TextStyles() { return *m_textStyles; }
    HatchPatternTable& HatchPatterns() { return *m_hatchPatternTable; }
    ColorFeatureTable& Colors() { return *m_colorTable; }
    LayerFeatureTable& Layers() { return *m_layerTable; }
    DrawComponent2dFeatureDefineTable& Defines() { return *m_componentDefineTable; }
    DrawGroup2dFeatureTable& GroupNames() { return *m_groupTable; }
    void SetModes(LineWidthDisplayMode width, LinePitchDisplayMode pitch, LinePitchProportionalMode link,
        double standardWidth, LineCapMode cap, LineJoinMode join)
    {
        m_lineWidthDisplayMode = width;
        m_linePitchDisplayMode = pitch;
        m_linkLineWidth = link;
        m_standardLineWidth = standardWidth;
        m_lineCapMode = cap;
        m_lineJoinMode = join;
    }
    void SetCurrentLayer(int layerID) { m_currentLayerID = layerID; }
};

} // namespace doctest
