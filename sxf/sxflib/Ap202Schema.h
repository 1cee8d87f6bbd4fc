// The ISO 10303-202 entities and labels by which SXF records are written in AP202 files.
#pragma once

#include <cstdint>
#include <string_view>

// Every entity and defined type that the AP202 mapping writes or reads, by its Part 21 name.
#define AP202_ENTITIES(X)                            \
    X(ANNOTATION_CURVE_OCCURRENCE)                   \
    X(ANNOTATION_FILL_AREA)                          \
    X(ANNOTATION_FILL_AREA_OCCURRENCE)               \
    X(ANNOTATION_OCCURRENCE)                         \
    X(ANNOTATION_SUBFIGURE_OCCURRENCE)               \
    X(ANNOTATION_SYMBOL_OCCURRENCE)                  \
    X(ANNOTATION_TEXT_OCCURRENCE)                    \
    X(ANGULAR_DIMENSION)                             \
    X(APPROVAL)                                      \
    X(APPROVAL_DATE_TIME)                            \
    X(APPROVAL_PERSON_ORGANIZATION)                  \
    X(APPROVAL_ROLE)                                 \
    X(APPROVAL_STATUS)                               \
    X(AXIS2_PLACEMENT_2D)                            \
    X(B_SPLINE_CURVE_WITH_KNOTS)                     \
    X(BOX_HEIGHT)                                    \
    X(BOX_ROTATE_ANGLE)                              \
    X(BOX_SLANT_ANGLE)                               \
    X(BOX_WIDTH)                                     \
    X(CALENDAR_DATE)                                 \
    X(CARTESIAN_POINT)                               \
    X(CIRCLE)                                        \
    X(COLOUR_RGB)                                    \
    X(COMPOSITE_CURVE)                               \
    X(COMPOSITE_CURVE_SEGMENT)                       \
    X(CONVERSION_BASED_UNIT)                         \
    X(COORDINATED_UNIVERSAL_TIME_OFFSET)             \
    X(CURVE_STYLE)                                   \
    X(CURVE_STYLE_FONT)                              \
    X(CURVE_STYLE_FONT_PATTERN)                      \
    X(DATE_AND_TIME)                                 \
    X(DATE_TIME_ROLE)                                \
    X(DEFINED_SYMBOL)                                \
    X(DIAMETER_DIMENSION)                            \
    X(DIMENSION_CALLOUT_RELATIONSHIP)                \
    X(DIMENSION_CURVE)                               \
    X(DIMENSION_CURVE_TERMINATOR)                    \
    X(DIMENSIONAL_EXPONENTS)                         \
    X(DIRECTION)                                     \
    X(DRAUGHTING_APPROVAL_ASSIGNMENT)                \
    X(DRAUGHTING_CALLOUT)                            \
    X(DRAUGHTING_DRAWING_REVISION)                   \
    X(DRAUGHTING_ORGANIZATION_ASSIGNMENT)            \
    X(DRAUGHTING_PERSON_AND_ORGANIZATION_ASSIGNMENT) \
    X(DRAUGHTING_PERSON_ASSIGNMENT)                  \
    X(DRAUGHTING_PRE_DEFINED_COLOUR)                 \
    X(DRAUGHTING_PRE_DEFINED_CURVE_FONT)             \
    X(DRAUGHTING_PRE_DEFINED_TEXT_FONT)              \
    X(DRAUGHTING_SECURITY_CLASSIFICATION_ASSIGNMENT) \
    X(DRAUGHTING_SUBFIGURE_REPRESENTATION)           \
    X(DRAUGHTING_TITLE)                              \
    X(DRAWING_DEFINITION)                            \
    X(DRAWING_SHEET_REVISION)                        \
    X(DRAWING_SHEET_REVISION_USAGE)                  \
    X(ELLIPSE)                                       \
    X(EXTERNAL_SOURCE)                               \
    X(EXTERNALLY_DEFINED_HATCH_STYLE)                \
    X(EXTERNALLY_DEFINED_SYMBOL)                     \
    X(EXTERNALLY_DEFINED_TEXT_FONT)                  \
    X(FILL_AREA_STYLE)                               \
    X(FILL_AREA_STYLE_COLOUR)                        \
    X(FILL_AREA_STYLE_HATCHING)                      \
    X(FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE)        \
    X(FILL_AREA_STYLE_TILES)                         \
    X(GEOMETRIC_REPRESENTATION_CONTEXT)              \
    X(GEOMETRIC_REPRESENTATION_ITEM)                 \
    X(GLOBAL_UNIT_ASSIGNED_CONTEXT)                  \
    X(IDENTIFIER)                                    \
    X(INVISIBILITY)                                  \
    X(LABEL)                                         \
    X(LEADER_CURVE)                                  \
    X(LEADER_DIRECTED_CALLOUT)                       \
    X(LEADER_TERMINATOR)                             \
    X(LENGTH_MEASURE)                                \
    X(LENGTH_MEASURE_WITH_UNIT)                      \
    X(LENGTH_UNIT)                                   \
    X(LINE)                                          \
    X(LINEAR_DIMENSION)                              \
    X(LOCAL_TIME)                                    \
    X(MAPPED_ITEM)                                   \
    X(NAMED_UNIT)                                    \
    X(NULL_STYLE)                                    \
    X(ONE_DIRECTION_REPEAT_FACTOR)                   \
    X(ORGANIZATION)                                  \
    X(PARAMETER_VALUE)                               \
    X(PERSON)                                        \
    X(PERSON_AND_ORGANIZATION)                       \
    X(PERSON_AND_ORGANIZATION_ROLE)                  \
    X(PLANAR_BOX)                                    \
    X(PLANAR_EXTENT)                                 \
    X(PLANE_ANGLE_MEASURE)                           \
    X(PLANE_ANGLE_MEASURE_WITH_UNIT)                 \
    X(PLANE_ANGLE_UNIT)                              \
    X(POLYLINE)                                      \
    X(POSITIVE_LENGTH_MEASURE)                       \
    X(PRE_DEFINED_POINT_MARKER_SYMBOL)               \
    X(PRE_DEFINED_TERMINATOR_SYMBOL)                 \
    X(PRESENTATION_LAYER_ASSIGNMENT)                 \
    X(PRESENTATION_SIZE)                             \
    X(PRESENTATION_STYLE_ASSIGNMENT)                 \
    X(PROJECTION_CURVE)                              \
    X(RADIUS_DIMENSION)                              \
    X(REPRESENTATION_CONTEXT)                        \
    X(REPRESENTATION_ITEM)                           \
    X(SECURITY_CLASSIFICATION)                       \
    X(SECURITY_CLASSIFICATION_LEVEL)                 \
    X(SI_UNIT)                                       \
    X(STYLED_ITEM)                                   \
    X(SYMBOL_COLOUR)                                 \
    X(SYMBOL_REPRESENTATION_MAP)                     \
    X(SYMBOL_STYLE)                                  \
    X(SYMBOL_TARGET)                                 \
    X(TERMINATOR_SYMBOL)                             \
    X(TEXT_LITERAL)                                  \
    X(TEXT_LITERAL_WITH_EXTENT)                      \
    X(TEXT_STYLE)                                    \
    X(TEXT_STYLE_FOR_DEFINED_FONT)                   \
    X(TEXT_STYLE_WITH_BOX_CHARACTERISTICS)           \
    X(TEXT_STYLE_WITH_SPACING)                       \
    X(TRIMMED_CURVE)                                 \
    X(TWO_DIRECTION_REPEAT_FACTOR)                   \
    X(VECTOR)

/// An entity or type name of the mapping; names the mapping does not know get numbers from
/// kAp202KnownCount up as a file is read.
enum Ap202Entity : uint32_t {
    Ap202None = 0,
#define AP202_ENTITY_ENUM(name) Ap202_##name,
    AP202_ENTITIES(AP202_ENTITY_ENUM)
#undef AP202_ENTITY_ENUM
        kAp202KnownCount
};

/// The Part 21 name of a known entity; null for Ap202None and unknown numbers.
const char* Ap202EntityName(uint32_t entity);
/// The known entity of an upper-case name; Ap202None for any other.
Ap202Entity Ap202EntityOf(std::string_view upperName);

/// Entities that a drawing revision carries beyond the records (people, dates, approval,
/// classification): written once, skipped on reading.
bool Ap202IsAdministrative(uint32_t entity);

// Labels that stand for record codes.

/// The pre-defined point-marker symbol of marker code 1 to 7; null for other codes.
const char* Ap202MarkerName(int code);
/// The pre-defined terminator symbol of arrow code 1 to 11; null for other codes.
const char* Ap202TerminatorName(int code);
/// The text alignment of placement code 1 to 9; null for other codes.
const char* Ap202AlignmentName(int code);
/// The code of one of the labels above (alignments also in their "baseline" forms), else, when
/// the label is a decimal integer, that integer; false for anything else.
bool Ap202MarkerCode(std::string_view name, int& code);
bool Ap202TerminatorCode(std::string_view name, int& code);
bool Ap202AlignmentCode(std::string_view name, int& code);
