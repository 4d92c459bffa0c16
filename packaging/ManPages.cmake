# taviron-config(1), taviron-cli(1) and taviron-sim(1), made by help2man from
# the built programs. The include files add what --help has no room for
# (files, examples, see also); taviron-cli's page also gets every command's
# own --help. help2man runs in a UTF-8 locale, or it turns Cyrillic into "?".

# help2man names the page after the first word of --version; the desktop
# program reports the settings name "taviron" there, and the command-line tool
# has no --version, so both get theirs from here.
set(version_taviron-config "--version-string=taviron-config ${PROJECT_VERSION}")
set(version_taviron-cli "--version-string=taviron-cli ${PROJECT_VERSION}")
set(version_taviron-sim)
set(name_taviron-config "desktop configuration and service tool of the Taviron tracking terminal")
set(name_taviron-cli "operations on a Taviron tracking terminal from the command line")
set(name_taviron-sim "simulated Taviron tracking terminal on a pseudo-terminal")

set(man_dir ${CMAKE_CURRENT_BINARY_DIR}/man)
set(man_pages)
foreach(program taviron-config taviron-cli taviron-sim)
  configure_file(man/${program}.h2m.in ${man_dir}/${program}.h2m @ONLY)
  set(includes --include=${man_dir}/${program}.h2m)
  set(depends ${program} ${man_dir}/${program}.h2m)
  set(page ${man_dir}/${program}.1)
  if(program STREQUAL "taviron-cli")
    add_custom_command(OUTPUT ${man_dir}/commands.h2m
      COMMAND perl ${CMAKE_CURRENT_SOURCE_DIR}/man/cli-commands.pl $<TARGET_FILE:taviron-cli> > ${man_dir}/commands.h2m
      DEPENDS taviron-cli man/cli-commands.pl
      VERBATIM)
    list(APPEND includes --include=${man_dir}/commands.h2m)
    list(APPEND depends ${man_dir}/commands.h2m)
  endif()
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
      ${HELP2MAN} --no-info --locale=C.UTF-8 --section=1 "--name=${name_${program}}" ${version_${program}}
      ${includes} --output=${page} $<TARGET_FILE:${program}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${depends}
    VERBATIM)
  list(APPEND man_pages ${page}.gz)
endforeach()
add_custom_target(taviron_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
