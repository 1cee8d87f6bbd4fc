// The written file in its exact form: header, comment wrapping, quoting, number forms and the
// order of tables, members and org entities.
#include "SxfTestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sxftest;

namespace {

// Every record kind of SampleOfEveryKind with the text "表ソ'\\" (its trail bytes 0x5C stay
// single, the quote and the backslash are doubled); written with CR LF.
const char* const kExpectedFile = R"SFC(ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');
FILE_NAME('form.sfc','2024-01-31T12:34:56',('author'),('organisation'),'kvsfccom$$3.0','KV!! Kelvaro','');
FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));
ENDSEC;
DATA;
/*SXF
#10 = layer_feature('\'表ソ''\\\'','0')
SXF*/
/*SXF
#20 = pre_defined_colour_feature('\'red\'')
SXF*/
/*SXF
#30 = user_defined_colour_feature('255','0','128')
SXF*/
/*SXF
#40 = pre_defined_font_feature('\'dashed\'')
SXF*/
/*SXF
#50 = user_defined_font_feature('\'表ソ''\\\'','4','(5.000000,1.500000,0.250000,1.500000)')
SXF*/
/*SXF
#60 = width_feature('0.350000')
SXF*/
/*SXF
#70 = width_feature('0.300000')
SXF*/
/*SXF
#80 = text_font_feature('\'表ソ''\\\'')
SXF*/
/*SXF
#90 = polyline_feature('1','17','2','11','3','(0.000000,100.000000,100.000000)','(0.000000,0.000000,50.000000)')
SXF*/
/*SXF
#100 = arc_feature('1','17','2','11','50.000000','50.000000','50.000000','1','0','180')
SXF*/
/*SXF
#110 = composite_curve_org_feature('2','17','4','0')
SXF*/
/*SXF
#120 = line_feature('1','17','2','11','1.500000','-2.250000','1000000.125000','0.000001')
SXF*/
/*SXF
#130 = circle_feature('1','17','2','11','3.000000','4.000000','5.000000')
SXF*/
/*SXF
#140 = ellipse_feature('1','17','2','11','1.000000','2.000000','30.000000','20.000000','12.5')
SXF*/
/*SXF
#150 = ellipse_arc_feature('1','17','2','11','1.000000','2.000000','30.000000','20.000000','0','45','10','350.123456789012')
SXF*/
/*SXF
#160 = spline_feature('1','17','2','11','0','4','(0.000000,1.000000,3.000000,4.000000)','(0.000000,2.000000,2.000000,0.000000)')
SXF*/
/*SXF
#170 = point_marker_feature('1','2','7.000000','8.000000','3','90','0.4')
SXF*/
/*SXF
#180 = text_string_feature('1','17','1','\'表ソ''\\\'','10.500000','-20.250000','3.500000','2.500000','0.125000','33.3','-15','5','2')
SXF*/
/*SXF
#190 = sfig_org_feature('\'表ソ''\\\'','4')
SXF*/
/*SXF
#200 = label_feature('1','17','2','11','2','(0.000000,10.000000)','(0.000000,10.000000)','6','1.25','1','1','\'表ソ''\\\'','10.500000','-20.250000','3.500000','2.500000','0.125000','33.3','-15','5','2')
SXF*/
/*SXF
#210 = balloon_feature('1','17','2','11','3','(0.000000,5.000000,9.000000)','(0.000000,5.000000,9.000000)','12.000000','12.000000','4.000000','7','0.01','1','1','\'表ソ''\\\'','10.500000','-20.250000','3.500000','2.500000','0.125000','33.3','-15','5','2')
SXF*/
/*SXF
#220 = linear_dim_feature('1','17','2','11','-5.000000','10.000000','105.000000','10.000000','1','0.000000','0.000000','0.000000','1.000000','0.000000','12.000000','0','100.000000','0.000000','100.000000','1.000000','100.000000','12.000000','1','1','0.000000','10.000000','0.5','9','2','100.000000','10.000000','0.5','1','1','\'表ソ''\\\'','10.500000','-20.250000','3.500000','2.500000','0.125000','33.3','-15','5','2')
SXF*/
/*SXF
#230 = angular_dim_feature('1','17','2','11','0.000000','0.000000','20.000000','15','75','1','3.000000','0.000000','3.000000','1.000000','3.000000','12.000000','1','4.000000','0.000000','4.000000','1.000000','4.000000','12.000000','2','1','19.000000','10.000000','0.5','3','1','5.000000','10.000000','0.5','0','1','\'表ソ''\\\'','10.500000','-20.250000','3.500000','2.500000','0.125000','33.3','-15','5','2')
SXF*/
/*SXF
#240 = radius_dim_feature('1','17','2','11','0.000000','0.000000','30.000000','40.000000','4','2','30.000000','10.000000','0.5','1','1','\'表ソ''\\\'','10.500000','-20.250000','3.500000','2.500000','0.125000','33.3','-15','5','2')
SXF*/
/*SXF
#250 = diameter_dim_feature('1','17','2','11','-10.000000','0.000000','10.000000','0.000000','5','1','-10.000000','10.000000','0.5','0','0','10.000000','10.000000','0.5','1','1','\'表ソ''\\\'','10.500000','-20.250000','3.500000','2.500000','0.125000','33.3','-15','5','2')
SXF*/
/*SXF
#260 = sfig_locate_feature('1','\'表ソ''\\\'','100.000000','200.000000','30','0.01','2')
SXF*/
/*SXF
#270 = fill_area_style_colour_feature('1','2','1','1','(1)')
SXF*/
/*SXF
#280 = externally_defined_hatch_feature('1','\'表ソ''\\\'','1','0','()')
SXF*/
/*SXF
#290 = fill_area_style_hatching_feature('1','2','(2,2,4,1.500000,-2.500000,3.000000,45)','(17,17,11,3.000000,-5.000000,4.000000,135)','1','0','()')
SXF*/
/*SXF
#300 = fill_area_style_tiles_feature('1','\'表ソ''\\\'','17','5.000000','6.000000','200.000000','0','100.000000','90','0.05','0.05','30','1','2','(1,1)')
SXF*/
/*SXF
#310 = drawing_sheet_feature('\'表ソ''\\\'','9','1','1189','841')
SXF*/
ENDSEC;
END-ISO-10303-21;
)SFC";

// The raw string literal above has bare line feeds, while the written file ends its lines with CR
// LF. The text must not hold CR LF already, or the CR would be doubled. Going byte by byte is
// sound for CP932 text, because 0x0A does not occur as a trail byte there.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        // Runs for the line feed too, so '\n' comes out as '\r' and '\n'.
        out += c;
    }
    return out;
}

} // namespace

// Compares the whole file as one string, so a changed digit, quote or instance number fails it.
// The expected text shows the rules: instance numbers go up by ten from #10 in file order,
// coordinates and lengths have six decimals, and angles and ratios are as short as their value
// allows, such as 33.3 or 350.123456789012. A text has its own escaped delimiters inside the
// parameter's quotes.
TEST(SxfFileForm, AWrittenFileMatchesTheFormByteForByte)
{
    QTemporaryDir dir;
    // FILE_NAME in the expected header holds form.sfc without its directory, so the random
    // temporary path does not disturb the comparison. A new name here needs the same change in
    // kExpectedFile.
    const std::string path = QDir(dir.path()).filePath("form.sfc").toStdString();
    // The header carries the time of writing; it is fixed to the value in kExpectedFile, or the
    // comparison would depend on the clock.
    SxfSession::SetTimeStampForTesting("2024-01-31T12:34:56");
    ASSERT_EQ(OpenForWriting(path), 0);
    // Tables in reverse code order, the font only once the curve's members are written: the
    // file still has all tables first, in code order.
    const Content content = SampleOfEveryKind(Cp932("表ソ") + "'\\");
    // Counts down from line widths to layers, and thus relies on these table constants being
    // consecutive. Each write must return the code the sample expects, since the features refer to
    // their layer, colour, line type and width by such codes.
    for (int table = SxfTableLineWidth; table >= SxfTableLayer; --table)
        for (const TableEntry& entry : content.tables[table])
            ASSERT_EQ(SXFwrite_table(table, entry.record.Get()), entry.code);
    // The assemblies go out in the order of the sample, which sets the order of the instances
    // after the tables in the file.
    for (const Assembly& assembly : content.assemblies) {
        if (assembly.type == SxfAssemblyFigure) {
            // The font arrives when curve members #90 and #100 have already been written, yet it
            // must appear before them as #80. It gets code 1, which the text in #180 uses as its
            // third parameter.
            ASSERT_EQ(SXFwrite_table(SxfTableTextFont, content.tables[SxfTableTextFont][0].record.Get()), 1);
        }
        // The assembly is named before its members are written, but in the file its org entity
        // follows them: the curve's is #110, after its members #90 and #100.
        ASSERT_EQ(SXFwrite_assembly_name(assembly.type, assembly.record.Get()), assembly.index);
        // The features belong to the assembly named last, so all members must be written before
        // the next name.
        for (const Member& member : assembly.members)
            ASSERT_EQ(SXFwrite_next_feature(member.name.c_str(), member.record.Get()), 0) << member.name << PopAllMessages();
    }
    // The close comes before the file is read back, so that the comparison covers the finished
    // file with its end mark.
    ASSERT_EQ(SXFclose_part21(), 0) << PopAllMessages();
    // The time is set on the class and not on a session, so it would otherwise carry over into
    // later tests of the same process.
    SxfSession::SetTimeStampForTesting(nullptr);
    // The expected text is turned from UTF-8 into CP932 and then given CR LF, to match the raw
    // bytes on disk.
    EXPECT_EQ(ReadFile(path), WithCrLf(Cp932(kExpectedFile)));
}
