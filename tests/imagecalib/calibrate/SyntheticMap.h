#pragma once
// A synthetic scanned map for the calibrations: a white sheet with black discs at the nodes of a 100 m grid at map
// coordinates, drawn through a known warp from map coordinates to scan pixels. After a calibration each node must
// be found, in the rectified image, within a pixel of where its map coordinates put it.

#include "platform/geometry/Point.h"
#include "platform/image/CQUORImage.h"

#include <QtGui/QImage>

#include <functional>
#include <vector>

namespace qor::test {

inline constexpr double kEast = 512300.0;
inline constexpr double kNorth = 5012400.0;
inline constexpr double kSpacing = 100.0;
inline constexpr int kNodesX = 4; // nodes along X: three squares
inline constexpr int kNodesY = 3; // nodes along Y: two squares

// Map coordinates to scan pixel (column, row; rows grow downwards).
using Warp = std::function<krt::geom::PNT_2D(const krt::geom::PNT_2D& map)>;

inline krt::geom::PNT_2D Node(int i, int j)
{
    return {kEast + kSpacing * i, kNorth + kSpacing * j};
}

inline std::vector<krt::geom::PNT_2D> Nodes()
{
    std::vector<krt::geom::PNT_2D> nodes;
    for (int i = 0; i < kNodesX; ++i)
        for (int j = 0; j < kNodesY; ++j)
            nodes.push_back(Node(i, j));
    return nodes;
}

// The scan: width x height pixels, 24 bits.
QImage DrawScan(const Warp& warp, int width, int height);

// The centre of the dark blob nearest the pixel, searched within `radius` pixels; false when there is none.
bool FindMark(const QImage& image, const krt::geom::PNT_2D& near, int radius, krt::geom::PNT_2D& centre);

// How far the node lies, in pixels of the image (column, row), from where the image's placement puts its map
// coordinates; large when it cannot be found.
krt::geom::PNT_2D MarkOffset(const CQUORImage& image, const krt::geom::PNT_2D& map);

} // namespace qor::test
