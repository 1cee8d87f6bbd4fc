// A resolution callback for tests: keeps a copy of every primitive handed over and can stop.
#pragma once

#include "Feature2dBase.h"
#include "FeatureResolver.h"
#include "Polyline2dFeature.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace resolvetest {

// Resolve passes the recorder to FeatureResolver as the first user pointer, and Proc finds its way
// back through it. Index i is the i-th primitive handed over.
class ResolveRecorder {
public:
    // The call (from 0) that answers 0; -1 never stops. Other calls answer `answer`.
    explicit ResolveRecorder(int stopAt = -1, int answer = 1)
        : m_stopAt(stopAt), m_answer(answer) { }

    static int Proc(const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* user1, void* user2)
    {
        auto* self = static_cast<ResolveRecorder*>(user1);
        // The second user pointer must arrive unchanged.
        EXPECT_EQ(user2, self->m_user2);
        self->m_drawings.push_back(drawing);
        // Copied, so that the tests can inspect it after the resolver has returned and whatever
        // became of the original.
        self->m_features.emplace_back(feature->CopyObject(Feature2dBase::CopyWithoutAttributes));
        // Taken after storing, so the stopping call is recorded too: stopAt = 1 leaves two
        // primitives.
        const int call = static_cast<int>(self->m_features.size()) - 1;
        return call == self->m_stopAt ? 0 : self->m_answer;
    }

    int Resolve(const Feature2dBase* feature)
    {
        return FeatureResolver::ResolveFeature(nullptr, feature, Proc, this, m_user2);
    }

    int Count() const { return static_cast<int>(m_features.size()); }
    const Feature2dBase& At(int i) const { return *m_features.at(i); }
    template <class T>
    const T& As(int i) const
    {
        // Check Types() first: a wrong type is reported here, but the reference is still formed
        // from the cast's result.
        const T* f = dynamic_cast<const T*>(m_features.at(i).get());
        EXPECT_NE(f, nullptr) << "primitive " << i;
        return *f;
    }
    std::vector<FeatureType> Types() const
    {
        std::vector<FeatureType> types;
        for (const auto& f : m_features)
            types.push_back(f->GetFeatureType());
        return types;
    }
    void* User2() { return m_user2; }

private:
    int m_stopAt;
    int m_answer;
    // An arbitrary non-null mark. It is compared and not dereferenced.
    void* m_user2 = reinterpret_cast<void*>(0x1234);
    std::vector<const DrawingFeatureBase*> m_drawings;
    std::vector<std::unique_ptr<Feature2dBase>> m_features;
};

inline void ExpectPoints(const TColgp_SequenceOfPnt2d& points, std::initializer_list<gp_Pnt2d> expected,
    double tolerance = 1e-9)
{
    // A wrong length returns here, before the loop could index past the end.
    ASSERT_EQ(points.Length(), static_cast<int>(expected.size()));
    // OCC sequences count from 1.
    int i = 1;
    for (const gp_Pnt2d& p : expected) {
        EXPECT_NEAR(points.Value(i).X(), p.X(), tolerance) << "point " << i;
        EXPECT_NEAR(points.Value(i).Y(), p.Y(), tolerance) << "point " << i;
        ++i;
    }
}

inline void ExpectPoint(const gp_Pnt2d& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.X(), x, tolerance);
    EXPECT_NEAR(p.Y(), y, tolerance);
}

inline TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> list)
{
    TColgp_SequenceOfPnt2d s;
    for (const gp_Pnt2d& p : list)
        s.Append(p);
    return s;
}

} // namespace resolvetest
