# Fuzz targets of the online-service client's readers: HTTP replies arriving in the pieces the
# input cuts (through the non-blocking read on a socket pair), and the reply bodies and backup
# records (authentication, download-instruction and billing replies through their checks and
# key look-ups). Their seeds are the replies of the tests' fake service host
# (tools/mkservicecorpus.py writes them).
if(TARGET service)
  vantor_fuzzer(service_http_reply
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/service_http_reply_fuzz.cpp
    DEPENDS service
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/service_http_reply)
  vantor_fuzzer(service_reply_body
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/service_reply_body_fuzz.cpp
    DEPENDS service
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/service_reply_body)
endif()
