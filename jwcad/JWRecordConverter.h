// Turns the records of a JWC or JWK file into the document's features.
#pragma once

#include "Mfc.h"

class Draw2dDocument;
class DrawComponent2dFeatureDefine;
class DrawingFeatureBase;
class Feature2dBase;
class JWArc;
class JWConvert;
class JWSetting;
class Text2dFeature;

/// Makes the part drawings, layer groups and layers of a JWC drawing and adds its lines,
/// circles, arcs, ellipses, texts, images and point markers to them; for a JWK symbol the
/// same features go into one component definition on the layers the setting chooses. Every
/// routine returns 1 on success and a negative number on failure.
class JWRecordConverter : public CObject {
public:
    JWRecordConverter();
    ~JWRecordConverter() override = default;

    /// The file being converted (a name of this system); image files are looked for beside it.
    void SetSourcePath(const CString& path) { m_sourcePath = path; }
    const CString& GetSourcePath() const { return m_sourcePath; }
    void SetAllLayerIDs(long layerID);

    int ConvertJWC(JWConvert* convert, Draw2dDocument* document);
    int ConvertJWK(JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition,
        const JWSetting* setting);

    /// With labelsOnly only the labels and states are formed, from all 16 groups and 256
    /// layers; else the drawings, groups and layers in use are added. -1 without the tables
    /// or for a group scale not above 1e-7, -7 when no group is in use.
    int MakeDrawingsAndLayers(JWConvert* convert, Draw2dDocument* document, int labelsOnly);
    long GetLayerID(BYTE jwLayer, JWConvert* convert, Draw2dDocument* document,
        const DrawComponent2dFeatureDefine* definition, const JWSetting* setting);
    int ConvertLines(JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition, const JWSetting* setting);
    int ConvertArcs(JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition, const JWSetting* setting);
    int ConvertTexts(JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition, const JWSetting* setting);
    int ConvertPoints(JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition, const JWSetting* setting);
    int ConvertCircle(const JWArc* arc, JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition, const JWSetting* setting);
    int ConvertArc(const JWArc* arc, JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition, const JWSetting* setting);
    int ConvertEllipse(const JWArc* arc, JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition, const JWSetting* setting);
    int ConvertEllipseArc(const JWArc* arc, JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition, const JWSetting* setting);
    /// 1 when an image was added beside the text, else 0.
    int ConvertImageText(Draw2dDocument* document, const Text2dFeature* text, const DrawingFeatureBase* drawing);

private:
    void SetDefaultPenMaps();
    short ColorOfPen(int pen) const;
    short WidthOfPen(int pen) const;
    short LineTypeOf(int lineType) const;
    /// Layer, colour, width and line type of a shape record.
    void SetShapeBase(Feature2dBase& feature, BYTE layer, BYTE pen, BYTE lineType, JWConvert* convert,
        Draw2dDocument* document, const DrawComponent2dFeatureDefine* definition, const JWSetting* setting);
    /// Into the definition, or into the part drawing of the JW layer's group.
    void AddToTarget(const Feature2dBase& feature, BYTE layer, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition);
    const DrawingFeatureBase* DrawingOfLayer(BYTE layer, const Draw2dDocument* document) const;

    CString m_sourcePath;
    long m_layerIDs[256];
    long m_drawingIDs[16];
    long m_colorMap[6];
    long m_widthMap[6];
    long m_lineTypeMap[18];
};

/// An image text ("^@BM<path>,<width>,<height>"): 1 with the image file's path and sizes when
/// the text is one and its file is found. The file is taken only from the folder of the
/// source path (a name of this system): the path as written (CP932) when it names a regular
/// file there, else its last element looked for there (regular files of at most 256 MiB). The
/// image path found is CP932, as the model's image paths are.
int ParseImageText(const CString& text, const CString& sourcePath, CString& imagePath, double& width, double& height);
