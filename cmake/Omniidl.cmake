# itinerix_add_idl(<target> IDLS <files...> [INCLUDE_DIRS <dirs...>]
#                  [IDL_DEPENDS <files...>] [LINK <targets...>])
# Runs omniidl (C++ stubs, skeletons, type codes and Any operators) on each
# file and builds the generated code into a static library whose include
# directory is the generation directory.
find_program(OMNIIDL_EXECUTABLE omniidl REQUIRED)

function(itinerix_add_idl target)
  cmake_parse_arguments(ARG "" "" "IDLS;INCLUDE_DIRS;IDL_DEPENDS;LINK" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR})
  set(include_flags)
  foreach(dir IN LISTS ARG_INCLUDE_DIRS)
    list(APPEND include_flags -I${dir})
  endforeach()
  set(generated)
  foreach(idl IN LISTS ARG_IDLS)
    get_filename_component(base ${idl} NAME_WE)
    get_filename_component(abs ${idl} ABSOLUTE)
    set(files ${out}/${base}.hh ${out}/${base}SK.cc ${out}/${base}DynSK.cc)
    add_custom_command(
      OUTPUT ${files}
      COMMAND ${OMNIIDL_EXECUTABLE} -bcxx -Wba -Wbuse_quotes -I${CMAKE_CURRENT_SOURCE_DIR}
              ${include_flags} -C${out} ${abs}
      DEPENDS ${abs} ${ARG_IDL_DEPENDS}
      COMMENT "omniidl ${idl}"
      VERBATIM)
    list(APPEND generated ${out}/${base}SK.cc ${out}/${base}DynSK.cc)
  endforeach()
  add_library(${target} STATIC ${generated})
  # Generated code is not ours to warn about; SYSTEM keeps its headers quiet too.
  target_compile_options(${target} PRIVATE -w)
  target_include_directories(${target} SYSTEM PUBLIC ${out})
  target_link_libraries(${target} PUBLIC PkgConfig::OMNIORB Threads::Threads ${ARG_LINK})
endfunction()
