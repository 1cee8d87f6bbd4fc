/*
 * Decides whether a pick may take a feature by putting it through six tests, each of which admits
 * everything while it is empty. SelectionFilter holds the six members by value and asks them in
 * turn once its mode is on. Layers, drawings and line types are lists built on the shared word
 * helpers below, while feature types, colours and line widths are bit sets. The last three tests
 * ask the document which numbers draw the feature and admit it as soon as one of them matches.
 */
#include "SelectionFilter.h"

#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"

#include <TColStd_MapIteratorOfMapOfInteger.hxx>
#include <TColStd_MapOfInteger.hxx>

#include <cstdint>
#include <iterator>

IMPLEMENT_DYNAMIC(SelectionFilter, CObject)

namespace {

// The feature types in the order of their mask bits.
constexpr FeatureType kTypeBits[] = {
    FeatureTypePointMarker,
    FeatureTypeLine,
    FeatureTypePolyline,
    FeatureTypeCircle,
    FeatureTypeArc,
    FeatureTypeEllipse,
    FeatureTypeEllipseArc,
    FeatureTypeBezierCurve,
    FeatureTypeBSplineCurve,
    FeatureTypeText,
    FeatureTypeInfiniteLine,
    FeatureTypeSemiInfiniteLine,
    FeatureTypeArrow,
    FeatureTypeLead,
    FeatureTypeBalloon,
    FeatureTypeHatch,
    FeatureTypeRegion,
    FeatureTypeLinearDimension,
    FeatureTypeRadiusDimension,
    FeatureTypeDiameterDimension,
    FeatureTypeAngularDimension,
    FeatureTypeArcDimension,
    FeatureTypeParallelDimension,
    FeatureTypeDrawGroup,
    FeatureTypeDrawComponent,
    FeatureTypeImage,
    FeatureTypeOleObject,
};

// Ids and numbers are int32 in the list's words.
DWORD ToWord(long id)
{
    // Narrowing to int32_t first gives an id one bit pattern whatever the width of long: -1 is
    // stored as 0xFFFFFFFF, and FromWord turns that back into -1.
    return static_cast<DWORD>(static_cast<int32_t>(id));
}

long FromWord(DWORD word)
{
    return static_cast<int32_t>(word);
}

INT_PTR FindWord(const CDWordArray& words, DWORD word)
{
    for (INT_PTR i = 0; i < words.GetSize(); ++i) {
        if (words[i] == word)
            return i;
    }
    return -1;
}

void AddWord(CDWordArray& words, DWORD word)
{
    // Keeping each word unique is what lets DeleteWord stop after removing a single match.
    if (FindWord(words, word) == -1)
        words.Add(word);
}

int DeleteWord(CDWordArray& words, DWORD word)
{
    const INT_PTR index = FindWord(words, word);
    if (index == -1)
        return 0;
    // Later entries move down by one, so an index obtained before the deletion may now name
    // another entry.
    words.RemoveAt(index);
    return 1;
}

// Line-type numbers are compared on their 16 bits, whatever the upper bits of a word hold.
INT_PTR FindLineType(const CDWordArray& numbers, short number)
{
    for (INT_PTR i = 0; i < numbers.GetSize(); ++i) {
        // A stored -1 is 0xFFFFFFFF; its low half 0xFFFF becomes the short -1 again and matches.
        if (static_cast<short>(numbers[i] & 0xFFFF) == number)
            return i;
    }
    return -1;
}

enum UsedNumberKind {
    UsedColor,
    UsedLineType,
    UsedLineWidth,
};

// The numbers that draw a part of the feature. One map per thread is reused, so that a pick,
// which asks for every feature it examines, keeps the map's buckets between the calls.
const TColStd_MapOfInteger& UsedNumbers(const Draw2dDocument& document, const Feature2dBase& feature,
    UsedNumberKind kind)
{
    thread_local TColStd_MapOfInteger numbers;
    // Standard_False empties the map but keeps its buckets. The returned reference is to this same
    // map, so the next call on the thread, of whatever kind, replaces its contents; finish reading
    // one result before asking for another.
    numbers.Clear(Standard_False);
    switch (kind) {
    case UsedColor:
        document.GetUsedFeatureColorNoMap(&feature, numbers);
        break;
    case UsedLineType:
        document.GetUsedFeatureLineTypeNoMap(&feature, numbers);
        break;
    case UsedLineWidth:
        document.GetUsedFeatureLineWidthNoMap(&feature, numbers);
        break;
    }
    return numbers;
}

// One admitted number is enough: a feature drawn in colours 3 and 7 passes a colour filter that
// holds only 7. A feature for which the document reports no numbers fails. The admits callback
// must not call UsedNumbers, since that would clear the map being iterated.
template <class Admits>
int AnyUsedNumber(const Draw2dDocument* document, const Feature2dBase* feature, UsedNumberKind kind,
    Admits admits)
{
    if (document == nullptr || feature == nullptr)
        return 0;
    for (TColStd_MapIteratorOfMapOfInteger it(UsedNumbers(*document, *feature, kind)); it.More(); it.Next()) {
        if (admits(it.Key()))
            return 1;
    }
    return 0;
}

} // namespace

// Feature types.

unsigned long SelectionFeatureFilter::GetFeatureTypeBit(FeatureType type)
{
    // The position in the table is the bit number, so FeatureTypeHatch at index 15 gives 0x8000.
    // Reordering or inserting entries would change the meaning of existing masks; a new type
    // belongs at the end, and 32 bits are the limit where unsigned long has that width.
    for (size_t i = 0; i < std::size(kTypeBits); ++i) {
        if (kTypeBits[i] == type)
            return 1ul << i;
    }
    return 0;
}

int SelectionFeatureFilter::FilterFeature(FeatureType type, unsigned long mask)
{
    // The result is the bit itself, not 1: mask 6 with FeatureTypeLine (bit 1) gives 2. Callers
    // have to compare with 0. A type missing from the table has bit 0 and so passes only an empty
    // mask.
    return static_cast<int>(mask & GetFeatureTypeBit(type));
}

int SelectionFeatureFilter::IsFeatureSelectable(FeatureType type) const
{
    return m_mask == 0 ? 1 : FilterFeature(type, m_mask);
}

// Layers.

void SelectionLayerFilter::AddLayerFilter(long id)
{
    AddWord(m_ids, ToWord(id));
}

int SelectionLayerFilter::DeleteLayerFilter(long id)
{
    return DeleteWord(m_ids, ToWord(id));
}

int SelectionLayerFilter::IsExistLayerFilter(long id) const
{
    return FindWord(m_ids, ToWord(id)) != -1 ? 1 : 0;
}

int SelectionLayerFilter::IsLayerSelectable(long id) const
{
    // The conditional applies to the whole || expression, so an empty list gives 1 without a
    // search.
    return m_ids.IsEmpty() || IsExistLayerFilter(id) ? 1 : 0;
}

long SelectionLayerFilter::GetLayerFilter(int index) const
{
    return FromWord(m_ids.GetAt(index));
}

// Drawings.

void SelectionDrawingFilter::AddDrawingFilter(long id)
{
    AddWord(m_ids, ToWord(id));
}

int SelectionDrawingFilter::DeleteDrawingFilter(long id)
{
    return DeleteWord(m_ids, ToWord(id));
}

int SelectionDrawingFilter::IsExistDrawingFilter(long id) const
{
    return FindWord(m_ids, ToWord(id)) != -1 ? 1 : 0;
}

int SelectionDrawingFilter::IsDrawingSelectable(long id) const
{
    return m_ids.IsEmpty() || IsExistDrawingFilter(id) ? 1 : 0;
}

long SelectionDrawingFilter::GetDrawingFilter(int index) const
{
    return FromWord(m_ids.GetAt(index));
}

int SelectionDrawingFilter::IsFeatureSelectable(const Draw2dDocument* document, const Feature2dBase* feature) const
{
    // The empty list is tested first, so an unused drawing filter needs neither a document nor a
    // feature with a record.
    if (m_ids.IsEmpty())
        return 1;
    if (document == nullptr || feature == nullptr)
        return 0;
    if (feature->GetRecordID() <= 0)
        AfxThrowInvalidArgException();
    // A record whose drawing is gone has no drawing to admit.
    const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(feature->GetRecordID());
    return drawing != nullptr ? IsDrawingSelectable(drawing->GetDrawingID()) : 0;
}

// Colours.

SelectionColorFilter::SelectionColorFilter()
    : m_ownColor(0)
{
    // SetSize zero-fills the new words, so the filter starts empty. HasFlag and SetColorFilter
    // index these words without checking the size, so the array must keep all eight.
    m_words.SetSize(WordCount);
}

bool SelectionColorFilter::HasFlag(int color) const
{
    if (color == OwnColorNo)
        return m_ownColor != 0;
    if (color < 1 || color > MaxColorNo)
        return false;
    // Colours count from 1 and bits from 0: colour 33 gives n = 32, which is bit 0 of word 1, and
    // colour 256 gives bit 31 of word 7.
    const int n = color - 1;
    return (m_words[n / 32] >> (n % 32) & 1u) != 0;
}

void SelectionColorFilter::SetColorFilter(short color, int)
{
    if (color > MaxColorNo)
        AfxThrowInvalidArgException();
    // The own-colour flag is kept apart because -1 has no place in the words. Zero and numbers
    // below -1 match neither branch and leave the filter as it was.
    if (color == OwnColorNo) {
        m_ownColor = 1;
    } else if (color >= 1) {
        const int n = color - 1;
        m_words[n / 32] |= DWORD(1) << (n % 32);
    }
}

int SelectionColorFilter::GetColorFilter(short color) const
{
    if (color > MaxColorNo)
        AfxThrowInvalidArgException();
    return HasFlag(color) ? 1 : 0;
}

void SelectionColorFilter::ClearAllColorFilters()
{
    // The words are zeroed in place rather than removed, because the array must stay at its full
    // size.
    for (DWORD& word : m_words)
        word = 0;
    m_ownColor = 0;
}

int SelectionColorFilter::IsFilterEmpty() const
{
    if (m_ownColor != 0)
        return 0;
    for (DWORD word : m_words) {
        if (word != 0)
            return 0;
    }
    return 1;
}

int SelectionColorFilter::IsColorSelectable(short color) const
{
    // An empty filter answers before the range check, so a colour above 256 raises the exception
    // only when some flag is set.
    return IsFilterEmpty() ? 1 : GetColorFilter(color);
}

int SelectionColorFilter::IsFeatureSelectable(const Draw2dDocument* document, const Feature2dBase* feature) const
{
    if (IsFilterEmpty())
        return 1;
    // HasFlag is used instead of GetColorFilter so that a number outside the flag range counts as
    // no match and does not raise an exception in the middle of a pick.
    return AnyUsedNumber(document, feature, UsedColor, [this](int color) { return HasFlag(color); });
}

// Line types.

void SelectionLineTypeFilter::AddLineTypeFilter(short number)
{
    // The search compares 16 bits, as deletion and lookup do, so the list cannot gain two words
    // that stand for the same line type.
    if (FindLineType(m_numbers, number) == -1)
        m_numbers.Add(ToWord(number));
}

int SelectionLineTypeFilter::DeleteLineTypeFilter(short number)
{
    const INT_PTR index = FindLineType(m_numbers, number);
    if (index == -1)
        return 0;
    m_numbers.RemoveAt(index);
    return 1;
}

int SelectionLineTypeFilter::IsExistLineTypeFilter(short number) const
{
    return FindLineType(m_numbers, number) != -1 ? 1 : 0;
}

int SelectionLineTypeFilter::IsLineTypeSelectable(short number) const
{
    return m_numbers.IsEmpty() || IsExistLineTypeFilter(number) ? 1 : 0;
}

long SelectionLineTypeFilter::GetLineTypeFilter(int index) const
{
    return FromWord(m_numbers.GetAt(index));
}

int SelectionLineTypeFilter::IsFeatureSelectable(const Draw2dDocument* document, const Feature2dBase* feature) const
{
    if (m_numbers.IsEmpty())
        return 1;
    // The map holds int keys; the cast cuts them to the 16 bits on which the list is compared, so
    // a key of 65537 would be looked up as 1.
    return AnyUsedNumber(document, feature, UsedLineType,
        [this](int number) { return IsExistLineTypeFilter(static_cast<short>(number)) != 0; });
}

// Line widths.

unsigned long SelectionLineWidthFilter::WidthBit(int width)
{
    // Unsigned arithmetic keeps the shift within 0 to 31 for every input. Width 1 takes bit 0 and
    // width 32 bit 31; beyond that the bits repeat, so 33 shares bit 0 with 1, and 0 wraps round
    // to share bit 31 with 32.
    return 1ul << ((static_cast<unsigned>(width) - 1u) & 31u);
}

void SelectionLineWidthFilter::SetLineWidthFilter(short width, int)
{
    m_mask |= WidthBit(width);
}

int SelectionLineWidthFilter::GetLineWidthFilter(short width) const
{
    return (m_mask & WidthBit(width)) != 0 ? 1 : 0;
}

int SelectionLineWidthFilter::IsLineWidthSelectable(short width) const
{
    return m_mask == 0 || GetLineWidthFilter(width) ? 1 : 0;
}

int SelectionLineWidthFilter::IsFeatureSelectable(const Draw2dDocument* document,
    const Feature2dBase* feature) const
{
    if (m_mask == 0)
        return 1;
    return AnyUsedNumber(document, feature, UsedLineWidth,
        [this](int width) { return (m_mask & WidthBit(width)) != 0; });
}

// The whole filter.

SelectionFilter::SelectionFilter()
    : m_mode(0)
{
}

// Members are copied one by one here and in operator=, so a field added to the class must be added
// to both or copies will lack it.
SelectionFilter::SelectionFilter(const SelectionFilter& other)
    : CObject(other),
      m_mode(other.m_mode),
      m_featureFilter(other.m_featureFilter),
      m_layerFilter(other.m_layerFilter),
      m_drawingFilter(other.m_drawingFilter),
      m_colorFilter(other.m_colorFilter),
      m_lineTypeFilter(other.m_lineTypeFilter),
      m_lineWidthFilter(other.m_lineWidthFilter)
{
}

SelectionFilter& SelectionFilter::operator=(const SelectionFilter& other)
{
    m_mode = other.m_mode;
    m_featureFilter = other.m_featureFilter;
    m_layerFilter = other.m_layerFilter;
    m_drawingFilter = other.m_drawingFilter;
    m_colorFilter = other.m_colorFilter;
    m_lineTypeFilter = other.m_lineTypeFilter;
    m_lineWidthFilter = other.m_lineWidthFilter;
    return *this;
}

SelectionFilter::~SelectionFilter() = default;

// The getters hand out const pointers only, so to change a member, copy it, edit the copy and pass
// it to its setter. The setters leave the mode alone: a stored member has no effect until the mode
// is on.
int SelectionFilter::SetFeatureFilter(const SelectionFeatureFilter& filter)
{
    m_featureFilter = filter;
    return 1;
}

int SelectionFilter::SetLayerFilter(const SelectionLayerFilter& filter)
{
    m_layerFilter = filter;
    return 1;
}

int SelectionFilter::SetDrawingFilter(const SelectionDrawingFilter& filter)
{
    m_drawingFilter = filter;
    return 1;
}

int SelectionFilter::SetColorFilter(const SelectionColorFilter& filter)
{
    m_colorFilter = filter;
    return 1;
}

int SelectionFilter::SetLineTypeFilter(const SelectionLineTypeFilter& filter)
{
    m_lineTypeFilter = filter;
    return 1;
}

int SelectionFilter::SetLineWidthFilter(const SelectionLineWidthFilter& filter)
{
    m_lineWidthFilter = filter;
    return 1;
}

int SelectionFilter::IsFeatureSelectable(const Draw2dDocument* document, const Feature2dBase* feature) const
{
    // With the mode off even a null feature passes, since this test comes before the null check.
    if (m_mode == 0)
        return 1;
    if (feature == nullptr)
        return 0;
    // The chain stops at the first refusal. The used numbers are therefore gathered only for
    // features that have passed the type, layer and drawing tests, and a feature without a record
    // raises the exception only if it reaches a drawing list that is not empty.
    const bool passes = m_featureFilter.IsFeatureSelectable(feature->GetFeatureType()) != 0 &&
        m_layerFilter.IsLayerSelectable(feature->GetLayerID()) != 0 &&
        m_drawingFilter.IsFeatureSelectable(document, feature) != 0 &&
        m_colorFilter.IsFeatureSelectable(document, feature) != 0 &&
        m_lineTypeFilter.IsFeatureSelectable(document, feature) != 0 &&
        m_lineWidthFilter.IsFeatureSelectable(document, feature) != 0;
    return passes ? 1 : 0;
}
