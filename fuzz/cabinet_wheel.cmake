# Fuzz targets of the force-feedback wheel board's line: the command decoder and the status
# fault reader, and the simulated board reading any bytes on a pseudo-terminal (its record
# kept within limits). Their seed corpora are written by the cabinet tests (WheelCorpusTest,
# with VANTOR_WRITE_WHEEL_CORPUS=1) from the command encoder.
if(TARGET cabinet)
  vantor_fuzzer(cabinet_wheel_protocol
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cabinet_wheel_protocol_fuzz.cpp
    DEPENDS cabinet
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/cabinet_wheel_protocol)
  vantor_fuzzer(cabinet_wheel_board
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cabinet_wheel_board_fuzz.cpp
    DEPENDS cabinet
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/cabinet_wheel_board)
endif()
