/*
 * Copies Open CASCADE sequences into arrays and arrays into sequences, element by element and in
 * order. The two templates hold the loops, and each public overload names the result type while
 * the source type is deduced from its argument.
 */
#include "TCollectionConverter.h"

namespace {

template <class HArray, class Sequence>
Handle(HArray) SequenceToArray(const Sequence& sequence)
{
    Handle(HArray) array = new HArray(1, sequence.Length());
    // Reading upwards keeps the copy linear: the sequence is a linked list that remembers the last
    // item it visited.
    for (int i = 1; i <= sequence.Length(); ++i)
        array->SetValue(i, sequence.Value(i));
    return array;
}

template <class HSequence, class Array>
Handle(HSequence) ArrayToSequence(const Array& array)
{
    Handle(HSequence) sequence = new HSequence;
    // The array's own numbering is lost: bounds 5 to 7 become positions 1 to 3.
    for (int i = array.Lower(); i <= array.Upper(); ++i)
        sequence->Append(array.Value(i));
    return sequence;
}

} // namespace

Handle(TColStd_HArray1OfReal) TCollectionConverter::ToArray(
    const TColStd_SequenceOfReal& sequence)
{
    return SequenceToArray<TColStd_HArray1OfReal>(sequence);
}

Handle(TColStd_HArray1OfInteger) TCollectionConverter::ToArray(
    const TColStd_SequenceOfInteger& sequence)
{
    return SequenceToArray<TColStd_HArray1OfInteger>(sequence);
}

Handle(TColgp_HArray1OfPnt2d) TCollectionConverter::ToArray(
    const TColgp_SequenceOfPnt2d& sequence)
{
    return SequenceToArray<TColgp_HArray1OfPnt2d>(sequence);
}

Handle(TColStd_HSequenceOfReal) TCollectionConverter::ToSequence(
    const TColStd_Array1OfReal& array)
{
    return ArrayToSequence<TColStd_HSequenceOfReal>(array);
}

Handle(TColStd_HSequenceOfInteger) TCollectionConverter::ToSequence(
    const TColStd_Array1OfInteger& array)
{
    return ArrayToSequence<TColStd_HSequenceOfInteger>(array);
}

Handle(TColgp_HSequenceOfPnt2d) TCollectionConverter::ToSequence(
    const TColgp_Array1OfPnt2d& array)
{
    return ArrayToSequence<TColgp_HSequenceOfPnt2d>(array);
}
