#include "FeatureReplacement.h"

#include "Draw2dDocument.h"

FeatureReplacement::FeatureReplacement(Draw2dDocument& document, int recordID, const DrawingFeatureBase* drawing)
    : m_document(document), m_recordID(recordID), m_drawing(drawing)
{
}

bool FeatureReplacement::Add(const Feature2dBase& piece)
{
    if (m_done)
        return false;
    const int id = m_drawing != nullptr ? m_document.AddFeature(&piece, m_drawing, 0) : -1;
    if (id == -1) {
        m_refused = true;
        return false;
    }
    m_stored.push_back(id);
    return true;
}

int FeatureReplacement::Commit(int redraw, bool piecesRequired)
{
    if (m_done)
        return 0;
    m_done = true;
    if (!m_refused && (!piecesRequired || !m_stored.empty()) && m_document.DeleteFeature(m_recordID, redraw) == 1)
        return 1;
    for (const int id : m_stored)
        m_document.DeleteFeature(id, 0);
    m_stored.clear();
    return 0;
}
