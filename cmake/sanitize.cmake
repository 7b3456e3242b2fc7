# VORNIK5_SANITIZE=ON instruments everything built after this point (the library, the program
# and the tests) with AddressSanitizer and UndefinedBehaviorSanitizer; any report ends the process.
option(VORNIK5_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VORNIK5_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()
