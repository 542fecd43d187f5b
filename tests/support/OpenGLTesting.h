#pragma once
// OpenGL in a test: the shared context made, or false when the display has none.
// The driver libraries the context loaded stay loaded to the end of the process, so that what they keep for
// its life is attributed to them (and suppressed) by the leak checker instead of to an unloaded module.

#include "platform/render/gl/CGLContext.h"

#include <dlfcn.h>

#include <fstream>
#include <set>
#include <string>

namespace qor::test {

inline bool EnableOpenGL()
{
    if (render::gl::CGLContext::Get() == nullptr)
        return false;
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> pinned;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t path = line.find('/');
        if (path == std::string::npos)
            continue;
        const std::string library = line.substr(path);
        if ((library.find("_dri.so") != std::string::npos || library.find("libGLX_mesa") != std::string::npos ||
             library.find("libglapi") != std::string::npos) &&
            pinned.insert(library).second)
            dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return true;
}

} // namespace qor::test
