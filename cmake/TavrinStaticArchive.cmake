# tavrin_static_archive(<target> HEADER <header> ARCHIVES <lib...> [DEPS <targets...>])
# An imported target for a Debian library linked from its static archives (lib<name>.a, listed
# each before the ones it uses), so that no executable loads it at run time. HEADER is one of the
# library's headers, which locates its include directory.
function(tavrin_static_archive target)
  cmake_parse_arguments(ARG "" "HEADER" "ARCHIVES;DEPS" ${ARGN})
  find_path(${target}_INCLUDE_DIR ${ARG_HEADER} REQUIRED)
  set(archives)
  foreach(name IN LISTS ARG_ARCHIVES)
    find_library(${target}_${name}_ARCHIVE NAMES lib${name}.a REQUIRED)
    list(APPEND archives ${${target}_${name}_ARCHIVE})
  endforeach()
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${${target}_INCLUDE_DIR}
                                             INTERFACE_LINK_LIBRARIES "${archives};${ARG_DEPS}")
endfunction()
