# Every target of the project compiles with the same strict warnings.
add_library(qor_warnings INTERFACE)
target_compile_options(qor_warnings INTERFACE -Wall -Wextra -Werror -Wnon-virtual-dtor
                                             $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(QOR_SANITIZE)
    # vptr stays off until the view window and its drawing manager are linked into the library: the check names
    # the type information of every class whose members are called, and theirs is not emitted yet.
    target_compile_options(qor_warnings INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr
                                                  -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(qor_warnings INTERFACE -fsanitize=address,undefined)
endif()
