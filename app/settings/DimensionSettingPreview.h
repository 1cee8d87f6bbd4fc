// The preview builders of the dimension setting pages.
#pragma once

class CFeatureSettingPropertyPage;
class Dimension2dFeatureBase;
class DrawingFeatureBase;
class Feature2dBase;
class Feature2dList;

/// Rebuilds the preview of the dimension page, the dimension text page or the dimension colour
/// and line page from the whole dimension setting the tree dialog collects
/// (CFeatureSettingTreeDialog::GetDimensionSetting), its undefined values shown as the defaults
/// and its sizes replaced by fixed preview sizes. What is drawn depends on the page's focused
/// control (CFeatureSettingPropertyPage::GetFocusedControlId):
/// - no focus, or a control not listed: the sample dimension, a linear dimension shrunk to
///   1.1 × (text width + both arrows' horizontal extents) with its value text, computed from
///   1234.56789, beyond the end; 2608 gives it as a diameter dimension with its circle;
///   2132 shows the page's arrow position even with the automatic one on;
/// - 2060, 2158, 2049, 2052: the text sample of height, width ratio, slant or spacing;
/// - 2061: the text "123" at 45° with the angular sample and two axis lines;
/// - 2125, 2071: the arrow sample of that end's type;
/// - 2063, 2165, 2127, 2129, 2131, 2134, 2141: a small linear dimension with a blue measure of
///   the length edited (2127 and 2129 keep the last picture while the dimension page's
///   extension line mode is undefined);
/// - 2609 to 2612: the resolved primitives of an angular dimension.
/// Nothing is done without a window, without a complete setting, or when the sample cannot be
/// made: the last picture stays.
void UpdateDimensionPreview(CFeatureSettingPropertyPage* page);

/// Rebuilds the preview of the added-text page (kind 7) or the tolerance page (kind 8): a linear
/// dimension 12.3 long (an angular one while 2609 to 2612 have the focus) with sample added
/// texts on the added-text page and the tolerance of the setting on both, adjusted to the
/// tolerance kind, resolved into primitives, then framed by AddFocusedTextPartFrame. Nothing
/// without a window or a complete setting.
void UpdateDimensionTextPartPreview(CFeatureSettingPropertyPage* page);

/// Adds the text part of the dimension that the page's focused control edits (2144 pre-added
/// text; 2184, 2186 first and 2185 second middle text; 2145, 2147 first and 2146 second after
/// text; 2194, 2197 first and 2188 second tolerance) in colour 4 with a closed frame over its
/// measured size (colour 4, line type 1); the size-ratio edits 2147, 2186 and 2197 add the
/// measure of the text's height and a "%" sample. Nothing for another id or an empty part.
void AddFocusedTextPartFrame(const Dimension2dFeatureBase* dimension, CFeatureSettingPropertyPage* page,
    Feature2dList* list);

/// The callback for FeatureResolver::ResolveFeature that adds a copy of each primitive to the
/// list given as the first user data: 1. The drawing and the second user data are not used.
int AddResolvedFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* list, void* unused);
