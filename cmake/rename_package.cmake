# Copies schema files into OUT_DIR with the package renamed, so that protoc's own C++ classes of
# the same messages can link beside the library's structures.
foreach(proto ${PROTOS})
  get_filename_component(name ${proto} NAME)
  file(READ ${proto} text)
  string(REPLACE "package Quorvel.Protocol;" "package QuorvelStock.Protocol;" text "${text}")
  file(WRITE ${OUT_DIR}/${name} "${text}")
endforeach()
