// The selection filter: which features a pick may take, by feature type, layer, drawing,
// colour, line type and line width.
#pragma once

#include "FeatureTypes.h"
#include "Mfc.h"

class Draw2dDocument;
class Feature2dBase;

/// The feature-type member: a mask of one bit per feature type (GetFeatureTypeBit). A mask of
/// 0 lets every type through.
class SelectionFeatureFilter {
public:
    SelectionFeatureFilter() = default;
    SelectionFeatureFilter(const SelectionFeatureFilter&) = default;
    SelectionFeatureFilter& operator=(const SelectionFeatureFilter&) = default;
    virtual ~SelectionFeatureFilter() = default;

    void SetFeatureFilter(unsigned long mask) { m_mask = mask; }
    unsigned long GetFeatureFilter() const { return m_mask; }
    int IsFilterEmpty() const { return m_mask == 0 ? 1 : 0; }
    /// 1 for an empty mask, else FilterFeature.
    int IsFeatureSelectable(FeatureType type) const;
    /// The mask ANDed with the type's bit: non-zero when the type passes.
    static int FilterFeature(FeatureType type, unsigned long mask);
    /// The bit of a type in the masks of the filter and the feature selector: types 1 to 13
    /// take bits 0 to 12, then 30 to 33, 50 to 55, 70, 71, 80 and 90 follow in turn (bit 26
    /// for 90). 0 for any other code.
    static unsigned long GetFeatureTypeBit(FeatureType type);

private:
    unsigned long m_mask = 0;
};

/// The layer member: a list of layer ids, each once. An empty list lets every layer through.
class SelectionLayerFilter {
public:
    SelectionLayerFilter() = default;
    SelectionLayerFilter(const SelectionLayerFilter&) = default;
    SelectionLayerFilter& operator=(const SelectionLayerFilter&) = default;
    virtual ~SelectionLayerFilter() = default;

    /// Appends the id unless it is listed.
    void AddLayerFilter(long id);
    /// Removes the id: 1, or 0 when it is not listed.
    int DeleteLayerFilter(long id);
    void ClearAllLayerFilters() { m_ids.RemoveAll(); }
    int IsExistLayerFilter(long id) const;
    /// 1 when the list is empty or holds the id.
    int IsLayerSelectable(long id) const;
    int GetLayerFilterCount() const { return static_cast<int>(m_ids.GetSize()); }
    /// An index outside the list raises CInvalidArgException.
    long GetLayerFilter(int index) const;
    int IsFilterEmpty() const { return m_ids.IsEmpty() ? 1 : 0; }

private:
    CDWordArray m_ids;
};

/// The drawing member: a list of drawing ids, each once. An empty list lets every drawing
/// through.
class SelectionDrawingFilter {
public:
    SelectionDrawingFilter() = default;
    SelectionDrawingFilter(const SelectionDrawingFilter&) = default;
    SelectionDrawingFilter& operator=(const SelectionDrawingFilter&) = default;
    virtual ~SelectionDrawingFilter() = default;

    void AddDrawingFilter(long id);
    int DeleteDrawingFilter(long id);
    void ClearAllDrawingFilters() { m_ids.RemoveAll(); }
    int IsExistDrawingFilter(long id) const;
    int IsDrawingSelectable(long id) const;
    int GetDrawingFilterCount() const { return static_cast<int>(m_ids.GetSize()); }
    /// An index outside the list raises CInvalidArgException.
    long GetDrawingFilter(int index) const;
    int IsFilterEmpty() const { return m_ids.IsEmpty() ? 1 : 0; }
    /// 1 for an empty list; otherwise whether the drawing of the feature's record is listed
    /// (0 when that drawing is gone). A feature without a record raises CInvalidArgException.
    int IsFeatureSelectable(const Draw2dDocument* document, const Feature2dBase* feature) const;

private:
    CDWordArray m_ids;
};

/// The colour member: one flag per colour number 1 to 256, in eight words (colour n is bit
/// (n - 1) mod 32 of word (n - 1) div 32), and one flag for -1, a feature's own colour.
/// Numbers 0 and below -1 have no flag: they set nothing and never pass a filter that is not
/// empty. A number above 256 raises CInvalidArgException.
class SelectionColorFilter {
public:
    enum : int {
        WordCount = 8,
        MaxColorNo = 256,
        OwnColorNo = -1,
    };

    SelectionColorFilter();
    SelectionColorFilter(const SelectionColorFilter&) = default;
    SelectionColorFilter& operator=(const SelectionColorFilter&) = default;
    virtual ~SelectionColorFilter() = default;

    /// Sets the colour's flag; the second argument is not consulted.
    void SetColorFilter(short color, int on);
    int GetColorFilter(short color) const;
    void ClearAllColorFilters();
    int IsFilterEmpty() const;
    /// 1 when the filter is empty, otherwise the colour's flag.
    int IsColorSelectable(short color) const;
    /// 1 for an empty filter; otherwise whether a colour number that draws a part of the
    /// feature (the document's usage map) has its flag.
    int IsFeatureSelectable(const Draw2dDocument* document, const Feature2dBase* feature) const;

private:
    friend class SelectionFilterTestPeer;

    // The flag of any number, without raising: 0 for numbers without one.
    bool HasFlag(int color) const;

    CDWordArray m_words; // always WordCount words
    int m_ownColor;
};

/// The line-type member: a list of line-type numbers, each once, stored sign-extended and
/// compared on their 16 bits. An empty list lets every line type through.
class SelectionLineTypeFilter {
public:
    SelectionLineTypeFilter() = default;
    SelectionLineTypeFilter(const SelectionLineTypeFilter&) = default;
    SelectionLineTypeFilter& operator=(const SelectionLineTypeFilter&) = default;
    virtual ~SelectionLineTypeFilter() = default;

    void AddLineTypeFilter(short number);
    int DeleteLineTypeFilter(short number);
    void ClearAllLineTypeFilters() { m_numbers.RemoveAll(); }
    int IsExistLineTypeFilter(short number) const;
    int IsLineTypeSelectable(short number) const;
    int GetLineTypeFilterCount() const { return static_cast<int>(m_numbers.GetSize()); }
    /// An index outside the list raises CInvalidArgException.
    long GetLineTypeFilter(int index) const;
    int IsFilterEmpty() const { return m_numbers.IsEmpty() ? 1 : 0; }
    /// 1 for an empty list; otherwise whether a line-type number that draws a part of the
    /// feature is listed.
    int IsFeatureSelectable(const Draw2dDocument* document, const Feature2dBase* feature) const;

private:
    CDWordArray m_numbers;
};

/// The line-width member: a mask in which width number n is bit (n - 1) & 31. A mask of 0
/// lets every width through.
class SelectionLineWidthFilter {
public:
    SelectionLineWidthFilter() = default;
    SelectionLineWidthFilter(const SelectionLineWidthFilter&) = default;
    SelectionLineWidthFilter& operator=(const SelectionLineWidthFilter&) = default;
    virtual ~SelectionLineWidthFilter() = default;

    /// Sets the width's bit; the second argument is not consulted.
    void SetLineWidthFilter(short width, int on);
    int GetLineWidthFilter(short width) const;
    void ClearAllLineWidthFilters() { m_mask = 0; }
    int IsFilterEmpty() const { return m_mask == 0 ? 1 : 0; }
    int IsLineWidthSelectable(short width) const;
    /// 1 for an empty mask; otherwise whether a line-width number that draws a part of the
    /// feature has its bit.
    int IsFeatureSelectable(const Draw2dDocument* document, const Feature2dBase* feature) const;

private:
    static unsigned long WidthBit(int width);

    unsigned long m_mask = 0;
};

/// Which features a pick may take: a switch and six member filters. A feature passes when
/// the filter is off, or when it passes every member; an empty member passes everything.
/// A document owns one, off and empty; it is never saved.
class SelectionFilter : public CObject {
    DECLARE_DYNAMIC(SelectionFilter)
public:
    SelectionFilter();
    SelectionFilter(const SelectionFilter& other);
    SelectionFilter& operator=(const SelectionFilter& other);
    ~SelectionFilter() override;

    /// Stores 1 for any non-zero mode.
    void SetSelectionFilterMode(int mode) { m_mode = mode != 0 ? 1 : 0; }
    int GetSelectionFilterMode() const { return m_mode; }

    const SelectionFeatureFilter* GetFeatureFilter() const { return &m_featureFilter; }
    const SelectionLayerFilter* GetLayerFilter() const { return &m_layerFilter; }
    const SelectionDrawingFilter* GetDrawingFilter() const { return &m_drawingFilter; }
    const SelectionColorFilter* GetColorFilter() const { return &m_colorFilter; }
    const SelectionLineTypeFilter* GetLineTypeFilter() const { return &m_lineTypeFilter; }
    const SelectionLineWidthFilter* GetLineWidthFilter() const { return &m_lineWidthFilter; }
    // Each copies the member in: 1.
    int SetFeatureFilter(const SelectionFeatureFilter& filter);
    int SetLayerFilter(const SelectionLayerFilter& filter);
    int SetDrawingFilter(const SelectionDrawingFilter& filter);
    int SetColorFilter(const SelectionColorFilter& filter);
    int SetLineTypeFilter(const SelectionLineTypeFilter& filter);
    int SetLineWidthFilter(const SelectionLineWidthFilter& filter);

    /// 1 when the filter is off; otherwise 1 only when the feature passes the type mask, the
    /// layer list (the feature's own layer id), the drawing list and the colour, line-type and
    /// line-width members, tested in that order.
    int IsFeatureSelectable(const Draw2dDocument* document, const Feature2dBase* feature) const;

private:
    int m_mode;
    SelectionFeatureFilter m_featureFilter;
    SelectionLayerFilter m_layerFilter;
    SelectionDrawingFilter m_drawingFilter;
    SelectionColorFilter m_colorFilter;
    SelectionLineTypeFilter m_lineTypeFilter;
    SelectionLineWidthFilter m_lineWidthFilter;
};
