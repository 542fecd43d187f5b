/*
 * Finds the data, settings and temporary folders, creating the last two on demand. The public
 * lookups go through Resolve, which picks the folder by number and fills the path even when it
 * reports failure, except that an unknown number gives an empty path. Preparing the settings
 * folder in turn looks up the data folder, to copy the shipped defaults from it. Two things live
 * as long as the process: the mutex-guarded set of settings folders already prepared, and the one
 * temporary folder.
 */
#include "platform/kit/SpecialFolders.h"

#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <set>
#include <sys/stat.h>

namespace krt {

namespace fs = std::filesystem;

namespace {

// Where the library itself lies: the file of a symbol of its own.
fs::path LibraryFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&FGetSpecialFolderPath), &info) && info.dli_fname) {
        std::error_code ignored;
        // Symbolic links are resolved first, so the share folder is sought beside the real library
        // file and not beside a link to it.
        const fs::path library = fs::weakly_canonical(fs::path(info.dli_fname), ignored);
        return library.parent_path();
    }
    return {};
}

// Tried in order: lib/../share (the build tree and most installations), then lib/<arch>/../../share.
bool FindDataFolder(fs::path& out)
{
    // A non-empty override is final: when it is not a directory the result is false, and the
    // installed places are not tried.
    if (const char* given = std::getenv("QOR4QUOR_DATA_DIR"); given && *given) {
        out = given;
        return fs::is_directory(out);
    }
    const fs::path lib = LibraryFolder();
    // For a library in /usr/lib/x86_64-linux-gnu these are /usr/lib/share/qor4quor and
    // /usr/share/qor4quor; for one in /opt/q/lib the first is already /opt/q/share/qor4quor.
    const fs::path candidates[] = {lib.parent_path() / "share" / "qor4quor",
                                   lib.parent_path().parent_path() / "share" / "qor4quor"};
    for (const fs::path& candidate : candidates) {
        std::error_code ignored;
        if (fs::is_directory(candidate, ignored)) {
            out = candidate;
            return true;
        }
    }
    out = candidates[0];
    return false;
}

fs::path SettingsFolderPath()
{
    // Only an absolute path counts; a relative or empty value falls through to the home folder.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return fs::path(config) / "quor";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".config" / "quor";
}

// Copies the shipped files that the user's folder lacks; files the user has are left alone.
void CopyMissing(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::create_directories(to, error);
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const fs::path target = to / fs::relative(it->path(), from, error);
        if (it->is_directory(error))
            fs::create_directories(target, error);
        else if (!fs::exists(target, error))
            fs::copy_file(it->path(), target, fs::copy_options::skip_existing, error);
        // Cleared so that one file that cannot be copied does not end the walk; only a failure to
        // open or advance the iterator does.
        error.clear();
    }
}

bool PrepareSettingsFolder(fs::path& out)
{
    out = SettingsFolderPath();
    // Once per folder and process: a changed $XDG_CONFIG_HOME gets its own first use.
    static std::mutex mutex;
    static std::set<fs::path> prepared;
    // Held through the copying too, so a second thread cannot get the folder before its defaults
    // are in place.
    const std::lock_guard lock(mutex);
    std::error_code error;
    if (prepared.contains(out))
        return fs::is_directory(out, error);
    fs::create_directories(out, error);
    if (!fs::is_directory(out, error))
        return false;
    // Entered only once the folder exists, so a failed creation is tried again at the next call,
    // while the copying below runs once per process.
    prepared.insert(out);
    fs::path data;
    if (FindDataFolder(data) && fs::is_directory(data / "Support", error))
        CopyMissing(data / "Support", out / "Support");
    else
        fs::create_directories(out / "Support", error);
    return true;
}

// The process's private temporary folder, made on first use and removed at exit.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::error_code ignored;
        const fs::path parent = base && *base && fs::is_directory(base, ignored) ? fs::path(base) : fs::path("/tmp");
        // mkdtemp overwrites the six X in place, so it needs this writable string.
        std::string pattern = (parent / "quor-XXXXXX").string();
        if (::mkdtemp(pattern.data())) // mkdtemp makes it 0700
            m_path = pattern;
        else
            m_path = parent;
        // False when the shared parent had to serve instead; the destructor then leaves it alone.
        m_ok = !m_path.empty() && m_path != parent;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (m_ok)
            fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }
    bool IsOk() const { return m_ok; }

private:
    fs::path m_path;
    bool m_ok = false;
};

bool Resolve(int index, fs::path& out)
{
    switch (static_cast<SpecialFolder>(index)) {
    case SpecialFolder::Data:
        return FindDataFolder(out);
    case SpecialFolder::Settings:
        return PrepareSettingsFolder(out);
    case SpecialFolder::Temporary: {
        static TemporaryFolder folder;
        out = folder.Path();
        return folder.IsOk();
    }
    }
    out.clear();
    return false;
}

} // namespace

String NormalizeSeparators(std::string_view path)
{
    std::string text(path);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return String(std::move(text));
}

bool FGetSpecialFolderPath(int index, String& out)
{
    fs::path path;
    const bool ok = Resolve(index, path);
    out = String(path.string());
    return ok;
}

bool FGetSpecialFolderPathAndSubDir(int index, std::string_view subPath, String& out)
{
    fs::path path;
    const bool ok = Resolve(index, path);
    String sub = NormalizeSeparators(subPath);
    std::string_view relative = sub.view();
    // A leading slash would make the sub-path absolute, and joining would then drop the folder:
    // "\Support\quor.lin" has become "/Support/quor.lin" here and is cut to "Support/quor.lin".
    while (relative.starts_with('/'))
        relative.remove_prefix(1);
    out = String((relative.empty() ? path : path / fs::path(relative)).string());
    return ok;
}

fs::path GetSpecialFolder(SpecialFolder folder)
{
    fs::path path;
    Resolve(static_cast<int>(folder), path);
    return path;
}

} // namespace krt
