/*
 * Gives grip tests a fresh model per test and a way to compare grip positions. A test makes an
 * entity in the shared data, PositionsOf runs the grips producer on it through GripsOf, and
 * SamePositions checks the points in order, using Near to compare and the stream operator to
 * report.
 */
#pragma once

#include <gtest/gtest.h>

#include "operations/grips/CConcreteGripsProducer.h"
#include "operations/grips/IGrip.h"
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "support/ModelEntities.h"

#include <memory>
#include <ostream>
#include <vector>

namespace krt::geom {
// Lives in the point's own namespace so that argument-dependent lookup finds it when SamePositions
// streams a point.
inline std::ostream& operator<<(std::ostream& out, const PNT_3D& p)
{
    return out << '(' << p.x << ", " << p.y << ", " << p.z << ')';
}
} // namespace krt::geom

namespace grips::test {

using krt::geom::PNT_3D;

// The tolerance is inclusive and applies per axis, not to the distance. A NaN coordinate is near
// nothing, and neither are two equal infinities, as their difference is NaN.
inline bool Near(const PNT_3D& a, const PNT_3D& b, double tolerance = 1e-9)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

// A document without views: the grips of its entities, made the way the handler makes them.
class GripsTest : public ::testing::Test
{
public:
    GripsTest() : data(qor::CData::Create("Grafica", qor::CQuorSourceEvent::Create().get(), nullptr, nullptr)) {}

    template <class T>
    krt::Ref<T> Make()
    {
        return qor::test::MakeEnt<T>(*data);
    }

    std::vector<std::unique_ptr<IGrip>> GripsOf(qor::CEnt& ent)
    {
        qor::CEntCollection ents;
        ents.Add(&ent);
        std::vector<std::unique_ptr<IGrip>> grips;
        CConcreteGripsProducer::ProduceGrips(*data->GetObjectFactory(), ents, 100000, grips);
        return grips;
    }

    std::vector<PNT_3D> PositionsOf(qor::CEnt& ent)
    {
        std::vector<PNT_3D> positions;
        for (const std::unique_ptr<IGrip>& grip : GripsOf(ent)) {
            PNT_3D pos;
            positions.push_back(grip->GetPos(pos));
        }
        return positions;
    }

    static ::testing::AssertionResult SamePositions(const std::vector<PNT_3D>& actual,
                                                    const std::vector<PNT_3D>& expected)
    {
        // Checked first, so that the loop can index both lists by the same i.
        if (actual.size() != expected.size())
            return ::testing::AssertionFailure() << actual.size() << " grips, expected " << expected.size();
        // Order counts: the same two distinct points swapped fail at grip 0.
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (!Near(actual[i], expected[i], 1e-6))
                return ::testing::AssertionFailure()
                       << "grip " << i << " at " << actual[i] << ", expected " << expected[i];
        return ::testing::AssertionSuccess();
    }

    krt::Ref<qor::CData> data;
};

} // namespace grips::test
