# Runs a program once, as its user would, and checks its exit status and
# what it prints; the one runner of the tests that start a program and read
# its output (vantrel_program_test). Under the Windows configuration EMULATOR
# runs it in Wine.
#
#   -DPROGRAM=path -DEMULATOR=runner -DARGS=arg|arg|... -DWORKING_DIRECTORY=dir
#   -DEXIT=status [-DSTDOUT_FILE=expected.txt] [-DSTDOUT_MATCH=regex]
#   [-DSTDOUT_LACKS=regex] [-DSTDERR_MATCH=regex] [-DLINE_CHECK=script.py]
#   [-DSVG_FILE=picture.svg -DSVG_LEGEND=text -DSVG_CHECK=script.py]
#
# LINE_CHECK is a Python script that judges every line printed (the
# checker's width), SVG_CHECK one that judges SVG_FILE, a picture the run
# writes. With -DSCRATCH_FROM=file -DSCRATCH_FILE=name the run starts in an
# empty WORKING_DIRECTORY holding a copy of file as name, which must be byte
# for byte the same afterwards: a tool never writes the player's files.
#
# With -DTREE=folder -DRUN_IN=subfolder the run gets a copy of the fixture
# folder as WORKING_DIRECTORY, and the program is copied into RUN_IN below it
# and started there, as a player double-clicks it in that folder; with
# -DSTART_IN=subfolder too, it is started in that other folder of the copy.
# In the copy a file NAME.stand-in, which holds a key of
# -DSTAND_INS=key=path|key=path, becomes a copy of that path named NAME (a
# program built for the tests, such as a TESV.exe with a version resource, or
# the packaged plug-in), and "@TREE@" in a ModOrganizer.ini becomes the
# copy's path as Mod Organizer 2 writes it, and in SKSE's logs as the game
# saw it.
#
# The run sees -DDOCUMENTS=folder (of the copy, or else absolute) as the
# Windows user's Documents folder, where SKSE writes its log: under Wine
# through the shell folders of a Wine prefix of its own (-DWINE_HOME=folder),
# elsewhere as $XDG_DOCUMENTS_DIR. SKSE's logs in it are written after the
# game's files, as at a start, or long before them with -DLOG_AGE=older, or
# after them but before the settings file with -DLOG_AGE=before-settings.
# -DLOCAL_APPDATA=folder likewise is the user's local application data
# folder (%LOCALAPPDATA%), where Mod Organizer 2 keeps its global instances:
# under Wine the prefix's "Local AppData" shell folder, elsewhere
# $LOCALAPPDATA.
# Under Wine -DLOCALE=name plays a Windows whose language for non-Unicode
# programs is that locale's (its ANSI code page).
# "@TREE@" is text here, not a variable.
cmake_policy(SET CMP0053 NEW)

# "@TREE@" in file becomes tree, the copy's path: under Wine a Windows path
# whose separators are separator.
function(vantrel_name_tree file tree separator)
  if(EMULATOR)
    string(REPLACE "/" "${separator}" tree "Z:${tree}")
  endif()
  file(READ "${file}" text)
  string(REPLACE "@TREE@" "${tree}" text "${text}")
  file(WRITE "${file}" "${text}")
endfunction()

string(REPLACE "|" ";" args "${ARGS}")
set(program "${PROGRAM}")
if(DEFINED TREE)
  file(REMOVE_RECURSE "${WORKING_DIRECTORY}")
  file(COPY "${TREE}/" DESTINATION "${WORKING_DIRECTORY}")
  # The game's exe and the plug-in's DLL are empty stand-ins, kept in the tree
  # under another name so that nothing takes them for build output.
  file(GLOB_RECURSE placeholders "${WORKING_DIRECTORY}/*.placeholder")
  foreach(placeholder IN LISTS placeholders)
    string(REGEX REPLACE "\\.placeholder$" "" real "${placeholder}")
    file(RENAME "${placeholder}" "${real}")
  endforeach()
  file(GLOB_RECURSE standIns "${WORKING_DIRECTORY}/*.stand-in")
  string(REPLACE "|" ";" standInList "${STAND_INS}")
  foreach(standIn IN LISTS standIns)
    file(STRINGS "${standIn}" key LIMIT_COUNT 1)
    set(source "")
    foreach(entry IN LISTS standInList)
      if(entry MATCHES "^${key}=(.*)$")
        set(source "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(source STREQUAL "")
      message(FATAL_ERROR "${standIn}: no program is given for the stand-in '${key}'")
    endif()
    string(REGEX REPLACE "\\.stand-in$" "" real "${standIn}")
    file(REMOVE "${standIn}")
    configure_file("${source}" "${real}" COPYONLY)
  endforeach()
  file(GLOB_RECURSE instances "${WORKING_DIRECTORY}/*ModOrganizer.ini")
  foreach(instance IN LISTS instances)
    # Qt writes a Windows path with each backslash doubled.
    vantrel_name_tree("${instance}" "${WORKING_DIRECTORY}" "\\\\")
  endforeach()
  set(treeRoot "${WORKING_DIRECTORY}")
  set(WORKING_DIRECTORY "${WORKING_DIRECTORY}/${RUN_IN}")
  file(MAKE_DIRECTORY "${WORKING_DIRECTORY}")
  get_filename_component(programName "${PROGRAM}" NAME)
  file(COPY "${PROGRAM}" DESTINATION "${WORKING_DIRECTORY}")
  set(program "${WORKING_DIRECTORY}/${programName}")
  if(DEFINED START_IN)
    string(REGEX REPLACE "/${RUN_IN}$" "/${START_IN}" WORKING_DIRECTORY "${WORKING_DIRECTORY}")
  endif()
endif()
if(DEFINED SCRATCH_FILE)
  file(REMOVE_RECURSE "${WORKING_DIRECTORY}")
  file(MAKE_DIRECTORY "${WORKING_DIRECTORY}")
  configure_file("${SCRATCH_FROM}" "${WORKING_DIRECTORY}/${SCRATCH_FILE}" COPYONLY)
endif()
if(DEFINED SVG_FILE)
  # Wine matches file names without regard to case: a picture left by an
  # earlier run under the lower-case spelling would be written in its place.
  get_filename_component(svgFolder "${SVG_FILE}" DIRECTORY)
  get_filename_component(svgName "${SVG_FILE}" NAME)
  string(TOLOWER "${svgName}" svgLowerName)
  file(REMOVE "${SVG_FILE}" "${svgFolder}/${svgLowerName}")
endif()
# Points the Wine prefix's shell folder named value (under User Shell Folders)
# at folder, through the variable environmentName, which each run sets: one
# prefix serves every run at once. The prefix is told once, marked by the
# file ready.
function(vantrel_wine_shell_folder value environmentName folder ready)
  set(ENV{VANTREL_WINE_BUILD_DIR} "${WINE_HOME}")
  file(MAKE_DIRECTORY "${WINE_HOME}")
  file(LOCK "${WINE_HOME}/documents.lock" GUARD FUNCTION TIMEOUT 600)
  if(NOT EXISTS "${WINE_HOME}/${ready}")
    execute_process(
      COMMAND ${EMULATOR} reg add
              "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"
              /v "${value}" /t REG_EXPAND_SZ /d "%${environmentName}%" /f
      RESULT_VARIABLE regStatus OUTPUT_QUIET ERROR_QUIET)
    if(NOT regStatus EQUAL 0)
      message(FATAL_ERROR "cannot point the Wine prefix in ${WINE_HOME} at a ${value} folder")
    endif()
    file(WRITE "${WINE_HOME}/${ready}" "")
  endif()
  string(REPLACE "/" "\\" windowsFolder "Z:${folder}")
  set(ENV{${environmentName}} "${windowsFolder}")
endfunction()

if(DEFINED DOCUMENTS)
  if(DEFINED treeRoot AND NOT IS_ABSOLUTE "${DOCUMENTS}")
    set(DOCUMENTS "${treeRoot}/${DOCUMENTS}")
  endif()
  file(MAKE_DIRECTORY "${DOCUMENTS}")
  file(GLOB_RECURSE logs "${DOCUMENTS}/*.log" "${DOCUMENTS}/*.log[0-4]")
  foreach(log IN LISTS logs)
    # A log names the copy's folders as the game saw them.
    if(DEFINED treeRoot)
      vantrel_name_tree("${log}" "${treeRoot}" "\\")
    endif()
    if(LOG_AGE STREQUAL "older")
      execute_process(COMMAND touch -d "2020-01-01 12:00" "${log}")
    elseif(LOG_AGE STREQUAL "before-settings")
      execute_process(COMMAND touch -d "+1 hour" "${log}")
    else()
      file(TOUCH "${log}")
    endif()
  endforeach()
  # The settings changed after a start that came after the rest.
  if(LOG_AGE STREQUAL "before-settings" AND DEFINED treeRoot)
    file(GLOB_RECURSE settings "${treeRoot}/*Vantrel.cfg")
    foreach(file IN LISTS settings)
      execute_process(COMMAND touch -d "+2 hours" "${file}")
    endforeach()
  endif()
  if(EMULATOR)
    vantrel_wine_shell_folder(Personal VANTREL_DOCUMENTS "${DOCUMENTS}" documents-ready)
  else()
    set(ENV{XDG_DOCUMENTS_DIR} "${DOCUMENTS}")
  endif()
endif()
if(DEFINED LOCAL_APPDATA)
  if(DEFINED treeRoot AND NOT IS_ABSOLUTE "${LOCAL_APPDATA}")
    set(LOCAL_APPDATA "${treeRoot}/${LOCAL_APPDATA}")
  endif()
  if(EMULATOR)
    vantrel_wine_shell_folder("Local AppData" VANTREL_LOCAL_APPDATA "${LOCAL_APPDATA}"
                              local-appdata-ready)
  else()
    set(ENV{LOCALAPPDATA} "${LOCAL_APPDATA}")
  endif()
endif()
if(EMULATOR)
  # Wine turns Unix bytes into Windows characters by the locale; a UTF-8 one
  # lets a non-ASCII path reach the program as the player's Windows would
  # hand it over. Its language sets the ANSI code page: none gives 1252, as a
  # Western Windows has; LOCALE (ru_RU.UTF-8: 1251) plays another Windows.
  if(NOT DEFINED LOCALE)
    set(LOCALE C.UTF-8)
  endif()
  set(ENV{LC_ALL} "${LOCALE}")
  set(ENV{VANTREL_WINE_LOCALE} "${LOCALE}")
endif()
execute_process(
  COMMAND ${EMULATOR} "${program}" ${args}
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
# A Windows console program ends its lines with CR LF.
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")

set(failures "")
if(NOT status STREQUAL "${EXIT}")
  string(APPEND failures "exit status ${status}, expected ${EXIT}\n")
endif()
if(DEFINED STDOUT_FILE)
  file(READ "${STDOUT_FILE}" expected)
  if(NOT out STREQUAL expected)
    string(APPEND failures "standard output differs from ${STDOUT_FILE}\n")
  endif()
endif()
if(DEFINED STDOUT_MATCH AND NOT out MATCHES "${STDOUT_MATCH}")
  string(APPEND failures "standard output does not match: ${STDOUT_MATCH}\n")
endif()
if(DEFINED STDOUT_LACKS AND out MATCHES "${STDOUT_LACKS}")
  string(APPEND failures "standard output matches what it must not: ${STDOUT_LACKS}\n")
endif()
if(DEFINED STDERR_MATCH AND NOT err MATCHES "${STDERR_MATCH}")
  string(APPEND failures "standard error does not match: ${STDERR_MATCH}\n")
endif()
if(DEFINED SCRATCH_FILE)
  file(SHA256 "${SCRATCH_FROM}" before)
  file(SHA256 "${WORKING_DIRECTORY}/${SCRATCH_FILE}" after)
  if(NOT before STREQUAL after)
    string(APPEND failures "${SCRATCH_FILE} was changed\n")
  endif()
endif()
if(DEFINED LINE_CHECK)
  execute_process(
    COMMAND python3 "${LINE_CHECK}" stdout "${out}" stderr "${err}"
    RESULT_VARIABLE line_status
    ERROR_VARIABLE line_error)
  if(NOT line_status EQUAL 0)
    string(APPEND failures "${line_error}")
  endif()
endif()
if(DEFINED SVG_FILE)
  execute_process(
    COMMAND python3 "${SVG_CHECK}" "${SVG_FILE}" "${SVG_LEGEND}"
    RESULT_VARIABLE svg_status
    ERROR_VARIABLE svg_error)
  if(NOT svg_status EQUAL 0)
    string(APPEND failures "the picture fails its check: ${svg_error}\n")
  endif()
endif()
if(failures)
  get_filename_component(programName "${PROGRAM}" NAME)
  message(FATAL_ERROR "${programName} ${ARGS} in ${WORKING_DIRECTORY}:\n${failures}"
                      "--- standard output ---\n${out}--- standard error ---\n${err}")
endif()
