// Replacing one stored feature by the pieces made from it.
#pragma once

#include <memory>
#include <vector>

class Draw2dDocument;
class DrawingFeatureBase;
class Feature2dBase;

/// One feature replaced by pieces inside the caller's open undo step: the trims, the resolve
/// commands and the polyline break-up. Pieces are checked and kept as they come; Commit stores
/// them and deletes the source only when every piece was stored, and otherwise deletes the
/// pieces stored for it again, so that a refused piece never loses the part of the source it
/// held, and a piece refused by the checks records nothing.
class FeatureReplacement {
public:
    FeatureReplacement(Draw2dDocument& document, int recordID, const DrawingFeatureBase* drawing);
    ~FeatureReplacement();
    FeatureReplacement(const FeatureReplacement&) = delete;
    FeatureReplacement& operator=(const FeatureReplacement&) = delete;

    /// Keeps a full copy of the piece: false, and the replacement failed, when the piece fails
    /// the document's feature or attribute check.
    bool Add(const Feature2dBase& piece);
    /// Marks the replacement failed: a piece that could not be made.
    void Refuse() { m_refused = true; }
    bool IsRefused() const { return m_refused; }
    int GetPieceCount() const { return static_cast<int>(m_pieces.size()); }

    /// Unless the replacement failed or, when pieces are required, there is none: stores the
    /// pieces in the drawing in order without redrawing, then deletes the source with the
    /// redraw flag: 1. When the document refuses a piece or the source, deletes the pieces
    /// stored and keeps the source: 0. Later calls answer 0 and do nothing.
    int Commit(int redraw, bool piecesRequired);

private:
    Draw2dDocument& m_document;
    int m_recordID;
    const DrawingFeatureBase* m_drawing;
    std::vector<std::unique_ptr<Feature2dBase>> m_pieces;
    bool m_refused = false;
    bool m_done = false;
};
