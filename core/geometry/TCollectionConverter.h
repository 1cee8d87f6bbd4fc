#pragma once

#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfInteger.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColStd_HSequenceOfInteger.hxx>
#include <TColStd_HSequenceOfReal.hxx>
#include <TColStd_SequenceOfInteger.hxx>
#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TColgp_HSequenceOfPnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

// Static conversions between Open CASCADE sequences and one-based arrays; each returns a new
// handle owned by the caller. Never instantiated.
class TCollectionConverter {
public:
    TCollectionConverter(const TCollectionConverter&) { }
    TCollectionConverter& operator=(const TCollectionConverter&) { return *this; }

    // An array from 1 to the sequence's length (Open CASCADE raises for an empty sequence).
    static Handle(TColStd_HArray1OfReal) ToArray(const TColStd_SequenceOfReal& sequence);
    static Handle(TColStd_HArray1OfInteger) ToArray(const TColStd_SequenceOfInteger& sequence);
    static Handle(TColgp_HArray1OfPnt2d) ToArray(const TColgp_SequenceOfPnt2d& sequence);

    // The array's elements from its lower to its upper bound.
    static Handle(TColStd_HSequenceOfReal) ToSequence(const TColStd_Array1OfReal& array);
    static Handle(TColStd_HSequenceOfInteger) ToSequence(const TColStd_Array1OfInteger& array);
    static Handle(TColgp_HSequenceOfPnt2d) ToSequence(const TColgp_Array1OfPnt2d& array);

private:
    TCollectionConverter() { }
    virtual ~TCollectionConverter() { }
};
