# Fuzz targets of the 2D kit's readers: trunk data (VLDA images solved with their length, then
# every getter and every record reached through the views), text tables (any bytes read
# as a "dtd" object stream, every text and default read, both resizes), particle descriptors
# as module parameter blocks give them (set-up in both spread modes, every setter, both step
# forms with and without emitter and wind) and resource packs (any bytes attached as a VLRS
# pack to a data instance over a writer-made trunk image, background loading off, no GL; every
# slot then queried, overwritten and detached), and the kit's particle modules run in trunks
# (any bytes as trunk data with a writer-made pack, with and without a camera and a followed
# object, drawn without GL). Their seed corpora are written by the kit's
# tests (Kit2dCorpus, with VANTOR_WRITE_KIT2D_CORPUS=1) from tools/velkwriter's images and edge
# images, from the particle system's test descriptors and from the particle modules' test
# blocks (VelmKitParticleCorpus).
if(TARGET kit2d)
  vantor_fuzzer(kit2d_trunk_data
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kit2d_trunk_data_fuzz.cpp
    DEPENDS kit2d
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/kit2d_trunk_data)
  vantor_fuzzer(kit2d_text_table
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kit2d_text_table_fuzz.cpp
    DEPENDS kit2d
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/kit2d_text_table)
  vantor_fuzzer(kit2d_particle_billboard
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kit2d_particle_billboard_fuzz.cpp
    DEPENDS kit2d
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/kit2d_particle_billboard)
  vantor_fuzzer(kit2d_resource_pack
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kit2d_resource_pack_fuzz.cpp
    DEPENDS kit2d velkwriter
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/kit2d_resource_pack)
  # Trunks run on any bytes as trunk data, with a writer-made pack and the recording module
  # under every id the data names.
  vantor_fuzzer(kit2d_trunk
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kit2d_trunk_fuzz.cpp ${PROJECT_SOURCE_DIR}/kit2d/tests/fakes/RecordingMomentum.cpp
    DEPENDS kit2d velkwriter mkscenedb_maker peluwriter
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/kit2d_trunk)
  # The kit's particle modules in trunks on any bytes as trunk data, with a writer-made pack,
  # drawn without GL.
  vantor_fuzzer(kit2d_particle_modules
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kit2d_particle_modules_fuzz.cpp
    DEPENDS kit2d velkwriter mkscenedb_maker mkanimation_maker peluwriter
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/kit2d_particle_modules)
endif()
