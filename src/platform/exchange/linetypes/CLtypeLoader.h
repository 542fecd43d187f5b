#pragma once

#include "platform/exchange/linetypes/LtypePattern.h"
#include "platform/kit/AtomicFile.h"
#include "platform/kit/Fault.h"
#include "platform/kit/String.h"
#include "platform/model/core/CHandleObjectCollection.h"

#include <memory>
#include <string_view>

namespace qor {

class CLtype;
class CStyle;
class CStyleTable;

// A refused definition of a linetype file: why, the file, the line that ends the definition and the linetype.
using LtypeFault = krt::Fault<LtypeLoadError>;

// Reads linetype definition files (".lin") into a private set of linetypes, outside any drawing, lets its
// user add, remove and change them, and writes the set back. Text elements take their styles from the
// drawing's text-style table, or from the error notifier when the drawing lacks one.
class CLtypeLoader
{
public:
    // Hears the definitions refused while a file is read, and supplies styles the drawing does not have.
    class IErrorNotifier
    {
    public:
        virtual ~IErrorNotifier() = default;
        // code: an LtypeLoadError.
        virtual void OnLoadError(const krt::String& path, unsigned line, const krt::String& name, unsigned code) = 0;
        virtual CStyle* ResolveStyle(const krt::String& name) = 0;
    };

    // Styles of text elements are looked up in the drawing's table (null: none there).
    explicit CLtypeLoader(CStyleTable* styles);
    CLtypeLoader(const CLtypeLoader&) = delete;
    CLtypeLoader& operator=(const CLtypeLoader&) = delete;
    ~CLtypeLoader();

    void SetErrorNotifier(IErrorNotifier* notifier);

    // Replaces the set with the good definitions of the file, reporting each bad one to the notifier. A file
    // that cannot be read leaves the set empty; the result says why, and is not reported to the notifier.
    krt::FileResult Load(std::string_view path);
    // Writes the set through a temporary file renamed over the target: on failure the old file stays whole
    // and the result gives the system's reason, so the caller keeps its unsaved state.
    krt::FileResult Save(std::string_view path) const;

    unsigned GetNoLtypes() const;
    // Not a new reference.
    CLtype* GetLtype(unsigned index) const;
    // The first loaded linetype of the name, ignoring case; null when none.
    CLtype* FindLtype(std::string_view name) const;
    void AddLtype(CLtype* ltype);
    void RemoveLtype(CLtype* ltype);

    // The whole file as Save writes it, in UTF-8.
    std::string FormatFile() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace qor
