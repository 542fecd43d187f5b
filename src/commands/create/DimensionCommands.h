#pragma once
#include "commands/create/COperationPointSequence.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/ModelTypes.h"

namespace qor {
class CEnt;
class CLayer;
class CLtype;
} // namespace qor

// Whether a linear dimension of the points a and b placed at q measures along the UCS X axis: q beside the two
// points in x alone gives true, in y alone false; inside or outside both keeps the previous choice.
bool IsLinearDimHorizontal(const krt::geom::CRefSys& ucs, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b,
                           const krt::geom::PNT_3D& q, bool previous);

// The dimension commands: points are picked one after another and the last one places the dimension, shown
// live while it moves; the command ends after one dimension.
class COperationDim : public COperationPointSequence
{
protected:
    using COperationPointSequence::COperationPointSequence;

    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

    struct TTableInfo
    {
        qor::CLayer* layer = nullptr;
        qor::CLtype* ltype = nullptr;
        short colour = 0;
        qor::enumLineWidth width{};
    };
    // The dimension with the current point as its last point.
    virtual krt::Ref<qor::CEnt> MakeDimension(const TTableInfo& info) = 0;
};

// Horizontal or vertical in the UCS, by where the dimension line is placed ("_dimlinear", op 92).
class COperationDimLinear final : public COperationDim
{
public:
    static constexpr long kNumber = 92;
    explicit COperationDimLinear(CQUOR* quor, std::int64_t param = 0);

protected:
    krt::Ref<qor::CEnt> MakeDimension(const TTableInfo& info) override;

private:
    bool m_horizontal = true;
};

// Parallel to the measured points ("_dimaligned", op 93).
class COperationDimAligned final : public COperationDim
{
public:
    static constexpr long kNumber = 93;
    explicit COperationDimAligned(CQUOR* quor, std::int64_t param = 0);

protected:
    krt::Ref<qor::CEnt> MakeDimension(const TTableInfo& info) override;
};

// The angle at a vertex between two points, with the position of the dimension arc ("_dimangular", op 97).
class COperationDimAngular final : public COperationDim
{
public:
    static constexpr long kNumber = 97;
    explicit COperationDimAngular(CQUOR* quor, std::int64_t param = 0);

protected:
    krt::Ref<qor::CEnt> MakeDimension(const TTableInfo& info) override;
};
