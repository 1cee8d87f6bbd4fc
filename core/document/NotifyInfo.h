// The change notices that a document hands to its notice callback.
#pragma once

#include "Mfc.h"

#include <Bnd_Box2d.hxx>

class Draw2dDocument;
class DrawingFeatureBase;

// Kind codes of the notices.
enum NotifyInfoKind : int {
    NotifyInfoKindBase = 0,
    NotifyInfoKindDocument = 1,
    NotifyInfoKindView = 2,
    NotifyInfoKindDrawing = 3,
    NotifyInfoKindLayer = 4,
    NotifyInfoKindFeature = 5,
    NotifyInfoKindDrawComponent = 6,
    NotifyInfoKindHatchPattern = 7,
    NotifyInfoKindColor = 8,
    NotifyInfoKindLineType = 9,
    NotifyInfoKindLineWidth = 10,
    NotifyInfoKindFeatureSetting = 11,
    NotifyInfoKindFeatureSettingStyles = 12,
    NotifyInfoKindUndo = 13,
};

/// A change notice: its kind and the document it belongs to. A document sends notices with a
/// null document; a receiver may store the document before passing the notice on. Notices
/// live only for the call of the callback: a receiver copies what it keeps.
class NotifyInfoBase {
public:
    NotifyInfoBase() = default;
    NotifyInfoBase(const NotifyInfoBase&) = default;
    NotifyInfoBase& operator=(const NotifyInfoBase&) = default;
    virtual ~NotifyInfoBase();

    Draw2dDocument* m_document = nullptr;
    int m_kind = NotifyInfoKindBase;

protected:
    explicit NotifyInfoBase(int kind)
        : m_kind(kind)
    {
    }
};

/// Kind 1: the document the commands work on changed; sent by the program, not the document.
class UpdatedDocumentInfo : public NotifyInfoBase {
public:
    UpdatedDocumentInfo();
    int m_code = 0;
};

/// Kind 2: everything should be redrawn.
class UpdatedViewInfo : public NotifyInfoBase {
public:
    UpdatedViewInfo();
    int m_code = 0;
    Bnd_Box2d m_area; // the whole plane
    int m_flag = 0;
};

/// Kind 3: a drawing was added (1), is being deleted (2), activated (3), changed (4), moved
/// in the display order (5, with its new index) or the whole order was replaced (6, no
/// drawing, the new order of ids). Not copyable: a receiver copies the fields it needs.
class UpdatedDrawingInfo : public NotifyInfoBase {
public:
    enum : int {
        CodeAdded = 1,
        CodeDeleted = 2,
        CodeActivated = 3,
        CodeChanged = 4,
        CodeMoved = 5,
        CodeOrderReplaced = 6,
    };

    UpdatedDrawingInfo();
    UpdatedDrawingInfo(const UpdatedDrawingInfo&) = delete;
    UpdatedDrawingInfo& operator=(const UpdatedDrawingInfo&) = delete;

    int m_code = 0;
    DrawingFeatureBase* m_drawing = nullptr;
    int m_reserved = 0;
    int m_index = 0;
    CDWordArray m_order;
};

/// Kind 4: the layer table or the current layer changed. The flag is 1 when the change
/// reaches more than one row (moves, a replaced table, a layer group's change).
class UpdatedLayerInfo : public NotifyInfoBase {
public:
    UpdatedLayerInfo();
    int m_code = 0;
    int m_layerID = -1;
    int m_secondID = -1;
    int m_thirdID = -1;
    int m_flag = 0;
};

/// Kind 5: a feature was added (1), deleted (2), changed (3, with its record id) or restored
/// (4).
class UpdatedFeatureInfo : public NotifyInfoBase {
public:
    enum : int {
        CodeAdded = 1,
        CodeDeleted = 2,
        CodeChanged = 3,
        CodeRestored = 4,
    };

    UpdatedFeatureInfo();
    int m_code = 0;
    int m_recordID = -1;
};

/// Kind 6: a component definition was added or restored (1), deleted (2), renamed (4) or
/// given a new attribute template (5).
class DrawComponentNotifyInfo : public NotifyInfoBase {
public:
    DrawComponentNotifyInfo();
    int m_change = 0;
    int m_defineID = -1;
};

/// Kind 7: never sent; the hatch pattern table reports nothing.
class HatchPatternNotifyInfo : public NotifyInfoBase {
public:
    HatchPatternNotifyInfo();
};

/// Kind 8: the colour table or the current colour changed.
class UpdatedColorInfo : public NotifyInfoBase {
public:
    UpdatedColorInfo();
};

/// Kind 9: the line-type table (1) or the current line type (2) changed.
class UpdatedLineTypeInfo : public NotifyInfoBase {
public:
    enum : int {
        CodeTable = 1,
        CodeCurrent = 2,
    };

    UpdatedLineTypeInfo();
    int m_code = 0;
};

/// Kind 10: the line-width table or the current line width changed.
class UpdatedLineWidthInfo : public NotifyInfoBase {
public:
    UpdatedLineWidthInfo();
};

/// Kind 11: one feature setting changed: 1 point marker, 2 text, 3 balloon, 4 leader,
/// 5 dimension, 6 hatch.
class UpdatedFeatureSettingInfo : public NotifyInfoBase {
public:
    UpdatedFeatureSettingInfo();
    int m_setting = 0;
};

/// Kind 12: one collection of setting styles changed: 1 general, 2 point marker, 3 text,
/// 4 balloon, 5 leader, 6 dimension, 7 hatch.
class UpdatedFeatureSettingStylesInfo : public NotifyInfoBase {
public:
    UpdatedFeatureSettingStylesInfo();
    int m_styles = 0;
};

/// Kind 13: an undo step holding feature records was undone or redone; entry i of both
/// arrays belongs to the same record. Not copyable: a receiver copies the arrays it needs.
class UndoNotifyInfo : public NotifyInfoBase {
public:
    UndoNotifyInfo();
    UndoNotifyInfo(const UndoNotifyInfo&) = delete;
    UndoNotifyInfo& operator=(const UndoNotifyInfo&) = delete;

    CDWordArray m_drawingIDs;
    CArray<Bnd_Box2d, const Bnd_Box2d&> m_boxes;
};
