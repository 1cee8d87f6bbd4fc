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
    return Cp932(kText);
}

/// The bytes of SampleOfEveryKind written with texts of the given length.
inline std::string WrittenSample(size_t textBytes)
{
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("sample.sfc").toStdString();
    SxfSession::SetTimeStampForTesting("2024-01-31T12:34:56");
    if (OpenForWriting(path) != 0)
        return std::string();
    WriteContent(SampleOfEveryKind(MixedText(textBytes)));
    const bool closed = SXFclose_part21() == 0;
    SxfSession::SetTimeStampForTesting(nullptr);
    return closed ? ReadFile(path) : std::string();
}

} // namespace sxftest
