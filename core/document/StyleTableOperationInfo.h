// The records of a replaced colour, line-type or line-width table.
#pragma once

#include "ColorFeatureTable.h"
#include "LineDisplayModes.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "OperationInfoBase.h"

/// A copy of the document's colour table before it was replaced. Undo and redo exchange it
/// with the document's table; 0, with the copy kept, when the document refuses it.
class ColorTableOperationInfo : public OperationInfoBase {
    DECLARE_DYNCREATE(ColorTableOperationInfo)
public:
    ColorTableOperationInfo();
    ~ColorTableOperationInfo() override;
    ColorTableOperationInfo& operator=(const ColorTableOperationInfo& other)
    {
        OperationInfoBase::operator=(other);
        return *this;
    }

    void SetTableOperation(const ColorFeatureTable& table);

    int Undo(Draw2dDocument* document) override;
    int Redo(Draw2dDocument* document) override;
    void Copy(const OperationInfoBase* other) override;

    const ColorFeatureTable& GetTable() const { return m_table; }

protected:
    int Exchange(Draw2dDocument* document);

    ColorFeatureTable m_table;
};

/// A copy of the document's line-type table before it was replaced, with the link mode and
/// the standard line width of that moment, which undo and redo exchange with it.
class LineTypeTableOperationInfo : public OperationInfoBase {
    DECLARE_DYNCREATE(LineTypeTableOperationInfo)
public:
    LineTypeTableOperationInfo();
    ~LineTypeTableOperationInfo() override;
    LineTypeTableOperationInfo& operator=(const LineTypeTableOperationInfo& other)
    {
        OperationInfoBase::operator=(other);
        return *this;
    }

    void SetTableOperation(const LineTypeFeatureTable& table, LinePitchProportionalMode linkMode,
        double standardWidth);

    /// 0, changing nothing, when the stored table or width would be refused.
    int Undo(Draw2dDocument* document) override;
    int Redo(Draw2dDocument* document) override;
    void Copy(const OperationInfoBase* other) override;

    const LineTypeFeatureTable& GetTable() const { return m_table; }
    int GetLinkMode() const { return m_linkMode; }
    double GetStandardWidth() const { return m_standardWidth; }

protected:
    int Exchange(Draw2dDocument* document);

    LineTypeFeatureTable m_table;
    int m_linkMode;
    double m_standardWidth;
};

/// A copy of the document's line-width table before it was replaced.
class LineWidthTableOperationInfo : public OperationInfoBase {
    DECLARE_DYNCREATE(LineWidthTableOperationInfo)
public:
    LineWidthTableOperationInfo();
    ~LineWidthTableOperationInfo() override;
    LineWidthTableOperationInfo& operator=(const LineWidthTableOperationInfo& other)
    {
        OperationInfoBase::operator=(other);
        return *this;
    }

    void SetTableOperation(const LineWidthFeatureTable& table);

    int Undo(Draw2dDocument* document) override;
    int Redo(Draw2dDocument* document) override;
    void Copy(const OperationInfoBase* other) override;

    const LineWidthFeatureTable& GetTable() const { return m_table; }

protected:
    int Exchange(Draw2dDocument* document);

    LineWidthFeatureTable m_table;
};
