#pragma once

// The ids that announce a changed setting through a document's change events; views, display lists, the
// palette and the command line react to the ones that concern them. Values are fixed: hosts listen for them.
enum class VarId : unsigned
{
    // Graphic settings of a document.
    DeltaPick = 1,
    CrossHairSize = 2,
    MinTextHeight = 3,
    BackgroundColour = 4,
    CrossHairColour = 5,
    SelectedColour = 6,
    GridColour = 7,
    // Application settings, sent to every open document.
    MouseCursor = 8,
    OSnap = 9,
    Grips = 10,
    PolyDirMarks = 11,
    DefaultLineWidth = 12,
    DisplayLineWidth = 13,
    LineWidthUnit = 14,
    LineWidthScale = 15,
    MouseWheel = 16,
    // Drawing settings of a document.
    Limits = 101,
    Elevation = 102,
    Thickness = 103,
    LtypeScale = 104,
    PLineWidth = 105,
    Ortho = 110,
    PLineGen = 111,
    InsertVertexOnSnap = 112,
    AngleSystem = 113,
    CurrentUcs = 114,
    UnitSystem = 115,
    Lights = 116,
    AxisNames = 118,
    DynamicInput = 121,
    CurrentDrawing = 122,
    FastTrueType = 123
};
