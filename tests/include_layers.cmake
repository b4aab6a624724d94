# Fails when a source file includes a header of a folder above its own, so that the folders of
# src/core and src/gui depend on each other one way only:
#
#   storage  <  session  <  the subsystems  <  app  <  testing
#
# A subsystem includes another subsystem only along a pair listed in ALLOWED_PAIRS. The test
# support in core/testing stands above everything: only tests (*_test.cpp) include it.
# Files are held to the same: no header and source pair (a file's unit) includes, however
# indirectly, a unit that includes it back.
# Run by ctest: cmake -DSOURCE_DIR=<checkout> -P tests/include_layers.cmake

cmake_minimum_required(VERSION 3.25)

set(LAYER_storage 0)
set(LAYER_session 1)
set(SUBSYSTEMS settings cash accounts cards graphs viewer debits search import tools)
foreach(sub IN LISTS SUBSYSTEMS)
  set(LAYER_${sub} 2)
endforeach()
set(LAYER_app 3)
set(LAYER_testing 4)

# "from>to": files of `from` may include headers of `to`.
set(ALLOWED_PAIRS
  cash>accounts    # a cash transfer line writes its mirror entry into the account
  cash>tools       # the cash editor pastes from the clipboard and opens the memo
  debits>accounts  # postings append entries to the accounts
  debits>cards     # card purchases are debited from their paying accounts
  graphs>accounts  # the charts total the account entries
  settings>accounts # a major item renamed in use renames the account entries that carry it
  settings>cards    # ... and the card purchases
  viewer>accounts  # the viewer's CSV export writes the table of every ledger
  search>accounts  # the search reads every ledger's lines
  search>cards     # and the cards' purchases
  import>accounts  # a statement's rows become account entries
  import>cards     # ... or card purchases with their debit dates
  import>search    # items are proposed from every ledger's lines, compared as the search folds
)

# A pair and its reverse together would be a cycle.
foreach(pair IN LISTS ALLOWED_PAIRS)
  string(REPLACE ">" ";" ends "${pair}")
  list(GET ends 0 from)
  list(GET ends 1 to)
  if("${to}>${from}" IN_LIST ALLOWED_PAIRS)
    message(FATAL_ERROR "allowed pairs ${from}>${to} and ${to}>${from} make a cycle")
  endif()
endforeach()

set(violations)
foreach(layer core gui)
  file(GLOB_RECURSE files
       "${SOURCE_DIR}/src/${layer}/*.h" "${SOURCE_DIR}/src/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel "${SOURCE_DIR}/src/${layer}" "${file}")
    string(REGEX MATCH "^[^/]+" from "${rel}")
    if(NOT DEFINED LAYER_${from})
      list(APPEND violations "src/${layer}/${rel}: folder '${from}' has no layer")
      continue()
    endif()
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/.*" "\\1" to "${line}")
      if(to STREQUAL from OR NOT DEFINED LAYER_${to})
        continue()
      endif()
      if(LAYER_${to} LESS LAYER_${from})
        continue()
      endif()
      if(to STREQUAL "testing" AND rel MATCHES "_test\\.cpp$")
        continue()
      endif()
      if(LAYER_${to} EQUAL LAYER_${from} AND LAYER_${from} EQUAL 2
         AND "${from}>${to}" IN_LIST ALLOWED_PAIRS)
        continue()
      endif()
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" header "${line}")
      list(APPEND violations "src/${layer}/${rel}: ${from} must not include ${header}")
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Includes against the layer order:\n${text}")
endif()

# The units and what each includes: a unit is a file's path under src/ without its extension, so a
# header and its source are one. A gui file's include names a gui header where there is one, else
# core's.
set(units)
foreach(layer core gui)
  file(GLOB_RECURSE files
       "${SOURCE_DIR}/src/${layer}/*.h" "${SOURCE_DIR}/src/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel "${SOURCE_DIR}/src" "${file}")
    string(REGEX REPLACE "\\.(h|cpp)$" "" unit "${rel}")
    string(MAKE_C_IDENTIFIER "${unit}" id)
    if(NOT DEFINED UNIT_${id})
      set(UNIT_${id} "${unit}")
      list(APPEND units "${unit}")
      set(NEXT_${id})
    endif()
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\\.h\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\\.h\".*" "\\1" header "${line}")
      set(target)
      if(layer STREQUAL "gui" AND EXISTS "${SOURCE_DIR}/src/gui/${header}.h")
        set(target "gui/${header}")
      elseif(EXISTS "${SOURCE_DIR}/src/core/${header}.h")
        set(target "core/${header}")
      endif()
      if(target AND NOT target STREQUAL unit)
        string(MAKE_C_IDENTIFIER "${target}" target_id)
        list(APPEND NEXT_${id} ${target_id})
      endif()
    endforeach()
  endforeach()
endforeach()

# Units are settled once everything they include is settled; what never settles lies on a cycle
# or above one.
set(remaining)
foreach(unit IN LISTS units)
  string(MAKE_C_IDENTIFIER "${unit}" id)
  list(APPEND remaining ${id})
endforeach()
set(changed TRUE)
while(changed)
  set(changed FALSE)
  set(still)
  foreach(id IN LISTS remaining)
    set(open FALSE)
    foreach(next IN LISTS NEXT_${id})
      if(DEFINED UNIT_${next} AND NOT DEFINED SETTLED_${next})
        set(open TRUE)
        break()
      endif()
    endforeach()
    if(open)
      list(APPEND still ${id})
    else()
      set(SETTLED_${id} TRUE)
      set(changed TRUE)
    endif()
  endforeach()
  set(remaining ${still})
endwhile()

if(remaining)
  # Walks from an unsettled unit along unsettled includes until a unit comes round again.
  list(GET remaining 0 id)
  set(path)
  while(NOT "${id}" IN_LIST path)
    list(APPEND path ${id})
    foreach(next IN LISTS NEXT_${id})
      if(DEFINED UNIT_${next} AND NOT DEFINED SETTLED_${next})
        set(id ${next})
        break()
      endif()
    endforeach()
  endwhile()
  list(FIND path ${id} first)
  list(SUBLIST path ${first} -1 cycle)
  list(APPEND cycle ${id})
  set(names)
  foreach(step IN LISTS cycle)
    list(APPEND names "${UNIT_${step}}")
  endforeach()
  list(JOIN names " -> " text)
  message(FATAL_ERROR "Files include each other: ${text}")
endif()
