# The libraries of the program and the direction between them. Each library may include headers
# only from its own folders and the folders of the libraries below it; the build checks every
# include, so a header that runs back up stops the build, and linking follows the same order.
#
#   kerna_platform   platform/, the stand-ins for the Windows interfaces
#   kerna_common     common/, and the registry stand-in, which reads its store with the ini
#                    reader                     <- platform
#   kerna_db         db/                        <- common
#   kerna_aggregation aggregation/              <- db
#   kerna_export     export/                    <- db
#   kerna_taxdata    taxdata/                   <- aggregation, export
#   kerna_shell      shell/ but shell/dialogs/  <- db, export (the program gives it its exporter)
#   kerna_selection  selection/ but its dialogs/ <- shell
#   kerna_wizard     wizard/ but wizard/dialogs/ <- selection, taxdata
#   kerna_core       everything above, for programs and tests without a window
#   kerna_report     report/: the statements printed (Qt Gui) <- wizard; kerna-export's
#                    --report and the wizard's view, outside kerna_core
#   kerna_gui        ui/, the dialogs/ folders  <- core, Qt Widgets
#
# No logic library includes a dialogs/ header (the widget files of its subsystem).

set(KERNA_LAYER_FOLDERS_kerna_platform platform)
set(KERNA_LAYER_FOLDERS_kerna_common common)
set(KERNA_LAYER_FOLDERS_kerna_db db)
set(KERNA_LAYER_FOLDERS_kerna_aggregation aggregation)
set(KERNA_LAYER_FOLDERS_kerna_export export)
set(KERNA_LAYER_FOLDERS_kerna_taxdata taxdata)
set(KERNA_LAYER_FOLDERS_kerna_shell shell)
set(KERNA_LAYER_FOLDERS_kerna_selection selection)
set(KERNA_LAYER_FOLDERS_kerna_wizard wizard)
set(KERNA_LAYER_FOLDERS_kerna_report report)

set(KERNA_LAYER_BELOW_kerna_platform "")
set(KERNA_LAYER_BELOW_kerna_common kerna_platform)
set(KERNA_LAYER_BELOW_kerna_db kerna_common)
set(KERNA_LAYER_BELOW_kerna_aggregation kerna_db)
set(KERNA_LAYER_BELOW_kerna_export kerna_db)
set(KERNA_LAYER_BELOW_kerna_taxdata kerna_aggregation kerna_export)
set(KERNA_LAYER_BELOW_kerna_shell kerna_db kerna_export)
set(KERNA_LAYER_BELOW_kerna_selection kerna_shell)
set(KERNA_LAYER_BELOW_kerna_wizard kerna_selection kerna_taxdata)
set(KERNA_LAYER_BELOW_kerna_report kerna_wizard)

set(KERNA_LAYERS kerna_platform kerna_common kerna_db kerna_aggregation kerna_export kerna_taxdata
                 kerna_shell kerna_selection kerna_wizard kerna_report)

# The folders a library may include from: its own and, recursively, those of the libraries below.
function(kerna_allowed_folders lib out)
    set(folders ${KERNA_LAYER_FOLDERS_${lib}})
    foreach(below IN LISTS KERNA_LAYER_BELOW_${lib})
        kerna_allowed_folders(${below} below_folders)
        list(APPEND folders ${below_folders})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

foreach(lib IN LISTS KERNA_LAYERS)
    add_library(${lib} STATIC)
    target_link_libraries(${lib} PUBLIC ${KERNA_LAYER_BELOW_${lib}})
endforeach()
target_include_directories(kerna_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(kerna_common PUBLIC ${SIMPLEINI_INCLUDE_DIR})
target_link_libraries(kerna_db PUBLIC ${FBCLIENT_LIBRARY})
target_link_libraries(kerna_shell PUBLIC Qt6::Core)
target_link_libraries(kerna_report PUBLIC Qt6::Gui)

add_library(kerna_core INTERFACE)
target_link_libraries(kerna_core INTERFACE kerna_wizard)

# A library's files: its sources, the header beside each, and the headers of its folders that
# have no source in any library (header-only types).
function(kerna_layer_files lib out)
    get_target_property(sources ${lib} SOURCES)
    set(files "")
    foreach(source IN LISTS sources)
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
        list(APPEND files ${path})
        string(REGEX REPLACE "\\.cpp$" ".h" header ${path})
        if(EXISTS ${header})
            list(APPEND files ${header})
        endif()
    endforeach()
    foreach(folder IN LISTS KERNA_LAYER_FOLDERS_${lib})
        file(GLOB headers ${CMAKE_SOURCE_DIR}/${folder}/*.h)
        foreach(header IN LISTS headers)
            string(REGEX REPLACE "\\.h$" ".cpp" source ${header})
            if(NOT EXISTS ${source})
                list(APPEND files ${header})
            endif()
        endforeach()
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Called once every folder has added its sources.
function(kerna_check_layers)
    foreach(lib IN LISTS KERNA_LAYERS)
        kerna_layer_files(${lib} files)
        kerna_allowed_folders(${lib} allowed)
        string(REPLACE ";" "|" allowed "${allowed}")
        set(list_file ${CMAKE_BINARY_DIR}/layers/${lib}.files)
        set(stamp ${CMAKE_BINARY_DIR}/layers/${lib}.checked)
        string(REPLACE ";" "\n" lines "${files}")
        file(WRITE ${list_file} "${lines}\n")
        add_custom_command(
            OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} -DLIBRARY=${lib} -DFILE_LIST=${list_file}
                    "-DALLOWED=${allowed}" -DSTAMP=${stamp}
                    -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
            DEPENDS ${files} ${list_file} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
            COMMENT "Checking the includes of ${lib}"
            VERBATIM)
        add_custom_target(${lib}_includes DEPENDS ${stamp})
        add_dependencies(${lib} ${lib}_includes)
    endforeach()
endfunction()
