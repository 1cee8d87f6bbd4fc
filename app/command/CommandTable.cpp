/*
 * Leads from a menu command id, or from a command kind, to the row naming the class to run. The
 * UTF-8 source rows are converted once into lasting code page 932 copies, and the id map holds
 * bare pointers to those copies. The lookups by id and by kind do not fill the map themselves, so
 * FillIdMap must run before they can find the program's rows. Several ids may share a class and
 * differ by kind: 57643 and 57644 both name UndoCommand, with kinds 450 and 451. Kind 171 has no
 * command id and lives in a list of its own.
 */
#include "CommandTable.h"

#include "Cp932.h"
#include "DrawCommandClasses.h"

#include <deque>
#include <string>

namespace {

// The rows with their names in UTF-8; the map's rows carry them in code page 932.
const CommandTableEntry kRows[CommandTable::RowCount] = {
    {33402, 1, "点", "PointMarker2dCommand"},
    {33403, 2, "相対点", "RelativePointMarker2dCommand"},
    {33404, 3, "交点", "IntersectionPointMarker2dCommand"},
    {33405, 4, "分割点", "DivisionPointMarker2dCommand"},
    {33412, 10, "線分", "Line2dCommand"},
    {33413, 12, "垂直線", "HorizontalVerticalLine2dCommand"},
    {33414, 11, "水平線", "HorizontalVerticalLine2dCommand"},
    {33415, 13, "水平垂直線", "HorizontalVerticalLine2dCommand"},
    {33416, 18, "平行線", "ParallelLine2dCommand"},
    {33417, 14, "垂線", "PerpendicularLine2dCommand"},
    {33418, 15, "接線", "TangentLine2dCommand"},
    {33419, 16, "2 図形接線", "Tangent2Line2dCommand"},
    {33420, 17, "角度線", "AngledLine2dCommand"},
    {33432, 30, "連続線", "Polyline2dCommand"},
    {33433, 31, "四角形", "Rectangle2dCommand"},
    {33434, 32, "正多角形", "Polygon2dCommand"},
    {33435, 19, "多重線", "MultiLine2dCommand"},
    {33442, 60, "円", "Circle2dCommand"},
    {33443, 61, "2 点円", "CircleOf2Point2dCommand"},
    {33444, 62, "3 点円", "CircleOf3Point2dCommand"},
    {33445, 63, "1 図形接円", "CircleOfTangent2dCommand"},
    {33446, 64, "2 図形接円", "CircleOf2Tangent2dCommand"},
    {33447, 65, "3 図形接円", "CircleOf3Tangent2dCommand"},
    {33462, 80, "円弧", "Arc2dCommand"},
    {33463, 81, "2 点円弧", "ArcOf2Point2dCommand"},
    {33464, 82, "3 点円弧", "ArcOf3Point2dCommand"},
    {33465, 83, "1 図形接円弧", "ArcOfTangent2dCommand"},
    {33466, 84, "2 図形接円弧", "ArcOf2Tangent2dCommand"},
    {33467, 85, "3 図形接円弧", "ArcOf3Tangent2dCommand"},
    {33482, 100, "楕円", "Ellipse2dCommand"},
    {33492, 101, "楕円弧", "EllipseArc2dCommand"},
    {33502, 50, "B スプライン曲線 (制御点)", "BSplineCurve2dCommand"},
    {33503, 51, "B スプライン曲線 (通過点)", "BSplineCurve2dCommand"},
    {33512, 110, "文字", "Text2dCommand"},
    {33513, 111, "文章", "Text2dCommand"},
    {33522, 40, "無限線", "InfiniteLine2dCommand"},
    {33523, 41, "半無限線", "InfiniteLine2dCommand"},
    {33532, 120, "引き出し線", "Lead2dCommand"},
    {33542, 130, "バルーン", "Balloon2dCommand"},
    {33552, 150, "長さ寸法", "LinearDimension2dCommand"},
    {33553, 151, "水平寸法", "LinearDimension2dCommand"},
    {33554, 152, "垂直寸法", "LinearDimension2dCommand"},
    {33555, 153, "平行寸法", "LinearDimension2dCommand"},
    {33556, 154, "半径寸法", "RadiusDimension2dCommand"},
    {33557, 155, "直径寸法", "DiameterDimension2dCommand"},
    {33558, 156, "角度寸法", "AngularDimension2dCommand"},
    {33559, 157, "円弧寸法", "ArcDimension2dCommand"},
    {33572, 140, "ハッチング", "Hatch2dCommand"},
    {33573, 141, "中抜きハッチング", "Hatch2dCommand"},
    {33574, 142, "図形ユーザ定義ハッチングの登録", "HatchPattern2dCommand"},
    {33602, 160, "作図グループ化", "DrawGroup2dCommand"},
    {33603, 161, "作図グループ解除", "DrawGroup2dCommand"},
    {33612, 181, "作図部品配置", "DrawComponent2dCommand"},
    {33613, 180, "作図部品テーブルへ登録", "DrawComponentRegisterCommand"},
    {33622, 190, "イメージ配置", "Image2dCommand"},
    {57856, 200, "オブジェクト", "OleObject2dCommand"},
    {33723, 302, "移動", "Move2dCommand"},
    {33724, 320, "複写", "Move2dCommand"},
    {33725, 300, "回転", "Move2dCommand"},
    {33726, 301, "拡大縮小", "Move2dCommand"},
    {33727, 303, "回転移動", "Move2dCommand"},
    {33728, 304, "倍率移動", "Move2dCommand"},
    {33729, 305, "倍率回転移動", "Move2dCommand"},
    {33730, 306, "切り取り移動", "MoveCut2dCommand"},
    {33731, 307, "鏡像移動", "MoveMirror2dCommand"},
    {33732, 321, "回転複写", "Move2dCommand"},
    {33733, 322, "倍率複写", "Move2dCommand"},
    {33734, 323, "倍率回転複写", "Move2dCommand"},
    {33735, 324, "切り取り複写", "MoveCut2dCommand"},
    {33736, 325, "鏡像複写", "MoveMirror2dCommand"},
    {33737, 326, "矩形配列複写", "RectangleArrangeCopy2dCommand"},
    {33738, 327, "回転配列複写", "RotateArrangeCopy2dCommand"},
    {57632, 340, "削除", "Delete2dCommand"},
    {33753, 350, "トリム", "Trim2dCommand"},
    {33754, 351, "矩形範囲トリム", "Trim2dCommand"},
    {33755, 352, "円範囲トリム", "Trim2dCommand"},
    {33763, 360, "丸め (フィレット", "Fillet2dCommand"},
    {33764, 361, "面取り", "Chamfer2dCommand"},
    {33773, 370, "ストレッチ", "Stretch2dCommand"},
    {33774, 380, "オフセット", "Offset2dCommand"},
    {33775, 400, "包絡", "AroundCatcher2dCommand"},
    {33776, 390, "線調整", "Adjust2dCommand"},
    {33783, 410, "文字編集", "TextEdit2dCommand"},
    {33793, 440, "分解", "Resolve2dCommand"},
    {33794, 441, "連続線を線に分解", "ResolvePolyline2dCommand"},
    {57643, 450, "元に戻す", "UndoCommand"},
    {57644, 451, "やり直し", "UndoCommand"},
    {57635, 460, "切り取り", "ClipboardCopy2dCommand"},
    {57634, 461, "コピー", "ClipboardCopy2dCommand"},
    {57637, 462, "貼り付け", "ClipboardPaste2dCommand"},
    {57639, 463, "形式を選択して貼り付け", "ClipboardPaste2dCommand"},
    {33823, 420, "図形変更", "ChangeFeatureSetting2dCommand"},
    {33824, 421, "一般図形変更", "ChangeFeatureSetting2dCommand"},
    {33825, 422, "点変更", "ChangeFeatureSetting2dCommand"},
    {33826, 423, "文字変更", "ChangeFeatureSetting2dCommand"},
    {33827, 424, "引き出し線変更", "ChangeFeatureSetting2dCommand"},
    {33828, 425, "バルーン変更", "ChangeFeatureSetting2dCommand"},
    {33829, 426, "寸法変更", "ChangeFeatureSetting2dCommand"},
    {33830, 427, "ハッチング変更", "ChangeFeatureSetting2dCommand"},
    {33831, 428, "イメージ変更", "ChangeImageFeatureSetting2dCommand"},
    {33832, 429, "オブジェクト変更", "ChangeOleObjectFeatureSetting2dCommand"},
    {33843, 430, "図形から設定を取得", "SaveFeatureSetting2dCommand"},
    {33844, 431, "図形の設定をコピー", "CopyFeatureSetting2dCommand"},
    {34631, 606, "一般図形設定", "FeatureSettingCommand"},
    {34632, 600, "点設定", "FeatureSettingCommand"},
    {34633, 601, "文字設定", "FeatureSettingCommand"},
    {34634, 602, "引き出し線設定", "FeatureSettingCommand"},
    {34635, 603, "バルーン設定", "FeatureSettingCommand"},
    {34636, 604, "寸法設定", "FeatureSettingCommand"},
    {34637, 605, "ハッチング設定", "FeatureSettingCommand"},
    {34638, 611, "グリッド", "GridSettingCommand"},
    {34639, 610, "グリッドの有効/無効", "GridSettingCommand"},
    {34132, 613, "条件選択", "SelectionFilterCommand"},
    {34131, 612, "条件選択の有効/無効", "SelectionFilterCommand"},
    {34640, 620, "色テーブル設定", "ColorSettingCommand"},
    {34641, 621, "線種テーブル設定", "LineTypeSettingCommand"},
    {34642, 622, "線幅テーブル設定", "LineWidthSettingCommand"},
    {34665, 623, "ユーザ定義ハッチング設定", "HatchPatternSettingCommand"},
    {34643, 630, "図面設定", "DrawSettingCommand"},
    {34644, 640, "オプション", "OptionsCommand"},
    {34645, 641, "スナップのオプション設定", "OptionsCommand"},
    {34328, 170, "部分図追加", "Drawing2dCommand"},
    {34732, 500, "座標測定", "MeasureCoordinates2dCommand"},
    {34733, 501, "長さ測定", "MeasureLength2dCommand"},
    {34734, 502, "角度測定", "MeasureAngle2dCommand"},
    {34735, 503, "面積測定", "MeasureArea2dCommand"},
    {33632, 650, "属性", "Attribute2dCommand"},
    {37306, 660, "座標を画面から指定", "PropertyEdit2dCommand"},
    {37307, 661, "長さを画面から指定", "PropertyEdit2dCommand"},
    {37308, 662, "角度を画面から指定", "PropertyEdit2dCommand"},
    {37316, 670, "印刷範囲を指定", "PrintRangeSettingCommand"},
};

// The map is built on the first call, so it can be used whatever the order in which other static
// objects start up. Its values are untyped pointers to CommandTableEntry that it does not own.
CMapWordToPtr& IdMap()
{
    static CMapWordToPtr map;
    return map;
}

// Kinds started by kind alone, outside the id map: the part-drawing deletion of 34329.
const CommandTableEntry kKindOnlyRows[] = {
    {0, 171, "部分図削除", "Drawing2dCommand"},
};

// Each row points into the text of a string in names, and the id map points at the rows. Both
// containers are deques because appending to a deque does not move the elements already there.
// With a vector, growth would leave those pointers dangling.
struct Cp932Rows {
    std::deque<std::string> names;
    std::deque<CommandTableEntry> rows;
};

// This storage is separate from the map, so emptying the map leaves the converted rows and their
// addresses intact.
Cp932Rows& Converted()
{
    static Cp932Rows rows;
    return rows;
}

} // namespace

namespace CommandTable {

void FillIdMap()
{
    LinkDrawCommandClasses();
    CMapWordToPtr& map = IdMap();
    // Any entry at all counts as filled. Rows that AddRow put in therefore survive a repeated
    // call, and nothing is entered twice.
    if (!map.IsEmpty())
        return;
    Cp932Rows& converted = Converted();
    // The conversion runs only the first time. A refill after EmptyIdMap reuses the same rows, so
    // row pointers handed out earlier stay good.
    if (converted.rows.empty()) {
        // The loop covers all RowCount slots of the source array. RowCount must be kept equal to
        // the number of rows written there, since a slot without a row would be zeroed and would
        // reach the conversion with a null name.
        for (const CommandTableEntry& row : kRows) {
            // The name has to be stored before its row is built, because the row takes the address
            // of the stored text and not of the temporary string. The class name needs no such
            // copy: it is a literal that lasts as long as the program.
            converted.names.push_back(CStringFromUtf8(row.displayName).str());
            converted.rows.push_back({row.commandId, row.kind, converted.names.back().c_str(), row.className});
        }
    }
    // The reference is not const because the map stores plain void pointers. The ids of the table
    // fit the 16-bit key, the largest being 57856.
    for (CommandTableEntry& row : converted.rows)
        map.SetAt(static_cast<WORD>(row.commandId), &row);
}

void EmptyIdMap()
{
    // Only the pointers are dropped, no row is deleted. Afterwards FindById and FindByKind return
    // null until the map is filled again, and rows that came from AddRow have to be added anew.
    IdMap().RemoveAll();
}

int GetIdMapCount()
{
    return static_cast<int>(IdMap().GetCount());
}

const CommandTableEntry* FindById(UINT commandId)
{
    // The key is 16 bits wide, so a larger id must be turned away before the cast. Otherwise
    // 98938, which is 65536 + 33402, would be cut to 33402 and find the row of the point command.
    if (commandId > 0xFFFF)
        return nullptr;
    void* row = nullptr;
    if (!IdMap().Lookup(static_cast<WORD>(commandId), row))
        return nullptr;
    return static_cast<const CommandTableEntry*>(row);
}

// The map is keyed by id, so a kind is found only by visiting the entries one after another. The
// order of the walk does not matter, because the kinds in the table are distinct and AddRow
// refuses a kind that is already there. Kind 12, for example, leads to the row of id 33413.
const CommandTableEntry* FindByKind(int kind)
{
    const CMapWordToPtr& map = IdMap();
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        WORD id = 0;
        void* row = nullptr;
        map.GetNextAssoc(pos, id, row);
        const auto* entry = static_cast<const CommandTableEntry*>(row);
        if (entry->kind == kind)
            return entry;
    }
    return nullptr;
}

// Works without the id map, so it needs no FillIdMap beforehand. For kind 171 it returns a row
// whose command id is 0. That id is a filler and cannot be used to find the row again through
// FindById.
const CommandTableEntry* FindKindOnlyRow(int kind)
{
    LinkDrawCommandClasses();
    // The lambda runs once, on the first call, and later calls search the finished list. The
    // returned pointer stays valid because the list is static and never changes.
    static const std::deque<CommandTableEntry> rows = [] {
        // The names must be static too: the rows keep pointers to their text after the lambda has
        // returned.
        static std::deque<std::string> names;
        std::deque<CommandTableEntry> converted;
        for (const CommandTableEntry& row : kKindOnlyRows) {
            names.push_back(CStringFromUtf8(row.displayName).str());
            converted.push_back({row.commandId, row.kind, names.back().c_str(), row.className});
        }
        return converted;
    }();
    for (const CommandTableEntry& row : rows) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

int AddRow(const CommandTableEntry* row)
{
    // Filling comes first for two reasons. The new row is then checked against the program's own
    // ids and kinds, and a lone added row cannot make the map look filled, which would keep the
    // program's rows out of it.
    FillIdMap();
    // The null test must stay in front, as the later tests read the row. A row with the new id
    // 40000 but kind 1 is refused, because the row of id 33402 already has that kind.
    if (row == nullptr || row->commandId > 0xFFFF || FindById(row->commandId) != nullptr || FindByKind(row->kind) != nullptr)
        return 0;
    // The const is cast away only to fit the map's void pointer; the lookups hand the row out as
    // const again. The row itself is stored, not a copy.
    IdMap().SetAt(static_cast<WORD>(row->commandId), const_cast<CommandTableEntry*>(row));
    return 1;
}

} // namespace CommandTable
