/*
 * Creates the library's module on first use, over the library's string loader.
 */
#include "platform/kit/GModule.h"

namespace krt {

GModule& GModule::Library()
{
    static GModule module(CStringLoader::Library());
    return module;
}

} // namespace krt
