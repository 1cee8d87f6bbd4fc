/*
 * Swaps a stored feature for its pieces, all or nothing. Add only collects copies, and the
 * document changes in Commit alone. Both flags go one way, so an object serves a single attempt.
 */
#include "FeatureReplacement.h"

#include "Draw2dDocument.h"
#include "Feature2dBase.h"
#include "ValidateFeature.h"

FeatureReplacement::FeatureReplacement(Draw2dDocument& document, int recordID, const DrawingFeatureBase* drawing)
    : m_document(document), m_recordID(recordID), m_drawing(drawing)
{
}

// Defined here because destroying the pieces needs the complete Feature2dBase type, which the
// header only declares.
FeatureReplacement::~FeatureReplacement() = default;

bool FeatureReplacement::Add(const Feature2dBase& piece)
{
    if (m_done || m_refused)
        return false;
    // The document's own checks before anything is stored, so that a refusal records nothing.
    if (!ValidateFeature::IsValidFeature(&piece) || !m_document.CheckFeatureAttribute(&piece)) {
        m_refused = true;
        return false;
    }
    m_pieces.emplace_back(piece.CopyObject(Feature2dBase::CopyAllParts));
    // A failed copy is taken out again so that Commit never meets a null piece.
    if (!m_pieces.back()) {
        m_pieces.pop_back();
        m_refused = true;
        return false;
    }
    return true;
}

int FeatureReplacement::Commit(int redraw, bool piecesRequired)
{
    if (m_done)
        return 0;
    // Set before the checks, so a failed attempt also uses up the object.
    m_done = true;
    if (m_refused || m_drawing == nullptr || (piecesRequired && m_pieces.empty()))
        return 0;
    std::vector<int> stored;
    stored.reserve(m_pieces.size());
    bool refused = false;
    for (const std::unique_ptr<Feature2dBase>& piece : m_pieces) {
        const int id = m_document.AddFeature(piece.get(), m_drawing, 0);
        if (id == -1) {
            refused = true;
            break;
        }
        stored.push_back(id);
    }
    m_pieces.clear();
    // The source goes last. If the third of three pieces is refused, the two stored ones are
    // deleted below and the source remains.
    if (!refused && m_document.DeleteFeature(m_recordID, redraw) == 1)
        return 1;
    for (const int id : stored)
        m_document.DeleteFeature(id, 0);
    return 0;
}
