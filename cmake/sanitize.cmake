# VV_SANITIZE: every target built with AddressSanitizer (leak checks included) and
# UndefinedBehaviorSanitizer. Undefined behaviour ends the program like a memory fault, so any
# report fails the test or the build step that ran into it.
#
# VV_SANITIZER_ENVIRONMENT holds the settings every run of a built program gets: the tests take it
# through their ENVIRONMENT property, build steps through VV_RUN_BUILT. Both empty without the
# option.
set(VV_SANITIZER_ENVIRONMENT)
set(VV_RUN_BUILT)
if(VV_SANITIZE)
  set(flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # After the build type's flags, so -O1 wins over -O2; the tests keep their own -O0.
  add_compile_options(${flags} -O1 -g)
  add_link_options(${flags})
  # Programs the tests start as children write their reports here, where the run keeps them.
  set(VV_SANITIZER_REPORTS ${PROJECT_BINARY_DIR}/sanitizer-reports)
  file(MAKE_DIRECTORY ${VV_SANITIZER_REPORTS})
  # Libraries built without frame pointers cut the fast unwinder's stacks at their first frame,
  # where a suppression could name only the whole library; whole stacks let it name the function.
  set(VV_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/sanitize_leaks.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1"
    "VV_SANITIZER_REPORTS=${VV_SANITIZER_REPORTS}")
  # Put before a build step's command that runs a program of ours (named by its path).
  set(VV_RUN_BUILT ${CMAKE_COMMAND} -E env ${VV_SANITIZER_ENVIRONMENT})
endif()
