# qvstock: stock protobuf C++ classes (package QuorvelStock.Protocol) of the library's schema files
# and of any extra schema files given, for interop tests and side-by-side benchmarks.
function(qv_add_stock_library target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(protos ${QV_PROTOS} ${ARGN})
  set(copies)
  set(srcs)
  foreach(proto ${protos})
    get_filename_component(base ${proto} NAME_WE)
    list(APPEND copies ${dir}/${base}.proto)
    list(APPEND srcs ${dir}/${base}.pb.cc)
  endforeach()
  add_custom_command(
    OUTPUT ${srcs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} "-DPROTOS=${protos}" -DOUT_DIR=${dir} -P ${PROJECT_SOURCE_DIR}/cmake/rename_package.cmake
    COMMAND protobuf::protoc --cpp_out=${dir} -I ${dir} ${copies}
    DEPENDS ${protos} ${PROJECT_SOURCE_DIR}/cmake/rename_package.cmake
    COMMENT "Generating stock protobuf classes"
    VERBATIM)
  # Objects, not an archive: every class registers its descriptor, referenced or not.
  add_library(${target} OBJECT ${srcs})
  target_include_directories(${target} PUBLIC ${dir})
  target_link_libraries(${target} PUBLIC protobuf::libprotobuf)
  target_compile_options(${target} PRIVATE -w)
endfunction()

# Generates a schema file with our plugin outside the library's registry (test-only records).
function(qv_generate_extra_module target proto)
  get_filename_component(base ${proto} NAME_WE)
  get_filename_component(protodir ${proto} DIRECTORY)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_generated)
  add_custom_command(
    OUTPUT ${dir}/${base}.pb.cpp ${dir}/qvprotocol/${base}.pb.h
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND protobuf::protoc --plugin=protoc-gen-qvproto=$<TARGET_FILE:protoc-gen-qvproto>
            --qvproto_out=${dir} -I ${protodir} -I ${QV_PROTO_DIR} ${proto}
    DEPENDS ${proto} protoc-gen-qvproto
    VERBATIM)
  target_sources(${target} PRIVATE ${dir}/${base}.pb.cpp)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
