// Reading a DXF file into a drawing.
#pragma once

#include "DxfGroupCheck.h"
#include "DxfText.h"

#include <dl_creationadapter.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ACadConvSetting;
class Draw2dDocument;
class Feature2dBase;

/// Collects what dxflib reads of one file, then builds it into a document: line types and
/// layers into its tables, blocks into component definitions, the model space's entities into
/// one drawing. Nothing enters the document before the whole file was read.
class DxfReader : public DL_CreationAdapter {
public:
    DxfReader(const DxfFileInfo& info, const ACadConvSetting& setting);
    ~DxfReader() override;

    /// The folder of the file being read: the images it places are looked up there, by their
    /// file names only. Without a folder no image is read.
    void SetFolder(const std::string& folder) { m_folder = folder; }

    /// Builds what was read into the drawing of the id: the number of features added, or -2
    /// for a block that inserts itself (through others too) or nests deeper than
    /// kMaxBlockNesting.
    int Build(Draw2dDocument& document, int drawingID);

    /// How deep blocks may nest.
    static constexpr int kMaxBlockNesting = 64;

    void addLayer(const DL_LayerData& data) override;
    void addLinetype(const DL_LinetypeData& data) override;
    void addLinetypeDash(double length) override;
    void addBlock(const DL_BlockData& data) override;
    void endBlock() override;
    void addPoint(const DL_PointData& data) override;
    void addLine(const DL_LineData& data) override;
    void addXLine(const DL_XLineData& data) override;
    void addRay(const DL_RayData& data) override;
    void addArc(const DL_ArcData& data) override;
    void addCircle(const DL_CircleData& data) override;
    void addEllipse(const DL_EllipseData& data) override;
    void addPolyline(const DL_PolylineData& data) override;
    void addVertex(const DL_VertexData& data) override;
    void addSpline(const DL_SplineData& data) override;
    void addControlPoint(const DL_ControlPointData& data) override;
    void addFitPoint(const DL_FitPointData& data) override;
    void addKnot(const DL_KnotData& data) override;
    void addInsert(const DL_InsertData& data) override;
    void addSolid(const DL_SolidData& data) override;
    void addTrace(const DL_TraceData& data) override;
    void addMText(const DL_MTextData& data) override;
    void addMTextChunk(const std::string& text) override;
    void addText(const DL_TextData& data) override;
    void addDimAlign(const DL_DimensionData& data, const DL_DimAlignedData& edata) override;
    void addDimLinear(const DL_DimensionData& data, const DL_DimLinearData& edata) override;
    void addDimRadial(const DL_DimensionData& data, const DL_DimRadialData& edata) override;
    void addDimDiametric(const DL_DimensionData& data, const DL_DimDiametricData& edata) override;
    void addDimAngular(const DL_DimensionData& data, const DL_DimAngular2LData& edata) override;
    void addDimAngular3P(const DL_DimensionData& data, const DL_DimAngular3PData& edata) override;
    void addDimOrdinate(const DL_DimensionData& data, const DL_DimOrdinateData& edata) override;
    void addLeader(const DL_LeaderData& data) override;
    void addLeaderVertex(const DL_LeaderVertexData& data) override;
    void addHatch(const DL_HatchData& data) override;
    void addHatchLoop(const DL_HatchLoopData& data) override;
    void addHatchEdge(const DL_HatchEdgeData& data) override;
    void addImage(const DL_ImageData& data) override;
    void linkImage(const DL_ImageDefData& data) override;
    void endEntity() override;
    void endSequence() override;

    /// The style of an entity as the file gives it.
    struct Style {
        std::string layer;
        int color = 256;
        int color24 = -1;
        std::string lineType;
        int lineWeight = -1;
    };
    /// A block placed by an INSERT, or a dimension's block whose features are taken over.
    struct Insert {
        std::string block;
        double x = 0, y = 0, scaleX = 1, scaleY = 1, angle = 0;
        bool explode = false;
    };
    /// A DIMENSION as the file gives it: its kind (group 70 without its flags), the points of
    /// the kind, its text and the block of its lines, arrows and text.
    struct Dimension {
        int type = 0;
        double points[5][2] = {};
        double angle = 0, oblique = 0;
        std::string text;
        bool textMoved = false;
        double textX = 0, textY = 0;
        std::string block;
    };
    /// A LEADER: its vertices from the arrow on, and the handle of its annotation (-1 none).
    struct Leader {
        std::vector<std::array<double, 2>> points;
        bool arrow = true;
        long annotation = -1;
    };
    /// An IMAGE: the definition it refers to (handle), its lower left corner, the vectors of one
    /// pixel along its width and height, and its size in pixels.
    struct Image {
        std::string reference;
        double x = 0, y = 0, ux = 0, uy = 0, vx = 0, vy = 0;
        int width = 0, height = 0;
    };
    /// The pattern lines of a hatch read with a pattern: the hatch's turn (degrees) and scale
    /// and its lines as the file gives them.
    struct PatternFill {
        DxfHatchPattern pattern;
        double angle = 0, scale = 1;
    };
    struct Item {
        Item() = default;
        Item(Item&&) = default;
        Item& operator=(Item&&) = default;
        /// A deep copy (a dimension block's items are taken over once per dimension).
        Item Copy() const;

        std::unique_ptr<Feature2dBase> feature;
        /// With a user-defined hatch in feature: its pattern, found or added when built.
        std::unique_ptr<PatternFill> fill;
        std::unique_ptr<Insert> insert;
        std::unique_ptr<Dimension> dimension;
        std::unique_ptr<Leader> leader;
        std::unique_ptr<Image> image;
        Style style;
        /// The entity's handle, -1 when it has none.
        long handle = -1;
    };
    /// The colour that a block's entities of colour BYBLOCK take where it is placed: the
    /// INSERT's (256 BYLAYER, an index, or a true colour 0xRRGGBB).
    struct BlockColor {
        int color = 256;
        int color24 = -1;
        bool operator<(const BlockColor& other) const
        {
            return color != other.color ? color < other.color : color24 < other.color24;
        }
    };
    struct Block {
        std::string name;
        double baseX = 0, baseY = 0;
        std::vector<Item> items;
        /// Its component definitions by the colour its BYBLOCK entities take: one only unless
        /// it holds such entities.
        std::map<BlockColor, long> defineIDs;
        /// Whether it holds entities of colour BYBLOCK: -1 until known.
        int byBlockColor = -1;
        bool building = false;
        /// The depth of its nesting, once known (1 for a block that places none).
        int depth = 0;
    };

private:
    struct LineType {
        std::string name;
        std::vector<double> dashes;
    };
    struct Layer {
        std::string name;
        int flags = 0;
        bool off = false;
        int color = 7;
        std::string lineType;
        int lineWeight = -3;
    };
    struct PendingCurve;

    Style CurrentStyle() const;
    bool Skipped() const;
    void Add(std::unique_ptr<Feature2dBase> feature);
    void Add(std::unique_ptr<Feature2dBase> feature, const Style& style);
    void AddInsert(std::unique_ptr<Insert> insert);
    void FinishPending();
    void FinishPolyline();
    void FinishSpline();
    void FinishLeader();
    void FinishHatch();
    void AddDimension(const DL_DimensionData& data, std::unique_ptr<Dimension> dimension);
    void AddItem(Item item);
    bool Mirrored() const;

    // Building.
    int BuildLineTypes(Draw2dDocument& document);
    int BuildLayers(Draw2dDocument& document);
    long LayerID(Draw2dDocument& document, const std::string& name);
    void ApplyStyle(Draw2dDocument& document, Feature2dBase& feature, const Style& style);
    /// The depth of the block's nesting (1 when it places no block), or -2 for a block that
    /// places itself (through others too) or one nested deeper than kMaxBlockNesting.
    int NestingDepth(Block& block);
    /// The component definition of the block placed with the colour, made on first use; -1
    /// for a missing block, -2 for a cycle or a nesting too deep. A block with entities of
    /// colour BYBLOCK gets a definition of its own for each colour it is placed with, the
    /// first under its name, the others under the name and a number.
    long DefineBlock(Draw2dDocument& document, const std::string& name, int depth, const BlockColor& placed);
    /// Whether the block holds entities of colour BYBLOCK.
    bool UsesBlockColor(Block& block);
    /// The name of the block's next definition: its own for the first.
    CString DefinitionName(const Draw2dDocument& document, const Block& block) const;
    /// The features of the items, inserts turned into components (or taken over), entities of
    /// colour BYBLOCK in the colour given; -2 as DefineBlock.
    int BuildItems(Draw2dDocument& document, std::vector<Item>& items, int depth, const BlockColor& byBlock,
        std::vector<std::unique_ptr<Feature2dBase>>& out);
    static bool IsByBlockColor(const Style& style) { return style.color == 0 && style.color24 < 0; }
    /// The colour of the style, BYBLOCK taking the colour given.
    static BlockColor ColorOf(const Style& style, const BlockColor& byBlock)
    {
        return IsByBlockColor(style) ? byBlock : BlockColor{style.color, style.color24};
    }
    short ColorNumber(Draw2dDocument& document, int color, int color24, COLORREF& own) const;
    /// The dimension feature of the record, or null when its kind has none here (the block's
    /// features are taken instead).
    std::unique_ptr<Feature2dBase> BuildDimension(Draw2dDocument& document, const Dimension& dimension) const;
    /// The lead of the record with the text of its annotation (null for none).
    std::unique_ptr<Feature2dBase> BuildLeader(Draw2dDocument& document, const Leader& leader,
        const Feature2dBase* annotation) const;
    /// The image feature of the record, from its file in the folder of the DXF file.
    std::unique_ptr<Feature2dBase> BuildImage(const Image& image) const;
    /// The id of the fill's user line pattern in the document: one of the same name and lines,
    /// else a new one; -1 when the lines make no pattern.
    long PatternOfFill(Draw2dDocument& document, const PatternFill& fill);
    /// The line type number of the dashes (0, the hatch's own, for a solid line): one of the
    /// table with the same segments, else a new one of the name.
    short LineTypeOfDashes(Draw2dDocument& document, const std::vector<double>& dashes, const CString& name);
    /// The dash and gap lengths of a line type from DXF dashes (positive drawn, negative a gap,
    /// 0 a dot): alternating, at most the user line types' count; empty for a solid line.
    static void DashSegments(const std::vector<double>& dashes, CArray<double, double>& segments);

    const DxfFileInfo& m_info;
    const ACadConvSetting& m_setting;
    DxfTextDecoder m_decoder;

    std::vector<LineType> m_lineTypes;
    std::vector<Layer> m_layers;
    std::map<std::string, Block> m_blocks;
    std::vector<Item> m_model;
    Block* m_currentBlock = nullptr;
    std::unique_ptr<PendingCurve> m_pending;
    std::string m_mtextChunks;
    size_t m_dimensionIndex = 0;
    size_t m_hatchIndex = 0;
    size_t m_leaderIndex = 0;
    size_t m_polylineIndex = 0;
    std::string m_folder;
    /// The image files by the handle of their definitions.
    std::map<std::string, std::string> m_imageFiles;

    std::map<std::string, long> m_layerIDs;
    std::map<std::string, short> m_lineTypeNumbers;
    long m_firstLayerID = -1;
};
