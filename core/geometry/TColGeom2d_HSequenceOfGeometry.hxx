// Open CASCADE 7.6 has the sequence of 2D geometries but not its handle form.
#pragma once

#include <NCollection_DefineHSequence.hxx>
#include <TColGeom2d_SequenceOfGeometry.hxx>

DEFINE_HSEQUENCE(TColGeom2d_HSequenceOfGeometry, TColGeom2d_SequenceOfGeometry)
