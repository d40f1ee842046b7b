# Debian's JUCE builds its modules against the system codec and image
# libraries, but its CMake config does not link all of them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VANTOR_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)

add_library(vantor_juce_linkfix INTERFACE)
target_link_libraries(vantor_juce_linkfix INTERFACE
    PkgConfig::VANTOR_CODECS
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

# JUCE's own module sources trip a known false positive of GCC 12; silence it
# for those sources only, so our code keeps the full warning set.
function(vantor_quiet_juce_sources target)
    file(GLOB juce_module_sources "${JUCE_MODULES_DIR}/*/juce_*.cpp")
    set_source_files_properties(${juce_module_sources}
        TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "-Wno-dangling-pointer"
                   SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# A plain target (tests, tools) that uses the plug-in's shared code sees its
# include paths and definitions without compiling JUCE a second time.
function(vantor_use_shared_code target shared)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${shared},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${shared},COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE ${shared} vantor_juce_linkfix)
endfunction()
