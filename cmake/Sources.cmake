# Source lists are globbed per folder so that a new file joins its library without editing the build.
function(mahjong_glob out)
  set(result)
  foreach(dir IN LISTS ARGN)
    if(dir MATCHES "/\\*\\*$")
      # "folder/**": the folder and every folder below it.
      string(REGEX REPLACE "/\\*\\*$" "" base "${dir}")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${base}/*.cpp")
    else()
      file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    endif()
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A static library from the globbed folders; a library whose folders hold no code yet still exists
# so that the targets that link it keep building.
function(mahjong_library name)
  mahjong_glob(srcs ${ARGN})
  if(NOT srcs)
    set(placeholder ${CMAKE_BINARY_DIR}/empty/${name}.cpp)
    file(WRITE ${placeholder} "// ${name} holds no code yet\n")
    set(srcs ${placeholder})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
