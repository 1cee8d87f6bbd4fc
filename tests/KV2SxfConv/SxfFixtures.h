// Small feature-comment files for the reading tests and the fuzz seeds.
#pragma once

#include "SxfTestUtil.h"

#include <QDir>
#include <QTemporaryDir>

namespace sxftest {

/// A file in the public form as another writer lays it out (LF line ends, free spacing, the
/// layers after the sheet, reals in several forms): curves 1 and 2, figure "部品A" (kind 3,
/// with an unknown clothoid_feature), an attribute figure, figure "部品B" (a hatch of both
/// curves), the sheet, then the two layers and a trailing drawing attribute. Codes: colours 3
/// "green", 17 user, 6 "magenta"; line types 8 "chain", 17 user; widths 1 (0.13), 11 (0.6),
/// 9 (2.0); font 1.
inline std::string HandWrittenFixture()
{
    // Curves and figures are numbered or named by the records that close them, so the contents
    // come first: #10 goes into the composite curve of #11, the two arcs #12 and #13 into that of
    // #14. Later records refer to these curves by position, not by # number; the hatch #40 takes 1
    // as its outer curve and the list (2) as its inner ones. Moving or inserting a composite curve
    // therefore changes what #40 means. Coordinates are split into an x list and a y list:
    // (0,10,10) with (0,0,5) gives the points (0,0), (10,0) and (10,5).
    static const char* const kText = R"SFC(ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('SCADEC level2 feature_mode'),
        '2;1');
FILE_NAME('C:\\drawings\\hand.sfc',
        '2023-06-01T09:00:00',
        ('設計者'),
        ('組織'),
        'OTHER_CAD_API$$3.0',
        'Other CAD',
        '');
FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));
ENDSEC;
DATA;
/*SXF
#1 = pre_defined_colour_feature('\'green\'')
SXF*/
/*SXF
#2 = user_defined_colour_feature('10','20','30')
SXF*/
/*SXF #3 = pre_defined_colour_feature('\'magenta\'') SXF*/
/*SXF
#4 = pre_defined_font_feature('\'chain\'')
SXF*/
/*SXF
#5 = user_defined_font_feature('\'dash-dot\'','2','(3.0, 1)')
SXF*/
/*SXF
#6 = width_feature('0.13')
SXF*/
/*SXF
#7 = width_feature('0.6')
SXF*/
/*SXF
#8 = width_feature('2.000000')
SXF*/
/*SXF
#9 = text_font_feature('\'ＭＳ ゴシック\'')
SXF*/
/* a plain comment between the records */
/*SXF
#10 = polyline_feature('1','3','8','9','3','(0,10,10)','(0,0,5)')
SXF*/
/*SXF
#11 = composite_curve_org_feature('3','8','9','1')
SXF*/
/*SXF
#12 = arc_feature('1','3','8','9','0.0','0.0','5.0','0','0.0','90.0')
SXF*/
/*SXF
#13 = arc_feature('1','3','8','9','0.0','0.0','5.0','0','90.0','180.0')
SXF*/
/*SXF
#14 = composite_curve_org_feature('6','17','1','0')
SXF*/
/*SXF
#20 = line_feature('1','3','17','1','0.0','0.0','10.0','0.0')
SXF*/
/*SXF
#21 = circle_feature('2','17','8','11','5','5','2.5')
SXF*/
/*SXF
#22 = clothoid_feature('1','3','8','9','0.0','0.0','1.0','1.0','0.0','0.0','1')
SXF*/
/*SXF
#23 = text_string_feature('1','6','1','\'ソ表示''\\\'','1.0','2.0','3.5','3.0','0.0','0.0','0.0','1','1')
SXF*/
/*SXF
#24 = sfig_org_feature('\'部品A\'','3')
SXF*/
/*SXF
#30 = text_string_feature('1','3','1','\'attribute\'','0','0','1','1','0','0','0','1','1')
SXF*/
/*SXF
#31 = sfig_org_feature('\'$$ATRU$$attr\'','3')
SXF*/
/*SXF
#40 = fill_area_style_colour_feature('1','17','1','1','(2)')
SXF*/
/*SXF
#41 = sfig_org_feature('\'部品B\'','1')
SXF*/
/*SXF
#50 = sfig_locate_feature('0','\'部品A\'','100.0','50.0','0.0','1.0','1.0')
SXF*/
/*SXF
#51 = sfig_locate_feature('1','\'$$ATRU$$attr\'','0.0','0.0','0.0','1.0','1.0')
SXF*/
/*SXF
#52 = externally_defined_symbol_feature('1','0','1','\'sym\'','0.0','0.0','0.0','1.0')
SXF*/
/*SXF
#53 = line_feature('2','6','8','11','-1.5','2.5E1','3','4')
SXF*/
/*SXF
#54 = drawing_sheet_feature('\'図面\'','3','1','420','297')
SXF*/
/*SXF
#60 = layer_feature('\'表示\'','1')
SXF*/
/*SXF
#61 = layer_feature('\'非表示\'','0')
SXF*/
/*SXF
#62 = drawing_attribute_feature('\'title\'')
SXF*/
ENDSEC;
END-ISO-10303-21;
)SFC";
    // The characters ソ and 表 matter here: in CP932 their second byte is 0x5C, the code of a
    // backslash. Code that looks for the \' delimiters byte by byte would take that trail byte for
    // the start of an escape. The text of #23 adds a doubled quote and a doubled backslash right
    // before its closing delimiter, so replacing these texts with plain ASCII would lose those
    // cases.
    return Cp932(kText);
}

/// The bytes of SampleOfEveryKind written with texts of the given length.
inline std::string WrittenSample(size_t textBytes)
{
    // The directory is deleted with its contents when this object goes out of scope. The return
    // expression is evaluated before that, so the bytes are read while the file still exists.
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("sample.sfc").toStdString();
    // A fixed time replaces the clock, since FILE_NAME in the header carries a time stamp and two
    // calls with the same length are meant to give the same bytes. It is set before the file is
    // opened.
    SxfSession::SetTimeStampForTesting("2024-01-31T12:34:56");
    if (OpenForWriting(path) != 0)
        return std::string();
    WriteContent(SampleOfEveryKind(MixedText(textBytes)));
    // The outcome is kept instead of returned at once, because the time stamp still has to be
    // cleared and the bytes may be read only after the file is closed.
    const bool closed = SXFclose_part21() == 0;
    SxfSession::SetTimeStampForTesting(nullptr);
    // An empty string stands for a failed write, so a caller should check for it before using the
    // bytes as a file.
    return closed ? ReadFile(path) : std::string();
}

/// An AP202 file in the public form as another writer lays it out (LF line ends, free spacing,
/// references forward and back, texts in \X2\ escapes and one left in CP932, default text
/// styles, a sheet box named by its size only): a styled polyline in composite curve 1, figure
/// "部品" (kind 3) with a text on the hidden layer, and the sheet "シート" with a linear dimension
/// with both terminators and its text callout, and a placement of the figure.
inline std::string HandWrittenAP202Fixture()
{
    // The records form a graph and may name later ones: #40 uses #44 and #45, and #41 uses #43.
    // The sheet #100 lists the composite curve occurrence #27 but not the polyline occurrence #24;
    // the polyline is reached through segment #25, which shares the geometry #23 with #24. The
    // figure's origin #43 at (0,0) is mapped to the target #47, which places it at (100,50). Each
    // projection line runs from y = 1 to y = 12, hence the vector length 11. Only the text #38 is
    // hidden, through its layer #91 and INVISIBILITY #92.
    static const char* const kText = R"P21(ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('SCADEC level2 AP202_mode'), '2;1');
FILE_NAME('hand.p21', '2023-06-01T09:00:00', ('\X2\8A2D8A088005\X0\'), ('組織'),
  'OTHER_CAD_API$$3.0', 'Other CAD', '');
FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));
ENDSEC;
DATA;
/* units and contexts */
#1 = (LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI., .METRE.));
#2 = (NAMED_UNIT(*) PLANE_ANGLE_UNIT() SI_UNIT($, .RADIAN.));
#3 = DIMENSIONAL_EXPONENTS(0., 0., 0., 0., 0., 0., 0.);
#4 = PLANE_ANGLE_MEASURE_WITH_UNIT(PLANE_ANGLE_MEASURE(0.01745329252), #2);
#5 = (CONVERSION_BASED_UNIT('DEGREE', #4) NAMED_UNIT(#3) PLANE_ANGLE_UNIT());
#6 = (GEOMETRIC_REPRESENTATION_CONTEXT(2) GLOBAL_UNIT_ASSIGNED_CONTEXT((#1, #5))
  REPRESENTATION_CONTEXT('sheet', '2D'));
#7 = (GEOMETRIC_REPRESENTATION_CONTEXT(2) GLOBAL_UNIT_ASSIGNED_CONTEXT((#1, #5))
  REPRESENTATION_CONTEXT('3', 'subfigure'));
/* colour, curve font, widths, text font and styles */
#10 = DRAUGHTING_PRE_DEFINED_COLOUR('red');
#11 = DRAUGHTING_PRE_DEFINED_CURVE_FONT('continuous');
#12 = LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(0.25), #1);
#13 = LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(3.E-1), #1);
#14 = EXTERNAL_SOURCE(IDENTIFIER('fonts'));
#15 = EXTERNALLY_DEFINED_TEXT_FONT(IDENTIFIER('\X2\FF2DFF33\X0\ \X2\30B430B730C330AF\X0\'), #14);
#16 = CURVE_STYLE('', #11, #12, #10);
#17 = PRESENTATION_STYLE_ASSIGNMENT((#16));
#18 = CURVE_STYLE('', #11, #13, #10);
#19 = PRESENTATION_STYLE_ASSIGNMENT((#18));
/* a styled polyline in a composite curve */
#20 = CARTESIAN_POINT('', (0., 0.));
#21 = CARTESIAN_POINT('', (10., 0.));
#22 = CARTESIAN_POINT('', (10., 5.));
#23 = POLYLINE('', (#20, #21, #22));
#24 = (ANNOTATION_CURVE_OCCURRENCE() ANNOTATION_OCCURRENCE() GEOMETRIC_REPRESENTATION_ITEM()
  REPRESENTATION_ITEM('') STYLED_ITEM((#17), #23));
#25 = COMPOSITE_CURVE_SEGMENT(.CONTINUOUS., .T., #23);
#26 = COMPOSITE_CURVE('', (#25), .F.);
#27 = (ANNOTATION_CURVE_OCCURRENCE() ANNOTATION_OCCURRENCE() GEOMETRIC_REPRESENTATION_ITEM()
  REPRESENTATION_ITEM('') STYLED_ITEM((#19), #26));
/* the figure and its text */
#30 = CARTESIAN_POINT('', (1., 2.));
#31 = DIRECTION('', (0., 1.));
#32 = AXIS2_PLACEMENT_2D('', #30, #31);
#33 = PLANAR_EXTENT('', 15., 5.);
#34 = TEXT_LITERAL_WITH_EXTENT('', '\X2\90E854C1540D\X0\', #32, 'centre centre', .RIGHT., #15, #33);
#35 = TEXT_STYLE_FOR_DEFINED_FONT(#10);
#36 = (TEXT_STYLE('', #35) TEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(5.), BOX_WIDTH(15.),
  BOX_SLANT_ANGLE(15.))) TEXT_STYLE_WITH_SPACING(LENGTH_MEASURE(0.5)));
#37 = PRESENTATION_STYLE_ASSIGNMENT((#36));
#38 = (ANNOTATION_OCCURRENCE() ANNOTATION_TEXT_OCCURRENCE() GEOMETRIC_REPRESENTATION_ITEM()
  REPRESENTATION_ITEM('') STYLED_ITEM((#37), #34));
#39 = DRAUGHTING_SUBFIGURE_REPRESENTATION('\X2\90E854C1\X0\', (#38), #7);
/* the figure placed on the sheet, by forward references */
#40 = (ANNOTATION_OCCURRENCE() ANNOTATION_SUBFIGURE_OCCURRENCE() GEOMETRIC_REPRESENTATION_ITEM()
  REPRESENTATION_ITEM('') STYLED_ITEM((#44), #45));
#41 = SYMBOL_REPRESENTATION_MAP(#43, #39);
#43 = AXIS2_PLACEMENT_2D('', #20, $);
#44 = PRESENTATION_STYLE_ASSIGNMENT((NULL_STYLE(.NULL.)));
#45 = MAPPED_ITEM('', #41, #46);
#46 = SYMBOL_TARGET('', #47, 1., 1.);
#47 = AXIS2_PLACEMENT_2D('', #48, $);
#48 = CARTESIAN_POINT('', (100., 50.));
/* a linear dimension */
#50 = CARTESIAN_POINT('', (0., 10.));
#51 = CARTESIAN_POINT('', (100., 10.));
#52 = POLYLINE('', (#50, #51));
#53 = (ANNOTATION_CURVE_OCCURRENCE() ANNOTATION_OCCURRENCE() DIMENSION_CURVE()
  GEOMETRIC_REPRESENTATION_ITEM() REPRESENTATION_ITEM('') STYLED_ITEM((#17), #52));
#54 = CARTESIAN_POINT('', (0., 1.));
#55 = CARTESIAN_POINT('', (0., 12.));
#56 = DIRECTION('', (0., 1.));
#57 = VECTOR('', #56, 11.);
#58 = LINE('', #20, #57);
#59 = TRIMMED_CURVE('', #58, (#54), (#55), .T., .CARTESIAN.);
#60 = (ANNOTATION_CURVE_OCCURRENCE() ANNOTATION_OCCURRENCE() GEOMETRIC_REPRESENTATION_ITEM()
  PROJECTION_CURVE() REPRESENTATION_ITEM('') STYLED_ITEM((#17), #59));
#61 = CARTESIAN_POINT('', (100., 0.));
#62 = CARTESIAN_POINT('', (100., 1.));
#63 = CARTESIAN_POINT('', (100., 12.));
#64 = LINE('', #61, #57);
#65 = TRIMMED_CURVE('', #64, (#62), (#63), .T., .CARTESIAN.);
#66 = (ANNOTATION_CURVE_OCCURRENCE() ANNOTATION_OCCURRENCE() GEOMETRIC_REPRESENTATION_ITEM()
  PROJECTION_CURVE() REPRESENTATION_ITEM('') STYLED_ITEM((#17), #65));
#67 = PRE_DEFINED_TERMINATOR_SYMBOL('filled arrow');
#68 = DIRECTION('', (1., 0.));
#69 = AXIS2_PLACEMENT_2D('', #50, #68);
#70 = SYMBOL_TARGET('', #69, 1., 1.);
#71 = DEFINED_SYMBOL('', #67, #70);
#72 = SYMBOL_COLOUR(#10);
#73 = SYMBOL_STYLE('', #72);
#74 = PRESENTATION_STYLE_ASSIGNMENT((#73));
#75 = (ANNOTATION_OCCURRENCE() ANNOTATION_SYMBOL_OCCURRENCE() DIMENSION_CURVE_TERMINATOR(.ORIGIN.)
  GEOMETRIC_REPRESENTATION_ITEM() REPRESENTATION_ITEM('') STYLED_ITEM((#74), #71) TERMINATOR_SYMBOL(#53));
#76 = AXIS2_PLACEMENT_2D('', #51, $);
#77 = SYMBOL_TARGET('', #76, 1., 1.);
#78 = DEFINED_SYMBOL('', #67, #77);
#79 = (ANNOTATION_OCCURRENCE() ANNOTATION_SYMBOL_OCCURRENCE() DIMENSION_CURVE_TERMINATOR(.TARGET.)
  GEOMETRIC_REPRESENTATION_ITEM() REPRESENTATION_ITEM('') STYLED_ITEM((#74), #78) TERMINATOR_SYMBOL(#53));
#80 = LINEAR_DIMENSION('', (#53, #60, #66, #75, #79));
#81 = CARTESIAN_POINT('', (45., 11.));
#82 = AXIS2_PLACEMENT_2D('', #81, $);
#83 = PLANAR_EXTENT('', 9., 3.5);
#84 = TEXT_LITERAL_WITH_EXTENT('', '100', #82, 'baseline left', .RIGHT., #15, #83);
#85 = (TEXT_STYLE('', #35) TEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(3.5), BOX_WIDTH(9.)))
  TEXT_STYLE_WITH_SPACING(LENGTH_MEASURE(0.)));
#86 = PRESENTATION_STYLE_ASSIGNMENT((#85));
#87 = (ANNOTATION_OCCURRENCE() ANNOTATION_TEXT_OCCURRENCE() GEOMETRIC_REPRESENTATION_ITEM()
  REPRESENTATION_ITEM('') STYLED_ITEM((#86), #84));
#88 = DRAUGHTING_CALLOUT('', (#87));
#89 = DIMENSION_CALLOUT_RELATIONSHIP('primary', '', #80, #88);
/* layers, one hidden */
#90 = PRESENTATION_LAYER_ASSIGNMENT('\X2\8868793A\X0\', '', (#24, #80, #40));
#91 = PRESENTATION_LAYER_ASSIGNMENT('\X2\975E8868793A\X0\', 'hidden', (#38));
#92 = INVISIBILITY((#91));
/* the sheet and the drawing */
#100 = DRAWING_SHEET_REVISION('\X2\30B730FC30C8\X0\', (#27, #80, #40), #6, '1');
#101 = PLANAR_BOX('A3', 420., 297., #43);
#102 = PRESENTATION_SIZE(#100, #101);
#103 = DRAWING_DEFINITION('1', $);
#104 = DRAUGHTING_DRAWING_REVISION('A', #103, $);
#105 = DRAWING_SHEET_REVISION_USAGE(#100, #104, '1');
#110 = PERSON('', 'designer', $, $, $, $);
#111 = ORGANIZATION($, 'org', $);
#112 = PERSON_AND_ORGANIZATION(#110, #111);
#113 = PERSON_AND_ORGANIZATION_ROLE('creator');
#114 = DRAUGHTING_PERSON_AND_ORGANIZATION_ASSIGNMENT(#112, #113, (#104));
ENDSEC;
END-ISO-10303-21;
)P21";
    return Cp932(kText);
}

/// The drawing of HandWrittenAP202Fixture as a feature-comment file.
inline std::string HandWrittenAP202FixtureAsFeatureComments()
{
    // Values must stay in step with the AP202 text above, which gives the same drawing as
    // entities. Its styles become codes: the width 0.25 is code 3, while 0.3 is a user width with
    // code 11, used by the composite curve. The text direction (0,1) becomes the angle 90, and
    // 'centre centre' the base point 5. In #30 the dimension line is 0,10 to 100,10; each
    // projection line follows as a base point and two ends, such as 0,0 then 0,1 then 0,12; then
    // come the two terminators at 0,10 and 100,10, and the text '100' at 45,11 with height 3.5 and
    // width 9.
    static const char* const kText = R"SFC(ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');
FILE_NAME('hand.sfc','2023-06-01T09:00:00',('設計者'),('組織'),'OTHER_CAD_API$$3.0','Other CAD','');
FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));
ENDSEC;
DATA;
/*SXF #1 = layer_feature('\'表示\'','1') SXF*/
/*SXF #2 = layer_feature('\'非表示\'','0') SXF*/
/*SXF #3 = pre_defined_colour_feature('\'red\'') SXF*/
/*SXF #4 = pre_defined_font_feature('\'continuous\'') SXF*/
/*SXF #5 = width_feature('0.25') SXF*/
/*SXF #6 = width_feature('0.3') SXF*/
/*SXF #7 = text_font_feature('\'ＭＳ ゴシック\'') SXF*/
/*SXF #10 = polyline_feature('1','2','1','3','3','(0,10,10)','(0,0,5)') SXF*/
/*SXF #11 = composite_curve_org_feature('2','1','11','1') SXF*/
/*SXF #20 = text_string_feature('2','2','1','\'部品名\'','1','2','5','15','0.5','90','15','5','1') SXF*/
/*SXF #21 = sfig_org_feature('\'部品\'','3') SXF*/
/*SXF #30 = linear_dim_feature('1','2','1','3','0','10','100','10','1','0','0','0','1','0','12','1','100','0','100','1','100','12','6','1','0','10','1','6','1','100','10','1','1','1','\'100\'','45','11','3.5','9','0','0','0','1','1') SXF*/
/*SXF #31 = sfig_locate_feature('1','\'部品\'','100','50','0','1','1') SXF*/
/*SXF #32 = drawing_sheet_feature('\'シート\'','3','1','420','297') SXF*/
ENDSEC;
END-ISO-10303-21;
)SFC";
    return Cp932(kText);
}

/// The bytes of SampleOfEveryKind written through the AP202 operations with texts of the given
/// length.
inline std::string WrittenAP202Sample(size_t textBytes)
{
    // Declared first so that it outlives the writing and the final read; its destructor removes
    // the file.
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("sample.p21").toStdString();
    // Same fixed time as in WrittenSample, for the same reason: the header must not vary from run
    // to run.
    SxfSession::SetTimeStampForTesting("2024-01-31T12:34:56");
    // The operations table chooses the flavour and has to be the same one for opening and for
    // writing the content. WrittenSample leaves the argument out in both calls and gets the
    // default instead.
    if (OpenForWriting(path, nullptr, AP202Ops()) != 0)
        return std::string();
    WriteContent(SampleOfEveryKind(MixedText(textBytes)), AP202Ops());
    // The close call has to match the flavour that was opened: SXFclose_AP202 here,
    // SXFclose_part21 in WrittenSample. Zero means success.
    const bool closed = SXFclose_AP202() == 0;
    // The stamp is set by a static call and not on an object local to this function, so it would
    // otherwise carry over into files written later in the same process.
    SxfSession::SetTimeStampForTesting(nullptr);
    // As in WrittenSample, an empty result means that the close failed and the file is not to be
    // used.
    return closed ? ReadFile(path) : std::string();
}

} // namespace sxftest
