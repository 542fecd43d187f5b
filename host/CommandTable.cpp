/*
 * Holds the host's commands in one constant table and answers questions about it. A row is either
 * a library command, known by its number, or a host action, known by its Action; both kinds become
 * 32-bit command ids in two separate ranges, which menus, toolbars and typed words share. The
 * lookups go from an id back to a number or an action, and from there to the row.
 * RegisterTypedCommands hands the same rows to the library, so a new row in the table takes part
 * in all of this.
 */
#include "CommandTable.h"

#include <core/CQUOR.h>
#include <core/CQUORCommandTableGenerator.h>

#include <algorithm>
#include <vector>

namespace host {

namespace {

using M = Menu;
using A = Action;
// Fills the number column of each host row. It is a marker and not a command number, so a search
// by number has to rule it out.
constexpr long kHost = CommandRow::kNoNumber;
// The zero value of Action, carried by the library rows. ActionOfCommandId refuses the id at this
// position, so it never comes back as an action.
constexpr A kNone = A{};

// A library command: its menu, submenu, number, label, icon and shortcut.
constexpr CommandRow Lib(M menu, const char* submenu, long number, const char* label, const char* icon = nullptr,
                         const char* shortcut = nullptr, bool separatorBefore = false)
{
    // The typed word stays null because library commands take their typed names from the library's
    // own table, where TypedNameOf looks them up.
    return {menu, submenu, number, kNone, label, icon, shortcut, nullptr, separatorBefore};
}
// Here the typed word stands between the shortcut and the separator flag, so a host row with a
// separator needs one argument more than a library row does.
constexpr CommandRow Host(M menu, const char* submenu, A action, const char* label, const char* icon = nullptr,
                          const char* shortcut = nullptr, const char* typed = nullptr, bool separatorBefore = false)
{
    return {menu, submenu, kHost, action, label, icon, shortcut, typed, separatorBefore};
}

// Submenu titles are constants so that the rows of one submenu carry the same text. As in Qt, the
// letter after & is the one that opens the entry from the keyboard.
constexpr const char* kCircle = "C&erchio";
constexpr const char* kArc = "&Arco";
constexpr const char* kPolyline = "P&olilinea";
constexpr const char* kZoom = "&Zoom";
constexpr const char* kPan = "&Panoramica";
constexpr const char* kPreset = "&Viste predefinite";
constexpr const char* kShade = "O&mbreggiatura";
constexpr const char* kOrthoUcs = "UCS &ortogonale";
constexpr const char* kNewUcs = "&Nuovo UCS";
constexpr const char* kAttributes = "Attri&buti";
constexpr const char* kSnap = "Snap ad oggetto si&ngolo";
constexpr const char* kDigitizer = "Ta&voletta";
constexpr const char* kPrint = "S&tampa";
constexpr const char* kWindows = "Fin&estre";
constexpr const char* kClouds = "N&uvole e triangolazioni";

// The functions below read the table from top to bottom and the lookups return the first match.
// Each library number appears in one row only, and has to, since a second row with the same number
// would never be found by FindRow and would be registered twice. Being constant data with static
// storage, the rows can be handed out by pointer and span for as long as the process runs.
constexpr CommandRow kRows[] = {
    // --- file
    Host(M::File, nullptr, A::New, "&Nuovo", "new", "Ctrl+N"),
    Host(M::File, nullptr, A::Open, "&Apri...", "open", "Ctrl+O"),
    Host(M::File, nullptr, A::Import, "&Importa...", "import"),
    Host(M::File, nullptr, A::Save, "&Salva", "save", "Ctrl+S", nullptr, true),
    Host(M::File, nullptr, A::SaveAs, "Salva &con nome...", nullptr, "Ctrl+Shift+S"),
    Host(M::File, nullptr, A::SaveSelection, "Salva la se&lezione...", nullptr),
    Host(M::File, nullptr, A::ExportPicture, "Es&porta la vista come immagine...", nullptr, nullptr, nullptr, true),
    Host(M::File, kPrint, A::PrintPreview, "&Anteprima di stampa...", "print", "Ctrl+P"),
    Host(M::File, kPrint, A::PrintPdf, "Stampa su &PDF..."),
    Host(M::File, kPrint, A::PaperPanel, "&Foglio di stampa"),
    Host(M::File, nullptr, A::Close, "C&hiudi", nullptr, "Ctrl+W", nullptr, true),
    Host(M::File, nullptr, A::Quit, "&Esci", nullptr, "Ctrl+Q"),

    // --- edit
    Host(M::Edit, nullptr, A::Undo, "&Annulla", "undo", "Ctrl+Z"),
    Host(M::Edit, nullptr, A::Redo, "&Ripeti", "redo", "Ctrl+Y"),
    Host(M::Edit, nullptr, A::QuickSelect, "Selezione rapi&da...", nullptr, nullptr, nullptr, true),
    Lib(M::Edit, nullptr, 156, "&Incolla", "paste", "Ctrl+V", true),
    Lib(M::Edit, nullptr, 49, "&Seleziona", nullptr, nullptr, true),
    Lib(M::Edit, nullptr, 30, "&Proprietà"),
    Lib(M::Edit, nullptr, 138, "&Corrispondenza proprietà"),

    // --- view
    Lib(M::View, nullptr, 102, "&Ridisegna"),
    Lib(M::View, nullptr, 139, "Ri&genera"),
    Lib(M::View, kZoom, 19, "&Finestra", "zoomwin"),
    Lib(M::View, kZoom, 23, "&Estensioni", "zoomext"),
    Lib(M::View, kZoom, 22, "&Tutto"),
    Lib(M::View, kZoom, 24, "&Precedente"),
    Lib(M::View, kZoom, 21, "Tempo &reale"),
    Lib(M::View, kZoom, 103, "&Avvicina", "zoomin"),
    Lib(M::View, kZoom, 104, "A&llontana", "zoomout"),
    Lib(M::View, kPan, 18, "&Panoramica", "pan"),
    Lib(M::View, kPan, 20, "Tempo &reale"),
    Lib(M::View, kPan, 105, "&Sinistra"),
    Lib(M::View, kPan, 106, "&Destra"),
    Lib(M::View, kPan, 107, "S&u"),
    Lib(M::View, kPan, 108, "&Giù"),
    Lib(M::View, nullptr, 66, "&Orbita 3D"),
    Lib(M::View, kPreset, 109, "Supe&riore"),
    Lib(M::View, kPreset, 110, "&Inferiore"),
    Lib(M::View, kPreset, 111, "Sinis&tra"),
    Lib(M::View, kPreset, 112, "&Destra"),
    Lib(M::View, kPreset, 113, "&Anteriore"),
    Lib(M::View, kPreset, 114, "&Posteriore"),
    Lib(M::View, kPreset, 115, "Isometrica &SO", nullptr, nullptr, true),
    Lib(M::View, kPreset, 116, "Isometrica S&E"),
    Lib(M::View, kPreset, 117, "Isometrica &NE"),
    Lib(M::View, kPreset, 118, "Isometrica N&O"),
    Lib(M::View, kPreset, 119, "Pianta dell'&UCS corrente", nullptr, nullptr, true),
    Lib(M::View, kShade, 120, "&Fil di ferro 2D"),
    Lib(M::View, kShade, 121, "&Piatta"),
    Lib(M::View, kShade, 122, "&Gouraud"),
    Lib(M::View, nullptr, 77, "Mostra la gra&fica", nullptr, nullptr, true),
    Lib(M::View, nullptr, 78, "&Nascondi la grafica"),
    Host(M::View, nullptr, A::NorthOriented, "Orientamento a nor&d", "north", nullptr, nullptr, true),
    Host(M::View, kWindows, A::CommandLine, "Riga di &comando"),
    Host(M::View, kWindows, A::Palette, "&Palette delle proprietà"),
    Host(M::View, kWindows, A::DetailView, "Vista di &dettaglio"),

    // --- draw
    Lib(M::Draw, nullptr, 1, "&Punto", "point"),
    Lib(M::Draw, nullptr, 2, "&Linea", "line"),
    Lib(M::Draw, nullptr, 62, "Li&nee parallele"),
    Lib(M::Draw, nullptr, 11, "&Rettangolo", "rect"),
    Lib(M::Draw, nullptr, 12, "Parallelo&gramma"),
    Lib(M::Draw, kCircle, 3, "Centro, &raggio", "circle"),
    Lib(M::Draw, kCircle, 4, "Centro, &diametro"),
    Lib(M::Draw, kCircle, 5, "&2 punti"),
    Lib(M::Draw, kCircle, 6, "&3 punti nell'UCS"),
    Lib(M::Draw, kCircle, 80, "3 punti nel loro &piano"),
    Lib(M::Draw, kCircle, 7, "&Tangente, tangente, raggio"),
    Lib(M::Draw, kArc, 8, "&Centro, inizio, fine", "arc"),
    Lib(M::Draw, kArc, 9, "Centro, inizio, &diametro"),
    Lib(M::Draw, kArc, 10, "&3 punti nell'UCS"),
    Lib(M::Draw, kArc, 81, "3 punti nel loro &piano"),
    Lib(M::Draw, kPolyline, 74, "Polilinea &2D", "pline"),
    Lib(M::Draw, kPolyline, 14, "Polilinea &3D"),
    Lib(M::Draw, kPolyline, 83, "&Squadrata"),
    Lib(M::Draw, kPolyline, 84, "Squadrata 3&D"),
    Lib(M::Draw, nullptr, 15, "&Testo", "text", nullptr, true),
    Lib(M::Draw, nullptr, 16, "&Definizione di attributo"),
    Lib(M::Draw, nullptr, 17, "&Inserisci blocco"),
    Lib(M::Draw, nullptr, 31, "Crea &blocco"),
    Lib(M::Draw, nullptr, 46, "Tratteggio s&u poligono", "hatch", nullptr, true),
    Lib(M::Draw, nullptr, 47, "Tratteggio per &contorno"),

    // --- dimensions
    Lib(M::Dimension, nullptr, 92, "&Lineare"),
    Lib(M::Dimension, nullptr, 93, "&Allineata"),
    Lib(M::Dimension, nullptr, 97, "A&ngolare"),
    Lib(M::Dimension, nullptr, 91, "&Stili di quota...", nullptr, nullptr, true),

    // --- modify
    Lib(M::Modify, nullptr, 35, "&Cancella", "erase"),
    Lib(M::Modify, nullptr, 36, "C&opia", "copy"),
    Lib(M::Modify, nullptr, 37, "&Sposta", "move"),
    Lib(M::Modify, nullptr, 39, "&Ruota", "rotate"),
    Lib(M::Modify, nullptr, 38, "Sc&ala", "scale"),
    Lib(M::Modify, nullptr, 152, "S&pecchio", "mirror"),
    Lib(M::Modify, nullptr, 153, "Specc&hia i testi"),
    Lib(M::Modify, nullptr, 44, "O&ffset", "offset", nullptr, true),
    Lib(M::Modify, nullptr, 41, "&Taglia", "trim"),
    Lib(M::Modify, nullptr, 40, "&Estendi", "extend"),
    Lib(M::Modify, nullptr, 42, "Spe&zza"),
    Lib(M::Modify, nullptr, 99, "Raccor&da", "fillet"),
    Lib(M::Modify, nullptr, 43, "C&ima"),
    Lib(M::Modify, nullptr, 45, "Esp&lodi", nullptr, nullptr, true),
    Lib(M::Modify, nullptr, 32, "&Modifica polilinea"),
    Lib(M::Modify, nullptr, 88, "I&nverti la direzione della polilinea"),
    Lib(M::Modify, nullptr, 48, "Modifica tratte&ggio"),
    Lib(M::Modify, kAttributes, 33, "&Modifica"),
    Lib(M::Modify, kAttributes, 34, "&Sposta"),
    Lib(M::Modify, kAttributes, 86, "&Ruota"),
    Lib(M::Modify, nullptr, 100, "Adattamento &2D", nullptr, nullptr, true),
    Lib(M::Modify, nullptr, 137, "Ele&vazione"),
    Host(M::Modify, kClouds, A::LoadCloud, "&Carica nuvola di punti..."),
    Host(M::Modify, kClouds, A::MakeTriangulation, "&Triangolazione delle facce 3D selezionate"),
    Lib(M::Modify, kClouds, 157, "Cancella punti della &nuvola", nullptr, nullptr, true),
    Lib(M::Modify, kClouds, 158, "Cancella t&riangoli"),

    // --- layers
    Lib(M::Layer, nullptr, 27, "&Gestione layer...", "layer"),
    Lib(M::Layer, nullptr, 142, "Rendi &corrente il layer dell'oggetto", nullptr, nullptr, true),
    Lib(M::Layer, nullptr, 143, "&Isola"),
    Lib(M::Layer, nullptr, 144, "&Annulla l'isolamento"),
    Lib(M::Layer, nullptr, 145, "&Spegni"),
    Lib(M::Layer, nullptr, 146, "Acce&ndi tutti"),
    Lib(M::Layer, nullptr, 147, "Cong&ela"),
    Lib(M::Layer, nullptr, 148, "Sc&ongela tutti"),
    Lib(M::Layer, nullptr, 149, "&Blocca"),
    Lib(M::Layer, nullptr, 150, "Sb&locca"),
    Lib(M::Layer, nullptr, 155, "Gestione s&trati grafici...", nullptr, nullptr, true),

    // --- user coordinate systems
    Lib(M::Ucs, nullptr, 73, "&Gestione UCS..."),
    Lib(M::Ucs, kNewUcs, 67, "&3 punti"),
    Lib(M::Ucs, kNewUcs, 68, "Asse &Z"),
    Lib(M::Ucs, kNewUcs, 69, "&Origine"),
    Lib(M::Ucs, kNewUcs, 70, "Rotazione attorno a &X"),
    Lib(M::Ucs, kNewUcs, 71, "Rotazione attorno a &Y"),
    Lib(M::Ucs, kNewUcs, 72, "&Rotazione attorno a Z"),
    Lib(M::Ucs, kNewUcs, 98, "Direzione &verticale"),
    Lib(M::Ucs, kNewUcs, 136, "&Dalla vista"),
    Lib(M::Ucs, kOrthoUcs, 130, "&Superiore"),
    Lib(M::Ucs, kOrthoUcs, 131, "&Inferiore"),
    Lib(M::Ucs, kOrthoUcs, 132, "Sinis&tra"),
    Lib(M::Ucs, kOrthoUcs, 133, "&Destra"),
    Lib(M::Ucs, kOrthoUcs, 134, "&Anteriore"),
    Lib(M::Ucs, kOrthoUcs, 135, "&Posteriore"),

    // --- format
    Lib(M::Format, nullptr, 25, "&Colore..."),
    Lib(M::Format, nullptr, 26, "&Tipi di linea..."),
    Lib(M::Format, nullptr, 101, "&Spessori di linea..."),
    Lib(M::Format, nullptr, 28, "Stili di t&esto..."),
    Lib(M::Format, nullptr, 90, "&Direzione delle polilinee..."),
    Lib(M::Format, nullptr, 29, "&Griglia e snap...", nullptr, nullptr, true),
    Lib(M::Format, nullptr, 63, "&Penne di stampa..."),
    Host(M::Format, nullptr, A::Settings, "&Unità, angoli, limiti e squadratura...", "settings", nullptr, nullptr,
         true),

    // --- tools: switches, snaps, options
    Host(M::Tools, nullptr, A::RunningSnap, "&Snap ad oggetto", nullptr, "F3"),
    Host(M::Tools, nullptr, A::Grid, "&Griglia", nullptr, "F7"),
    Host(M::Tools, nullptr, A::Ortho, "&Orto", nullptr, "F8"),
    Host(M::Tools, nullptr, A::DynamicInput, "&Input dinamico", nullptr, "F12"),
    Lib(M::Tools, nullptr, 56, "I&mpostazioni snap ad oggetto...", nullptr, nullptr, true),
    Host(M::Tools, kSnap, A::SnapEnd, "Punto &finale", nullptr, nullptr, "_ptFin"),
    Host(M::Tools, kSnap, A::SnapMid, "Punto &medio", nullptr, nullptr, "_ptMed"),
    Host(M::Tools, kSnap, A::SnapIntersection, "&Intersezione", nullptr, nullptr, "_inters"),
    Host(M::Tools, kSnap, A::SnapCentre, "&Centro", nullptr, nullptr, "_centro"),
    Host(M::Tools, kSnap, A::SnapQuadrant, "&Quadrante", nullptr, nullptr, "_quadr"),
    Host(M::Tools, kSnap, A::SnapTangent, "&Tangente", nullptr, nullptr, "_tang"),
    Host(M::Tools, kSnap, A::SnapPerpendicular, "&Perpendicolare", nullptr, nullptr, "_perp"),
    Host(M::Tools, kSnap, A::SnapInsertion, "Inse&rimento", nullptr, nullptr, "_ins"),
    Host(M::Tools, kSnap, A::SnapNode, "P&unto", nullptr, nullptr, "_collPt"),
    Host(M::Tools, kSnap, A::SnapNearest, "&Vicino", nullptr, nullptr, "_near"),
    Host(M::Tools, kSnap, A::SnapFree, "&Disegno libero", nullptr, nullptr, "_disegno", true),
    Host(M::Tools, kSnap, A::SnapCoordinates, "Input c&oordinate", nullptr, nullptr, "_coord"),
    Host(M::Tools, kSnap, A::SnapNone, "&Nessuno snap singolo", nullptr, nullptr, "_libc"),
    Lib(M::Tools, nullptr, 87, "&Ripulisci...", nullptr, nullptr, true),
    Lib(M::Tools, nullptr, 76, "&Luci..."),
    Lib(M::Tools, nullptr, 55, "&Colori dello schermo...", nullptr, nullptr, true),
    Lib(M::Tools, nullptr, 79, "C&ursore..."),
    Lib(M::Tools, nullptr, 89, "Op&zioni..."),
    Lib(M::Tools, nullptr, 154, "Opzioni di in&put dinamico..."),
    Lib(M::Tools, kDigitizer, 57, "&Configura..."),
    Lib(M::Tools, kDigitizer, 60, "Calibra su &griglia"),
    Lib(M::Tools, kDigitizer, 61, "Calibra su &punti sparsi"),
    Lib(M::Tools, kDigitizer, 58, "&Riprendi", nullptr, nullptr, true),
    Lib(M::Tools, kDigitizer, 59, "&Sospendi"),

    // --- raster images
    Host(M::Image, nullptr, A::InsertImage, "&Inserisci immagine..."),
    Lib(M::Image, nullptr, 53, "&Mostra le immagini", nullptr, nullptr, true),
    Lib(M::Image, nullptr, 54, "&Nascondi le immagini"),
    Lib(M::Image, nullptr, 50, "Calibrazione &lineare", nullptr, nullptr, true),
    Lib(M::Image, nullptr, 51, "Calibrazione su &griglia"),
    Lib(M::Image, nullptr, 52, "Calibrazione su &punti sparsi"),
    Lib(M::Image, nullptr, 151, "Calibrazione su &cornice"),

    // --- help
    Host(M::Help, nullptr, A::About, "&Informazioni su quor"),
};

// Command ids in button order, with 0 between the groups. Both kinds of command can stand in one
// bar: the numbers at the end are the zoom rows 23, 19, 103 and 104 and the pan row 18. The
// entries of all three bars name rows that have an icon, which a new entry should have as well.
constexpr std::uint32_t kFileBar[] = {
    CommandIdOfAction(A::New),
    CommandIdOfAction(A::Open),
    CommandIdOfAction(A::Save),
    CommandIdOfAction(A::PrintPreview),
    0,
    CommandIdOfAction(A::Undo),
    CommandIdOfAction(A::Redo),
    0,
    CommandIdOfNumber(23),
    CommandIdOfNumber(19),
    CommandIdOfNumber(103),
    CommandIdOfNumber(104),
    CommandIdOfNumber(18),
};
// In order: point, line, 2D polyline, rectangle, circle, arc, text and hatch.
constexpr std::uint32_t kDrawBar[] = {
    CommandIdOfNumber(1), CommandIdOfNumber(2), CommandIdOfNumber(74), CommandIdOfNumber(11),
    CommandIdOfNumber(3), CommandIdOfNumber(8), CommandIdOfNumber(15), CommandIdOfNumber(46),
};
// Erase, copy, move, rotate, scale and mirror come first; after the 0 follow offset, trim, extend
// and fillet.
constexpr std::uint32_t kModifyBar[] = {
    CommandIdOfNumber(35),
    CommandIdOfNumber(36),
    CommandIdOfNumber(37),
    CommandIdOfNumber(39),
    CommandIdOfNumber(38),
    CommandIdOfNumber(152),
    0,
    CommandIdOfNumber(44),
    CommandIdOfNumber(41),
    CommandIdOfNumber(40),
    CommandIdOfNumber(99),
};
// Refers to the arrays above without copying them; they are static too, so the spans that Toolbars
// returns stay valid.
constexpr ToolbarDef kToolbars[] = {
    {"File e vista", kFileBar},
    {"Disegno", kDrawBar},
    {"Modifica", kModifyBar},
};

} // namespace

// Accepts ids from kLibraryCommandBase up to, but not including, kHostActionBase. The id
// kLibraryCommandBase + 23 gives 23. A number that comes back need not have a row, so the result
// of FindRow still has to be checked for null.
std::optional<long> NumberOfCommandId(std::uint32_t id)
{
    // Tested before the subtraction, which is unsigned and would wrap to a huge number for an id
    // below the base.
    if (id < kLibraryCommandBase || id >= kHostActionBase)
        return std::nullopt;
    return static_cast<long>(id - kLibraryCommandBase);
}

// The lower bound is exclusive because the base itself stands for kNone. The upper bound is the id
// of MakeTriangulation, so an action with a higher value is refused until this bound is moved
// along with it.
std::optional<Action> ActionOfCommandId(std::uint32_t id)
{
    if (id <= kHostActionBase || id > CommandIdOfAction(A::MakeTriangulation))
        return std::nullopt;
    return static_cast<Action>(id - kHostActionBase);
}

std::span<const CommandRow> CommandRows()
{
    return kRows;
}

const CommandRow* FindRow(long number)
{
    // Searching for kHost would stop at the first host row, A::New, which is why the next line
    // turns that number into null. The iterator is dereferenced only when neither test holds.
    const auto it = std::ranges::find_if(kRows, [&](const CommandRow& row) { return row.number == number; });
    return number == kHost || it == std::end(kRows) ? nullptr : &*it;
}

const CommandRow* FindRow(Action action)
{
    // Library rows are passed over because they all carry kNone as their action; without the test,
    // asking for kNone would return the first of them, the paste command.
    const auto it = std::ranges::find_if(
        kRows, [&](const CommandRow& row) { return !row.IsLibraryCommand() && row.action == action; });
    return it == std::end(kRows) ? nullptr : &*it;
}

const char* MenuTitle(Menu menu)
{
    // The access letters of the twelve titles differ from one another: File has F, so Formato uses
    // O, and Strumenti uses T. A new or renamed menu has to keep them distinct, or Alt with that
    // letter no longer opens one menu directly.
    switch (menu) {
    case M::File:
        return "&File";
    case M::Edit:
        return "&Modifica";
    case M::View:
        return "&Visualizza";
    case M::Draw:
        return "&Disegno";
    case M::Dimension:
        return "&Quote";
    case M::Modify:
        return "&Elabora";
    case M::Layer:
        return "&Layer";
    case M::Ucs:
        return "&UCS";
    case M::Format:
        return "F&ormato";
    case M::Tools:
        return "S&trumenti";
    case M::Image:
        return "&Immagini";
    case M::Help:
        return "&Aiuto";
    }
    // Reached only by a value that is none of the cases above.
    return "";
}

std::span<const ToolbarDef> Toolbars()
{
    return kToolbars;
}

bool IsPromptWordOnly(long number)
{
    // None of these three numbers has a row in the table, so FindRow returns null for them.
    return number == 0 || number == 140 || number == 141;
}

// Walks the library's command table for the names that belong to this number and returns one of
// them, or an empty string when none qualifies. A name qualifies only if looking it up leads back
// to the same id, so typing the returned text reaches this command and not another one with the
// same name.
std::string TypedNameOf(long number)
{
    const auto id = static_cast<int>(CommandIdOfNumber(number));
    std::string chosen;
    for (const TCommand& command : CQUORCommandTableGenerator::GetInstance().Commands()) {
        const std::string name = command.name.str();
        // A name shared with an earlier entry starts that one.
        if (static_cast<int>(command.commandId) != id || name.empty() || FindCommandId(name) != id)
            continue;
        // The first name is taken, and a later one replaces it only if it starts with an
        // underscore and the chosen one does not. From LINEA, _LINE and _L in that order, LINEA is
        // taken first, _LINE replaces it and _L changes nothing. Calling front() needs a name that
        // is not empty, which the test above ensures.
        if (chosen.empty() || (name.front() == '_' && chosen.front() != '_'))
            chosen = name;
    }
    return chosen;
}

void RegisterTypedCommands()
{
    // The library remembers the pairs' address as the table's key, so they live as long as the process.
    static const std::vector<TMenu2QUORCommand> pairs = [] {
        // Built once, on the first call, as pairs of library number and command id; later calls
        // pass the same address again. The vector is not changed afterwards, since growing it
        // could move the pairs.
        std::vector<TMenu2QUORCommand> made;
        for (const CommandRow& row : kRows)
            if (row.IsLibraryCommand())
                made.push_back({static_cast<std::uint32_t>(row.number), CommandIdOfNumber(row.number)});
        return made;
    }();
    CQUOR::AddQUORCommands(static_cast<std::uint32_t>(pairs.size()), pairs.data(), nullptr);

    std::vector<TCommand> typed;
    // Picks the host rows that have a typed word, which at present are the single object snaps:
    // "_ptFin", for instance, is paired with the id of A::SnapEnd. Other host actions get no word
    // here.
    for (const CommandRow& row : kRows)
        if (!row.IsLibraryCommand() && row.typed)
            typed.push_back({krt::String(row.typed), CommandIdOfAction(row.action)});
    CQUOR::AddUserCommands(static_cast<std::uint32_t>(typed.size()), typed.data());
}

} // namespace host
