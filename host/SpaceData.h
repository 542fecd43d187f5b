#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <string_view>

class CQUOR;
namespace krt {
class CPntCld;
}
namespace qor {
class CEnt;
enum class EntType : std::uint32_t;
} // namespace qor

// What the host gives the point-cloud and triangulation commands to work on: a cloud read from a text file and a
// triangulation made of selected 3D faces, each added to the active drawing as one undo step, and the entity a
// command is started on.
namespace host {

// A cloud of "x y z" lines: three numbers a line, blanks or tabs between them; empty lines are skipped. A line
// that is not three finite numbers refuses the whole text, and its number (from 1) is returned in badLine. Every
// point takes the colour given (0x00BBGGRR).
struct TCloudText
{
    krt::CPntCld* cloud = nullptr; // one reference for the caller; null when refused
    std::uint32_t badLine = 0;
    std::uint32_t points = 0;
};
TCloudText ReadCloudText(std::string_view text, std::uint32_t colour = 0xFFFFFF);

// Reads the file into a new cloud entity of the active drawing, its points in the current layer's colour; false
// with the reason when refused.
bool LoadCloudFile(CQUOR& document, const QString& path, QString& reason);
// One triangulation of the selected 3D faces (a four-cornered face gives two triangles; shared corners are
// shared vertices); false with the reason when nothing is selected that makes one.
bool MakeTrisOfSelectedFaces(CQUOR& document, QString& reason);
// The entity of the kind a command works on: the selected one, else the last one of the active drawing.
qor::CEnt* ChosenEntity(CQUOR& document, qor::EntType type);

} // namespace host
