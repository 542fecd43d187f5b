#pragma once
// A private settings folder, temporary folder and home for the process, so that a test run never reads or writes
// the user's configuration and runs may go side by side.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace qor::test {

class PrivateRoot
{
public:
    explicit PrivateRoot(const char* prefix = "qor-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
        std::filesystem::create_directories(m_root / "config");
        std::filesystem::create_directories(m_root / "tmp");
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
        setenv("HOME", m_root.c_str(), 1);
    }
    ~PrivateRoot()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    PrivateRoot(const PrivateRoot&) = delete;
    PrivateRoot& operator=(const PrivateRoot&) = delete;

private:
    std::filesystem::path m_root;
};

} // namespace qor::test
