// Replacing one stored feature by the pieces made from it.
#pragma once

#include <vector>

class Draw2dDocument;
class DrawingFeatureBase;
class Feature2dBase;

/// One feature replaced by pieces inside the caller's open undo step: the trims, the resolve
/// commands and the polyline break-up. Each piece is stored in the drawing as it comes; Commit
/// then deletes the source only when every piece was stored, and otherwise deletes the pieces
/// stored for it again, so that a refused piece never loses the part of the source it held.
class FeatureReplacement {
public:
    FeatureReplacement(Draw2dDocument& document, int recordID, const DrawingFeatureBase* drawing);
    FeatureReplacement(const FeatureReplacement&) = delete;
    FeatureReplacement& operator=(const FeatureReplacement&) = delete;

    /// Stores a full copy of the piece in the drawing without redrawing: false, and the
    /// replacement failed, when the document refuses it.
    bool Add(const Feature2dBase& piece);
    /// Marks the replacement failed: a piece that could not be made.
    void Refuse() { m_refused = true; }
    bool IsRefused() const { return m_refused; }
    int GetStoredCount() const { return static_cast<int>(m_stored.size()); }

    /// Deletes the source (with the redraw flag) when nothing was refused and, when pieces are
    /// required, at least one was stored: 1. Otherwise deletes the stored pieces and keeps the
    /// source: 0. Later calls answer 0 and do nothing.
    int Commit(int redraw, bool piecesRequired);

private:
    Draw2dDocument& m_document;
    int m_recordID;
    const DrawingFeatureBase* m_drawing;
    std::vector<int> m_stored;
    bool m_refused = false;
    bool m_done = false;
};
