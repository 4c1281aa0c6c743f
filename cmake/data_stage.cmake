# The staged data build (docs/data.md). Each data tool writes its files into
# the stage folder and lists them in a manifest; the packer packs the sorted
# union of the manifests into bin/data/default.pack.

set(ORV_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)      # files that go into the pack
set(ORV_GEN_DIR ${CMAKE_BINARY_DIR}/gen)          # tool outputs that are not data (sprites.xml)
set(ORV_STAGE_LISTS ${CMAKE_BINARY_DIR}/stage-lists)  # manifests and stamps

# orv_stage_tool(NAME <name> COMMAND <command...> [DEPENDS <files or targets...>]
#                [OUTPUTS <extra files...>] [AFTER <other stage names...>] [COMMENT <text>])
#
# One custom command that runs a data tool. The command must write every file
# it makes below ${ORV_STAGE_DIR} and list their relative names, one a line,
# in ${ORV_STAGE_LISTS}/<name>.manifest (orv_stage_manifest(<name> var) gives
# that path). A stamp is touched after it. OUTPUTS names further files the
# command makes (such as gen/sprites.xml) so other stage tools can depend on
# them; AFTER orders this tool after other stage tools whose outputs it reads.
# Register stage tools before data/ is processed (tools/ and src/ are), and
# after the stage tools whose outputs they read.
function(orv_stage_tool)
  cmake_parse_arguments(A "" "NAME;COMMENT" "COMMAND;DEPENDS;OUTPUTS;AFTER" ${ARGN})
  set(stamp ${ORV_STAGE_LISTS}/${A_NAME}.stamp)
  set(manifest ${ORV_STAGE_LISTS}/${A_NAME}.manifest)
  if(NOT A_COMMENT)
    set(A_COMMENT "Staging the ${A_NAME} data")
  endif()
  add_custom_command(OUTPUT ${stamp} ${manifest} ${A_OUTPUTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORV_STAGE_DIR} ${ORV_GEN_DIR} ${ORV_STAGE_LISTS}
    COMMAND ${A_COMMAND}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${A_DEPENDS}
    COMMENT "${A_COMMENT}"
    VERBATIM)
  add_custom_target(stage_${A_NAME} DEPENDS ${stamp} ${manifest} ${A_OUTPUTS})
  foreach(other ${A_AFTER})
    add_dependencies(stage_${A_NAME} stage_${other})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ORV_STAGE_TOOLS ${A_NAME})

  # The same command with the build's folders as placeholders, for the test
  # that rebuilds the stage elsewhere and compares it byte for byte.
  set(words)
  foreach(arg ${A_COMMAND})
    if(TARGET ${arg})
      set(arg "$<TARGET_FILE:${arg}>")
    endif()
    string(REPLACE "${ORV_STAGE_LISTS}" "@LISTS@" arg "${arg}")
    string(REPLACE "${ORV_STAGE_DIR}" "@STAGE@" arg "${arg}")
    string(REPLACE "${ORV_GEN_DIR}" "@GEN@" arg "${arg}")
    list(APPEND words "${arg}")
  endforeach()
  string(JOIN "\t" line ${words})
  set_property(GLOBAL APPEND_STRING PROPERTY ORV_STAGE_COMMANDS "${A_NAME}\t${line}\n")
endfunction()

# Writes ${ORV_STAGE_LISTS}/commands.txt: one stage tool a line, in
# registration order, its name and arguments separated by tabs.
function(orv_stage_write_commands)
  get_property(commands GLOBAL PROPERTY ORV_STAGE_COMMANDS)
  file(GENERATE OUTPUT ${ORV_STAGE_LISTS}/commands.txt CONTENT "${commands}")
endfunction()

function(orv_stage_manifest name var)
  set(${var} ${ORV_STAGE_LISTS}/${name}.manifest PARENT_SCOPE)
endfunction()
