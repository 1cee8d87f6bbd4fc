// Writing a document as a DXF file.
#pragma once

#include "Mfc.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class ACadConvSetting;
class Draw2dDocument;
class DrawComponent2dFeatureDefine;
class DrawingFeatureBase;
class Feature2dBase;
class Image2dFeature;

/// dxflib's ASCII writer, writing into memory instead of a file: the whole file is replaced in
/// one step once it is complete. Reals are written with the fewest digits that read back to
/// the same double.
class DxfMemoryWriter : public DL_WriterA {
public:
    explicit DxfMemoryWriter(DL_Codes::version version = DL_VERSION_2000);

    void dxfReal(int gc, double value) const override;
    void dxfInt(int gc, int value) const override;
    void dxfHex(int gc, int value) const override;
    void dxfString(int gc, const char* value) const override;
    void dxfString(int gc, const std::string& value) const override;

    const std::string& GetData() const { return m_data; }

private:
    void Code(int gc) const;

    mutable std::string m_data;
};

/// Writes a document as DXF 2000 (AC1015) with the code page ANSI_932: its line types and
/// layers, its component definitions (and with save type 0 each part drawing) as blocks, and
/// the features of the paper (save type 0) or of the chosen part drawing (save type 1).
/// What DXF has no entity for goes out as its resolved primitives.
class DxfDocumentWriter {
public:
    DxfDocumentWriter(const Draw2dDocument& document, const ACadConvSetting& setting);
    ~DxfDocumentWriter();

    /// The file's bytes in data: 0, or -5 when the chosen drawing is missing.
    int Write(std::string& data);

    /// The image features that go out as files, in the order of their numbers: those of the
    /// drawing of that name, or of every drawing (in display order) for an empty or null name.
    static std::vector<const Image2dFeature*> ImageFeatures(const Draw2dDocument* document, const char* drawingName);
    /// The file names (CP932, without folder) of the images written beside the drawing, in the
    /// order of ImageFeatures: each image feature becomes an IMAGE of its file. Without them
    /// no image is written.
    void SetImageFileNames(std::vector<std::string> names) { m_imageFileNames = std::move(names); }

private:
    struct Block {
        std::string name;
        const DrawComponent2dFeatureDefine* define = nullptr;
        const DrawingFeatureBase* drawing = nullptr;
    };
    /// The anonymous block of a dimension written as a DIMENSION: its lines, arrows and text.
    struct DimensionBlock {
        std::string name;
        std::unique_ptr<Feature2dBase> feature;
        const DrawingFeatureBase* drawing = nullptr;
    };
    /// An IMAGE written, whose definition goes into the objects.
    struct ImageDefinition {
        unsigned long handle = 0;
        std::string file;
        int width = 0, height = 0;
    };

    void CollectBlocks();
    /// Notes the dimensions the feature writes as DIMENSION entities (itself, or the members of
    /// a group), in the order the writing meets them.
    void CollectDimensions(const DrawingFeatureBase* drawing, const Feature2dBase& feature, int depth);
    bool WritesDimension(const Feature2dBase& feature) const;
    void WriteDimension(DxfMemoryWriter& dw, const Feature2dBase& feature, const DL_Attributes& attributes);
    void WriteLeader(DxfMemoryWriter& dw, const Feature2dBase& feature, const DL_Attributes& attributes);
    void WriteImage(DxfMemoryWriter& dw, const Feature2dBase& feature, const DL_Attributes& attributes);
    /// The table of the one text style, "Standard" with its font files: the style's handle.
    unsigned long WriteTextStyle(DxfMemoryWriter& dw);
    void WriteDimensionStyle(DxfMemoryWriter& dw, unsigned long textStyle);
    /// The objects section: the named dictionaries, layouts and the images' definitions, each
    /// with its owner.
    void WriteObjects(DxfMemoryWriter& dw);
    /// The pattern lines of a user-defined or built-in pattern hatch (false for none: a shape
    /// pattern goes out as its primitives).
    bool PatternLines(const Feature2dBase& feature, std::string& name, double& angle, double& scale,
        std::vector<std::vector<double>>& lines) const;
    void WriteTables(DxfMemoryWriter& dw);
    void WriteBlocks(DxfMemoryWriter& dw);
    void WriteFeatures(DxfMemoryWriter& dw, const DrawingFeatureBase* drawing);
    void WriteFeature(DxfMemoryWriter& dw, const DrawingFeatureBase* drawing, const Feature2dBase& feature, int depth);
    void WriteResolved(DxfMemoryWriter& dw, const DrawingFeatureBase* drawing, const Feature2dBase& feature, int depth);
    void WriteText(DxfMemoryWriter& dw, const Feature2dBase& feature, const DL_Attributes& attributes);
    /// A solid HATCH, or one of the pattern lines; false when its boundary makes no loop.
    bool WriteHatch(DxfMemoryWriter& dw, const Feature2dBase& feature, const DL_Attributes& attributes);
    void WriteSpline(DxfMemoryWriter& dw, const Feature2dBase& feature, const DL_Attributes& attributes);
    DL_Attributes Attributes(const Feature2dBase& feature) const;
    std::string LayerName(long id) const;
    std::string LineTypeName(short number) const;

    const Draw2dDocument& m_document;
    const ACadConvSetting& m_setting;
    DL_Dxf m_dxf;
    std::vector<Block> m_blocks;
    std::vector<DimensionBlock> m_dimensionBlocks;
    size_t m_nextDimension = 0;
    std::vector<std::string> m_imageFileNames;
    std::map<const Image2dFeature*, size_t> m_imageNumbers;
    std::vector<ImageDefinition> m_imageDefinitions;
    std::map<long, std::string> m_componentBlocks;
    std::map<long, std::string> m_layerNames;
    const DrawingFeatureBase* m_entities = nullptr;
};
