# Every target of the project compiles with the same strict warnings.
add_library(qor_warnings INTERFACE)
target_compile_options(qor_warnings INTERFACE -Wall -Wextra -Werror -Wnon-virtual-dtor
                                             $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(QOR_SANITIZE)
    target_compile_options(qor_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
    target_link_options(qor_warnings INTERFACE -fsanitize=address,undefined)
endif()
