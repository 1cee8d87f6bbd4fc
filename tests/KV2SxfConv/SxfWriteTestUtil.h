// The fixture of the tests that write documents as SXF files.
#pragma once

#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "SXFSetting.h"
#include "SxfFileConverter.h"
#include "SxfTestUtil.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sxftest {

/// Builds a document, writes it through the converter in the flavour of the parameter and
/// drains the file written through the library's reading operations.
class SxfWriteFixture : public ::testing::TestWithParam<const SxfOps*> {
public:
    // Texts are measured through the fonts, which need an application object.
    void SetUp() override
    {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "KV2SxfConvTests";
            static char* argv[] = {name, nullptr};
            qputenv("QT_QPA_PLATFORM", "offscreen");
            application = std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    void TearDown() override { application.reset(); }

    const SxfOps& Ops() const { return *GetParam(); }
    std::string Path(const char* stem) const
    {
        return QDir(dir.path()).filePath(QString(stem) + "." + Ops().extension).toStdString();
    }

    const DrawingFeatureBase* Paper() const { return source.GetDrawingFeatureByID(source.GetPaperFeatureID()); }

    /// A layer below the parent (-1: top level), with a colour number.
    long Layer(const char* name, long parent = -1, short colorNo = 1)
    {
        const long id = source.AddLayer(parent, name, LayerFeatureStateEditable);
        EXPECT_GT(id, 0) << name;
        source.SetLayerColorNo(id, colorNo, 0);
        return id;
    }
    long Group(const char* name, long parent = -1)
    {
        const long id = source.AddLayerGroup(name, parent);
        EXPECT_GT(id, 0) << name;
        return id;
    }

    static Line2dFeature Line(double x1, double y1, double x2, double y2, long layer, short colorNo = 1)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
        line.SetLayerID(static_cast<int>(layer));
        line.SetColorNo(colorNo);
        line.SetLineTypeNo(1);
        line.SetLineWidthNo(1);
        return line;
    }

    int Add(const Feature2dBase& feature, const DrawingFeatureBase* drawing = nullptr)
    {
        const int id = source.AddFeature(&feature, drawing ? drawing : Paper(), 0);
        EXPECT_GT(id, 0);
        return id;
    }

    int Write(const std::string& path)
    {
        CString error;
        const int result = SxfFileConverter().WriteFile(path.c_str(), &source, setting, error);
        lastError = error.GetString();
        if (result >= 0)
            KeepAsReadSeed(path);
        return result;
    }

    Content Drain(const std::string& path) const
    {
        EXPECT_EQ(OpenForReading(path, nullptr, Ops()), 0) << PopAllMessages(Ops());
        return sxftest::Drain(Ops());
    }

    /// The assemblies of a type, in file order.
    static std::vector<const Assembly*> Assemblies(const Content& content, int type)
    {
        std::vector<const Assembly*> out;
        for (const Assembly& assembly : content.assemblies)
            if (assembly.type == type)
                out.push_back(&assembly);
        return out;
    }
    static const Assembly& Sheet(const Content& content)
    {
        const auto sheets = Assemblies(content, SxfAssemblySheet);
        EXPECT_EQ(sheets.size(), 1u);
        return *sheets.at(0);
    }
    /// The members of an assembly of a feature name, as their records.
    template <class Record>
    static std::vector<const Record*> Members(const Assembly& assembly, const char* name)
    {
        std::vector<const Record*> out;
        for (const Member& member : assembly.members)
            if (member.name == name && member.record.Get())
                out.push_back(static_cast<const Record*>(member.record.Get()));
        return out;
    }
    static std::vector<std::string> MemberNames(const Assembly& assembly)
    {
        std::vector<std::string> out;
        for (const Member& member : assembly.members)
            out.push_back(member.name);
        return out;
    }
    /// The code of a table entry with that name field (the name is the record's first field).
    static int CodeOfName(const Content& content, int table, const char* name)
    {
        for (const TableEntry& entry : content.tables[table])
            if (std::strcmp(static_cast<const char*>(entry.record.Get()), name) == 0)
                return entry.code;
        return 0;
    }

    std::unique_ptr<QGuiApplication> application;
    QTemporaryDir dir;
    Draw2dDocument source;
    SXFSetting setting;
    std::string lastError;
};

inline std::string FlavourName(const ::testing::TestParamInfo<const SxfOps*>& info)
{
    return info.param->name;
}

} // namespace sxftest
