#pragma once

#include "platform/geometry/Matrix44.h"

#include <cstdint>

namespace qor {

class CBlock;

// What inserts, fixed inserts, hatches and dimensions share: a block and where it is placed. A block's
// entities are relative to its base point; an insert may repeat the block in an array of cells, each with
// its own matrix (block coordinates to world, row vectors). A fixed insert's block is measured in pixels,
// so its matrices take the view's pixel size. Hatch and dimension blocks are anonymous, at the origin.
class IBlockQuery
{
public:
    virtual ~IBlockQuery() = default;

    virtual CBlock* GetBlock() const = 0;
    // The placement of cell 0: block coordinates to world.
    virtual krt::geom::Matrix44 GetPlacement(double pixelSize = 1.0) const = 0;
    virtual std::uint32_t GetNoCells() const { return 1; }
    virtual krt::geom::Matrix44 GetCellMatrix(std::uint32_t cell, double pixelSize = 1.0) const = 0;
};

} // namespace qor
