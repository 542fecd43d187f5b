#pragma once
#include "commands/create/COperationEditPolyline.h"

#include <memory>

// The editor's two state objects: one works on 3D polylines, the other on 2D polylines.
std::unique_ptr<COperationEditPolyline::IOperationState> MakeEditPolylineState3D(COperationEditPolyline& op);
std::unique_ptr<COperationEditPolyline::IOperationState> MakeEditPolylineState2D(COperationEditPolyline& op);
