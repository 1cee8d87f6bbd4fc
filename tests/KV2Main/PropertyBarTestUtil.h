// Stand-in property objects for the property bar and selection tests: rows read from and
// written to the features of a document.
#pragma once

#include "FeaturePropertyBase.h"

#include <deque>
#include <functional>
#include <map>

class Draw2dDocument;

namespace propertytest {

// Row ids of the stand-ins: kind text, number and colour for every feature; a start point for
// lines, a radius for circles and arcs, a start angle for arcs.
enum : WORD {
    RowKind = 1,
    RowNumber = 2,
    RowColor = 5,
    RowStart = 11,
    RowRadius = 16,
    RowAngle = 18,
};

/// What the stand-in of one record does; shared by the object and its copies.
struct Behaviour {
    int refuse = 0;          // SetRowValue refuses
    int colorLocked = 0;     // the colour row is not editable
    std::deque<int> answers; // CheckNotify's answers in turn, 0 once used up
    int asked = 0;           // CheckNotify calls
    int writes = 0;          // SetRowValue calls
    std::function<void()> duringWrite;
};

class StandInProperty : public FeaturePropertyBase {
    DECLARE_DYNCREATE(StandInProperty)

public:
    StandInProperty();
    StandInProperty(Draw2dDocument* document, long recordId, Behaviour* behaviour);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    int IsShapeProperty() const override { return 1; }
    int IsSameTarget(const FeaturePropertyBase* other) const override;
    void CopyFrom(const FeaturePropertyBase* other) override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;
    int CheckNotify(const NotifyInfoBase* notice) override;

    Draw2dDocument* m_document = nullptr;
    Behaviour* m_behaviour = nullptr;
};

/// A property object of another kind (a layer), with one text row.
class OtherKindProperty : public FeaturePropertyBase {
    DECLARE_DYNCREATE(OtherKindProperty)

public:
    OtherKindProperty();
    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
};

/// Installs a factory of stand-ins for the lifetime of the scope, one behaviour per record.
class StandInFactory {
public:
    StandInFactory();
    ~StandInFactory();
    StandInFactory(const StandInFactory&) = delete;
    StandInFactory& operator=(const StandInFactory&) = delete;

    std::map<long, Behaviour> behaviours;
    int made = 0;
};

} // namespace propertytest
