# Build settings shared by the program and the resource generator.
set(VANTOR_DEFINITIONS_KEY [=[<shade="amber"/>]=] CACHE STRING
    "Key under which the embedded amplifier definitions are encrypted")

string(REPLACE "\\" "\\\\" _vantor_key_escaped "${VANTOR_DEFINITIONS_KEY}")
string(REPLACE "\"" "\\\"" _vantor_key_escaped "${_vantor_key_escaped}")
set(VANTOR_DEFINITIONS_KEY_LITERAL "\"${_vantor_key_escaped}\"")

configure_file(${CMAKE_CURRENT_LIST_DIR}/DefinitionsKey.h.in
               ${CMAKE_BINARY_DIR}/generated/DefinitionsKey.h @ONLY)

add_library(vantor_config INTERFACE)
target_include_directories(vantor_config INTERFACE ${CMAKE_BINARY_DIR}/generated)
